#pragma once

#include "framework/pools/reference_pool.h"

namespace Framework {

// What an event carries. It is a shared record, which goes to the reference pool once its handlers have run.
class EventArgs : public IReference {
 public:
  virtual int Id() const = 0;

 protected:
  // Far above the ids that a game numbers by hand.
  static int NewId();
};

// The base of arguments whose class is an event of its own:
//
//   struct LampLitEventArgs : EventArgsOf<LampLitEventArgs> { int lamp = 0; };
//   REFLECT(LampLitEventArgs, type) { type.StaticProperty("EventId", &LampLitEventArgs::EventId); ... }
template <class Self>
class EventArgsOf : public EventArgs {
 public:
  static int EventId() {
    static const int s_Id = NewId();
    return s_Id;
  }
  int Id() const final { return EventId(); }
};

}  // namespace Framework
