#pragma once

#include <string>

#include "runtime/core/callback.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class Label;
}

namespace GamePlay {

// The built-in panel that says the network failed, with one retry button. It is a template of the start scene, so it
// works before any bundle is there; BuiltinDataComponent makes the one instance under its built-in root.
class UINetworkError final : public Runtime::Behaviour {
 public:
  // Replaces the retry action, and shows the panel.
  void Initialize(Runtime::Action callback);
  void SetDesc(const std::string& desc);
  // Hidden first, so that an action that fails again may show the panel anew.
  void OnClickRetry();

 private:
  REFLECTED(UINetworkError);

  Runtime::Handle<Runtime::Label> m_Desc;
  Runtime::Action m_Callback;
};

}  // namespace GamePlay
