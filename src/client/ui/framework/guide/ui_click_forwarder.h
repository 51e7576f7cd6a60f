#pragma once

#include "runtime/scene/behaviour.h"

namespace Engine {

// On a target of the guide mask: the component that receives, in the target's place, what the mask passes on.
class UIClickForwarder final : public Runtime::Behaviour {
 public:
  Runtime::Handle<Runtime::Component> EventTarget() const { return m_EventTarget; }
  void SetEventTarget(Runtime::Handle<Runtime::Component> target) { m_EventTarget = target; }

 private:
  REFLECTED(UIClickForwarder);

  Runtime::Handle<Runtime::Component> m_EventTarget;
};

}  // namespace Engine
