/*
 * Keeps two separate sets of listeners. Pointer listeners are entries in the Triggers of an
 * object's EventTrigger; named ones are in one process-wide list of owners, each with a map from
 * name to callback. FireListener walks that list in the order in which the owners entered it.
 */
#include "client/foundation/event_util.h"

#include <algorithm>

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/toolkit/events/event_trigger.h"

namespace Engine::EventUtil {
namespace {

using namespace Runtime;

// An entry is made with the owner's first listener and erased with its last.
struct Owner {
  Value identity;
  std::map<std::string, Callback<void(const Value&)>> listeners;
};

std::vector<Owner>& Owners() { return Immortal<std::vector<Owner>>(); }

// Gives the first entry of the kind, passing over null ones, or end().
auto FindEntry(EventTrigger& trigger, PointerEventKind kind) {
  return std::ranges::find_if(trigger.Triggers, [kind](const auto& entry) { return entry && entry->kind == kind; });
}

}  // namespace

void AddListener(GameObject& object, PointerEventKind eventId, Callback<void(PointerEventData&)> action) {
  RemoveListener(object, eventId);
  object.GetOrAddComponent<EventTrigger>()->Add(eventId, std::move(action));
}

void RemoveListener(GameObject& object, PointerEventKind eventId) {
  EventTrigger& trigger = *object.GetOrAddComponent<EventTrigger>();
  if (const auto entry = FindEntry(trigger, eventId); entry != trigger.Triggers.end()) trigger.Triggers.erase(entry);
}

bool HasListener(GameObject& object, PointerEventKind eventId) {
  EventTrigger& trigger = *object.GetOrAddComponent<EventTrigger>();
  return FindEntry(trigger, eventId) != trigger.Triggers.end();
}

void AddListener(const Value& owner, const std::string& eventName, Callback<void(const Value&)> action) {
  if (owner.IsNothing()) throw Error("The listener of '{}' needs an owner.", eventName);
  const auto known = std::ranges::find(Owners(), owner, &Owner::identity);
  (known != Owners().end() ? *known : Owners().emplace_back(owner)).listeners[eventName] = std::move(action);
}

void RemoveListener(const Value& owner, const std::string& eventName) {
  const auto known = std::ranges::find(Owners(), owner, &Owner::identity);
  if (known == Owners().end()) return;
  known->listeners.erase(eventName);
  // Its entry would keep a record or a table alive.
  if (known->listeners.empty()) Owners().erase(known);
}

void FireListener(const std::string& eventName, const Value& argument) {
  // The callbacks are copied before the first call, since a listener that adds or removes one
  // would otherwise change the list under the loop. One that is removed meanwhile is still called
  // in this round.
  std::vector<Callback<void(const Value&)>> listeners;
  for (const Owner& owner : Owners()) {
    if (const auto found = owner.listeners.find(eventName); found != owner.listeners.end())
      listeners.push_back(found->second);
  }
  for (const auto& listener : listeners) listener(argument);
}

}  // namespace Engine::EventUtil
