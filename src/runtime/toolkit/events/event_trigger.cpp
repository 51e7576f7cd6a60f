/*
 * Keeps entries of an event kind and a callback, and raises the callbacks whose kind matches.
 */
#include "runtime/toolkit/events/event_trigger.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {

std::shared_ptr<EventTriggerEntry> EventTrigger::Add(PointerEventKind kind, Callback<void(PointerEventData&)> handler) {
  auto entry = std::make_shared<EventTriggerEntry>();
  entry->kind = kind;
  entry->callback.Add(std::move(handler));
  return Triggers.emplace_back(std::move(entry));
}

bool EventTrigger::Handles(PointerEventKind kind) const {
  // Null entries are skipped, since the list is public and may hold some.
  return std::ranges::any_of(Triggers, [kind](const auto& entry) { return entry && entry->kind == kind; });
}

void EventTrigger::Raise(PointerEventKind kind, PointerEventData& event) const {
  // The copy shares ownership of the entries, so callbacks may add or erase triggers meanwhile. An
  // entry erased during the event is still raised, and one added waits for the next.
  for (const auto& entry : std::vector(Triggers)) {
    if (entry && entry->kind == kind) entry->callback.Raise(event);
  }
}

REFLECT(EventTriggerEntry, type) {
  type.Factory([] { return std::make_shared<EventTriggerEntry>(); });
  type.SavedAndField("Kind", &EventTriggerEntry::kind);
  type.SavedAndField("Callback", &EventTriggerEntry::callback);
}

REFLECT(EventTrigger, type) {
  type.SavedAndField("Triggers", &EventTrigger::Triggers);
  type.Method("Add", &EventTrigger::Add);
}

}  // namespace Runtime
