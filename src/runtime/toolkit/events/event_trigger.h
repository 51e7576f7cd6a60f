#pragma once

#include <memory>
#include <vector>

#include "runtime/reflect/saved_event.h"
#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {

struct EventTriggerEntry {
  PointerEventKind kind = PointerEventKind::PointerClick;
  SavedEvent<PointerEventData&> callback;
};

// Hands its object's pointer events to callbacks. It is a handler only of the kinds that it has entries for, so the
// others still reach the objects above it.
class EventTrigger final : public Behaviour {
 public:
  // Appends an entry, which the caller may keep in order to erase it later.
  std::shared_ptr<EventTriggerEntry> Add(PointerEventKind kind, Callback<void(PointerEventData&)> handler);
  bool Handles(PointerEventKind kind) const;
  void Raise(PointerEventKind kind, PointerEventData& event) const;

  std::vector<std::shared_ptr<EventTriggerEntry>> Triggers;
};

}  // namespace Runtime
