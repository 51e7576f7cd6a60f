#pragma once

#include "framework/base/framework_component.h"
#include "runtime/core/maths/vector.h"
#include "runtime/scene/transform.h"

namespace Engine {

class TouchManager;

// Brings the touch module up, with the effects that the start scene gives it. Game code and scripts reach the touch
// manager through it, as GameMain.Touch.Manager.
class TouchComponent final : public Framework::FrameworkComponent {
 public:
  Runtime::Handle<TouchManager> Manager() const { return m_TouchManager; }
  // Where the first finger is, or was last.
  Runtime::Vector3 TouchPoint() const;
  // Each does nothing without the manager.
  void PlayTouchEffect(Runtime::Vector3 position) const;
  void SetMultiTouchEnabled(bool enabled) const;

 private:
  REFLECTED(TouchComponent);

  void Awake() override;

  Runtime::Handle<TouchManager> m_TouchManager;
  Runtime::Handle<Runtime::GameObject> m_TouchEffect;
  Runtime::Handle<Runtime::GameObject> m_DragEffect;
  Runtime::Handle<Runtime::Transform> m_EffectRoot;
};

}  // namespace Engine
