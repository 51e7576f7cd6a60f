#pragma once

#include "runtime/scene/behaviour.h"

namespace Runtime {
class CanvasScaler;
}

namespace Engine {

// Decides once, when it is loaded, whether the canvas scaler beside it follows the screen's height (a screen wider
// than the design) or its width.
class UICanvasAdapter final : public Runtime::Behaviour {
 private:
  REFLECTED(UICanvasAdapter);

  void Awake() override;

  Runtime::Handle<Runtime::CanvasScaler> m_CanvasScaler;
};

}  // namespace Engine
