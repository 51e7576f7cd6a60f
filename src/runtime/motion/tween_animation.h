#pragma once

#include "runtime/motion/tweener.h"
#include "runtime/reflect/saved_event.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {

enum class TweenKind { Move, LocalMove, AnchoredMove, Rotate, LocalRotate, Scale, SizeDelta, Color, Fade };

// One tween of its object that a template sets up (docs/formats/tween-animation.md). The tween is made when the
// component wakes, and is kept after it has completed so that it can be played again.
class TweenAnimation final : public Behaviour {
 public:
  // Each makes the tween anew if there is none, or if it has been killed.
  void Play() { LiveTween()->Play(); }
  void PlayForward() { LiveTween()->PlayForward(); }
  void PlayBackwards() { LiveTween()->PlayBackwards(); }
  void Restart() { LiveTween()->Restart(); }
  void Complete() { LiveTween()->Complete(); }

  void Pause();
  void Rewind();
  void Kill();

  // Null before it has been made.
  TweenPtr GetTween() const { return m_Tween; }

  SavedEvent<> Completed;

 private:
  REFLECTED(TweenAnimation);

  void Awake() override;
  void OnDestroy() override { Kill(); }

  TweenPtr LiveTween();
  TweenerPtr MakeTweener() const;
  template <class T>
  T& Needed() const;

  TweenKind m_Kind = TweenKind::LocalMove;
  Vector3 m_To;
  Color m_Color = Color::White();
  float m_Alpha = 0;
  float m_Duration = 1;
  bool m_From = false;
  bool m_Relative = false;
  bool m_AutoPlay = true;
  TweenParams m_Params{.autoKill = false};

  TweenPtr m_Tween;
};

}  // namespace Runtime
