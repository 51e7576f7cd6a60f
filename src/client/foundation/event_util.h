#pragma once

#include <string>

#include "runtime/core/callback.h"
#include "runtime/reflect/value.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/events/handlers.h"

// Listeners of two kinds. Adding one replaces the earlier one of its object and kind, or of its owner and name.
namespace Engine::EventUtil {

// On the object's event trigger, which is added when it has none.
void AddListener(Runtime::GameObject& object, Runtime::PointerEventKind eventId,
                 Runtime::Callback<void(Runtime::PointerEventData&)> action);
void RemoveListener(Runtime::GameObject& object, Runtime::PointerEventKind eventId);
bool HasListener(Runtime::GameObject& object, Runtime::PointerEventKind eventId);

// In the process's registry, by the identity of their owner: an object, a shared record or a Lua table.
void AddListener(const Runtime::Value& owner, const std::string& eventName,
                 Runtime::Callback<void(const Runtime::Value&)> action);
void RemoveListener(const Runtime::Value& owner, const std::string& eventName);
// Calls those that were there when it began. An error ends it and reaches the caller.
void FireListener(const std::string& eventName, const Runtime::Value& argument);

}  // namespace Engine::EventUtil
