#pragma once

#include <vector>

#include "client/foundation/utils/ui.h"
#include "runtime/core/callback.h"
#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/routine.h"

namespace Runtime {
class RectTransform;
}

namespace GamePlay {

// A small bubble beside a UI element, with an arrow at it. It takes the size of its content, flips to the other side
// when it would leave its area across the direction it was placed in, keeps inside the safe area sideways, fades in,
// and hides at a touch on the interface outside it or when its time runs out.
class UITapTip : public Runtime::Behaviour {
 public:
  static constexpr float kFadeSeconds = 0.2f;

  // Now, or once it has started.
  void Show();
  void Hide();
  void SetPosition(Runtime::Handle<Runtime::RectTransform> target, Direction direction);
  void SetPosition(Runtime::Vector3 worldPoint, Direction direction);
  void OnTouchedUI(Runtime::Vector2 screenPosition);

  float Duration() const { return m_Duration; }
  void SetDuration(float seconds) { m_Duration = seconds; }

  std::vector<Runtime::Handle<Runtime::Transform>> m_Arrows;
  Runtime::Handle<Runtime::RectTransform> m_Root;
  Runtime::Action OnHide;

 protected:
  // Moves it sideways into the safe area.
  virtual void UpdateUIArea();
  virtual void CalculateLayout();
  virtual void SetupArrow();

  Runtime::Handle<Runtime::Transform> UIRoot() const;

  Direction m_Direction = Direction::Up;
  Runtime::Vector3 m_TargetPos;
  Runtime::Handle<Runtime::RectTransform> m_Target;

 private:
  REFLECTED(UITapTip);

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnHide = nullptr; }

  void ShowNow();
  void Anchor();
  void Place();
  static Runtime::Routine EndFadeIn(Runtime::Handle<UITapTip> tip);

  float m_Duration = 0;
  bool m_WillShow = false;
  bool m_Ready = false;
  Runtime::Action OnReady;
  bool m_AutoHide = false;
};

}  // namespace GamePlay
