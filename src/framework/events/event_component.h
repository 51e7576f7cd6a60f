#pragma once

#include <map>
#include <memory>
#include <vector>

#include "framework/base/framework_component.h"
#include "framework/events/event_args.h"
#include "runtime/core/event.h"
#include "runtime/reflect/value.h"

namespace Framework {

using EventHandler = Runtime::Callback<void(const Runtime::Value& sender, const std::shared_ptr<EventArgs>& arguments)>;

// Delivers events by id. A handler's error goes to the console, and the other handlers and events still run. Once
// the component is shut down every operation does nothing, so that whatever goes after it may still unsubscribe.
class EventComponent final : public FrameworkComponent {
 public:
  int Priority() const override { return ModulePriority::kEvents; }

  // A second subscription and an unknown removal throw. Both may be done from a handler.
  void Subscribe(int id, const EventHandler& handler);
  void Unsubscribe(int id, const EventHandler& handler);
  bool Check(int id, const EventHandler& handler) const;
  int Count(int id) const;

  // The same for a method that takes its arguments' own class: events->Subscribe(this, &Hall::OnLampLit).
  template <class Owner, class Class, class Arguments>
  void Subscribe(const Owner& owner, void (Class::*method)(const Arguments&)) {
    Subscribe(Arguments::EventId(), Handling<Arguments>({owner, method}));
  }
  template <class Owner, class Class, class Arguments>
  void Unsubscribe(const Owner& owner, void (Class::*method)(const Arguments&)) {
    Unsubscribe(Arguments::EventId(), Handling<Arguments>({owner, method}));
  }
  template <class Owner, class Class, class Arguments>
  bool Check(const Owner& owner, void (Class::*method)(const Arguments&)) const {
    return Check(Arguments::EventId(), Handling<Arguments>({owner, method}));
  }

  // A handler that passes on arguments of that class. It has the callback's identity and owner.
  template <class Arguments>
  static EventHandler Handling(Runtime::Callback<void(const Arguments&)> callback) {
    return EventHandler(std::make_shared<TypedTarget<Arguments>>(std::move(callback)));
  }

  // The handlers run at the start of the next framework update.
  void Fire(Runtime::Value sender, std::shared_ptr<EventArgs> arguments);
  void FireNow(const Runtime::Value& sender, std::shared_ptr<EventArgs> arguments);
  int EventCount() const { return static_cast<int>(m_Queue.size()); }

 private:
  template <class Arguments>
  struct TypedTarget final : EventHandler::Target {
    explicit TypedTarget(Runtime::Callback<void(const Arguments&)> callback) : callback(std::move(callback)) {
      if (this->callback) identity = this->callback.GetTarget()->identity;
    }
    void Invoke(const Runtime::Value&, const std::shared_ptr<EventArgs>& arguments) override {
      if (const auto* typed = dynamic_cast<const Arguments*>(arguments.get())) callback(*typed);
    }
    bool IsExpired() const override { return !callback; }

    Runtime::Callback<void(const Arguments&)> callback;
  };

  struct Queued {
    Runtime::Value sender;
    std::shared_ptr<EventArgs> arguments;
  };

  void OnModuleUpdate(float seconds, float realSeconds) override;
  void OnShutdown() override;

  std::map<int, Runtime::Event<const Runtime::Value&, const std::shared_ptr<EventArgs>&>> m_Handlers;
  std::vector<Queued> m_Queue;
  // The storage of the last dispatch, kept for the next queue: a busy frame queues thousands.
  std::vector<Queued> m_Spare;
};

// For a component with something to tell: queues the event, if the framework has an event component.
void FireEvent(Runtime::Value sender, std::shared_ptr<EventArgs> arguments);

}  // namespace Framework
