#pragma once

#include "runtime/reflect/saved_event.h"
#include "runtime/scene/behaviour.h"

namespace Engine {

// Passes the events of a clip on to the calls that its template has bound.
class AnimEventHandler final : public Runtime::Behaviour {
 public:
  void InvokeHandleEvent(std::string_view) { m_Handler.Raise(); }

 private:
  REFLECTED(AnimEventHandler);

  Runtime::SavedEvent<> m_Handler;
};

}  // namespace Engine
