#pragma once

#include "client/shell/game_events.h"
#include "framework/events/event_component.h"

// Lets the host use events by the names of the scripts' `EventId` table, and the scripts fire and hear events.
namespace GamePlay::EventExt {

// A name that the scripts do not know does nothing.
void Subscribe(const std::string& eventName, const Framework::EventHandler& handler);
void Unsubscribe(const std::string& eventName, const Framework::EventHandler& handler);
void SafeUnsubscribe(const std::string& eventName, const Framework::EventHandler& handler);
void Add(EventId id, const Framework::EventHandler& handler);

// As CommonEventArgs; as the LuaEvent ServerDataUpdate; as the LuaEvent OnReceiveServerData.
void Fire(const Runtime::Value& sender, int eventId, int param, bool immediately = false);
void Fire(const Runtime::Value& sender, std::string text, bool immediately = false);
void Fire(const Runtime::Value& sender, std::string key, Runtime::Lua::Table table, bool immediately = false);
// (id, table, immediately) fires CommonEventArgs. Anything else is queued whole, as the LuaEvent ServerDataUpdate.
void Fire(const Runtime::Value& sender, const Runtime::Values& values);

// Calls func(table, arguments). An instance has one subscription for each id, and a restart ends them all.
void Subscribe(int id, const std::string& instance, Runtime::Lua::Table table, Runtime::Lua::Function func,
               bool unSubscribeWhenError = false);
void Unsubscribe(int id, const std::string& instance);
// Silences the latest subscription made with `unSubscribeWhenError`. Its key stays taken until Unsubscribe.
void OnErrorOccurred();
std::string GetLuaHandlerKey(int id, const std::string& instance);

}  // namespace GamePlay::EventExt
