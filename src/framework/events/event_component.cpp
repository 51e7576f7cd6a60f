/*
 * Delivers events to the handlers kept under their integer ids. Fire only appends to a queue,
 * which OnModuleUpdate later empties through FireNow; FireNow finds the handlers for the id, runs
 * them and gives the arguments to the reference pool. FireEvent is the way in for callers that
 * hold no component.
 */
#include "framework/events/event_component.h"

#include "framework/base/entry.h"
#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

int EventArgs::NewId() {
  // The first id is 1073741825, one above 2^30. EventArgsOf asks once per class, at first use, so
  // an id depends on the order of use and must not be stored between runs.
  static int s_Last = 1 << 30;
  return ++s_Last;
}

void EventComponent::Subscribe(int id, const EventHandler& handler) {
  if (IsShutDown()) return;
  if (!handler) throw Error("The handler for event '{}' is invalid.", id);
  if (Check(id, handler)) throw Error("Event '{}' already has this handler.", id);
  m_Handlers[id].Add(handler);
}

void EventComponent::Unsubscribe(int id, const EventHandler& handler) {
  if (IsShutDown()) return;
  const auto handlers = m_Handlers.find(id);
  // The map entry stays even when its last handler goes, so a handler may unsubscribe while
  // FireNow is raising that very entry.
  if (handlers == m_Handlers.end() || !handlers->second.Remove(handler)) {
    throw Error("Event '{}' does not have this handler.", id);
  }
}

bool EventComponent::Check(int id, const EventHandler& handler) const {
  const auto handlers = m_Handlers.find(id);
  return handlers != m_Handlers.end() && handlers->second.Contains(handler);
}

int EventComponent::Count(int id) const {
  const auto handlers = m_Handlers.find(id);
  return handlers == m_Handlers.end() ? 0 : static_cast<int>(handlers->second.Count());
}

void EventComponent::Fire(Value sender, std::shared_ptr<EventArgs> arguments) {
  if (!arguments) throw Error("An event needs arguments.");
  if (!IsShutDown()) m_Queue.push_back({std::move(sender), std::move(arguments)});
}

void EventComponent::FireNow(const Value& sender, std::shared_ptr<EventArgs> arguments) {
  if (!arguments) throw Error("An event needs arguments.");
  const auto handlers = m_Handlers.find(arguments->Id());
  if (handlers != m_Handlers.end()) handlers->second.RaiseGuarded(sender, arguments);
  // This happens even when nobody has subscribed. A handler must not keep the arguments beyond its
  // call.
  ReferencePool::Release(std::move(arguments));
}

void EventComponent::OnModuleUpdate(float, float) {
  // The queue is taken out first, so an event that a handler fires lands in the other vector and
  // waits for the next update, and the loop's iterators stay valid.
  std::vector<Queued> firing = std::exchange(m_Queue, std::move(m_Spare));
  for (Queued& event : firing) FireNow(event.sender, std::move(event.arguments));
  firing.clear();
  m_Spare = std::move(firing);
}

void EventComponent::OnShutdown() {
  // One by one, which also ends a dispatch that is under way.
  for (auto& [id, handlers] : m_Handlers) handlers.Clear();
  m_Queue.clear();
}

void FireEvent(Value sender, std::shared_ptr<EventArgs> arguments) {
  if (const auto events = Entry::GetComponent<EventComponent>()) events->Fire(std::move(sender), std::move(arguments));
}

REFLECT(EventArgs, type) { type.Property("Id", &EventArgs::Id); }

REFLECT(EventComponent, type) {
  using Change = void (EventComponent::*)(int, const EventHandler&);
  using Question = bool (EventComponent::*)(int, const EventHandler&) const;
  // The cast picks the overload that takes an id; the template overloads share its name.
  type.Method("Subscribe", static_cast<Change>(&EventComponent::Subscribe));
  type.Method("Unsubscribe", static_cast<Change>(&EventComponent::Unsubscribe));
  type.Method("Check", static_cast<Question>(&EventComponent::Check));
  type.Method("Count", &EventComponent::Count);
  type.Method("Fire", &EventComponent::Fire);
  type.Method("FireNow", &EventComponent::FireNow);
  type.Property("EventCount", &EventComponent::EventCount);
}

}  // namespace Framework
