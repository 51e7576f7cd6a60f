/*
 * Builds one tween from a component's saved fields and keeps it for playing again. Awake makes it
 * paused, then plays it if auto-play is on and the component is enabled. The play calls reach it
 * through LiveTween, which makes a new one when the old is no longer active, while Pause, Rewind
 * and Kill do nothing when none has been made.
 */
#include "runtime/motion/tween_animation.h"

#include "runtime/motion/shortcuts/render_tweens.h"
#include "runtime/motion/shortcuts/transform_tweens.h"
#include "runtime/motion/shortcuts/ui_tweens.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/renderers/sprite_renderer.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/graphics/graphic.h"

namespace Runtime {

void TweenAnimation::Awake() {
  LiveTween();
  if (m_AutoPlay && IsEnabled()) Play();
}

void TweenAnimation::Pause() {
  if (m_Tween) m_Tween->Pause();
}

void TweenAnimation::Rewind() {
  if (m_Tween) m_Tween->Rewind();
}

void TweenAnimation::Kill() {
  if (m_Tween) m_Tween->Kill();
}

TweenPtr TweenAnimation::LiveTween() {
  if (m_Tween && m_Tween->IsActive()) return m_Tween;
  // SetRelative has to come before From, because From fixes the ends at once. With x at 2, m_To.x
  // at 5 and both flags on, the end becomes 7, the object jumps to 7 and the tween brings it back
  // to 2.
  const TweenerPtr tweener = MakeTweener()->SetRelative(m_Relative);
  if (m_From) tweener->From();
  // Left paused, so that it waits for one of the play calls. With m_From the object has already
  // jumped by now, even if nothing plays the tween.
  return m_Tween = tweener->SetAs(m_Params)->OnComplete({this, [this] { Completed.Raise(); }})->Pause();
}

// Turns a missing component into an error that names the kind, the object and the component type,
// before anything is dereferenced.
template <class T>
T& TweenAnimation::Needed() const {
  const Handle<T> component = GetComponent<T>();
  if (!component) throw Error("The {} tween of \"{}\" needs a {}.", EnumName(m_Kind), Name(), TypeOf<T>().ShortName());
  return *component;
}

TweenerPtr TweenAnimation::MakeTweener() const {
  const auto sprite = GetComponent<SpriteRenderer>();
  switch (m_Kind) {
    case TweenKind::Move:
      return TweenMove(*GetTransform(), m_To, m_Duration);
    case TweenKind::LocalMove:
      return TweenLocalMove(*GetTransform(), m_To, m_Duration);
    case TweenKind::AnchoredMove:
      return TweenAnchoredPosition(Needed<RectTransform>(), m_To.Xy(), m_Duration);
    case TweenKind::Rotate:
      return TweenRotate(*GetTransform(), m_To, m_Duration);
    case TweenKind::LocalRotate:
      return TweenLocalRotate(*GetTransform(), m_To, m_Duration);
    case TweenKind::Scale:
      return TweenScale(*GetTransform(), m_To, m_Duration);
    case TweenKind::SizeDelta:
      return TweenSizeDelta(Needed<RectTransform>(), m_To.Xy(), m_Duration);
    case TweenKind::Color:
      // A sprite renderer wins over a Graphic. Needed comes last because it throws, so the error
      // appears only when neither is there.
      return sprite ? TweenColor(*sprite, m_Color, m_Duration) : TweenColor(Needed<Graphic>(), m_Color, m_Duration);
    case TweenKind::Fade:
      break;
  }
  // Fade looks for a CanvasGroup first, so an object with both a group and a graphic fades through
  // the group.
  if (const auto group = GetComponent<CanvasGroup>()) return TweenFade(*group, m_Alpha, m_Duration);
  return sprite ? TweenFade(*sprite, m_Alpha, m_Duration) : TweenFade(Needed<Graphic>(), m_Alpha, m_Duration);
}

REFLECT_ENUM(TweenKind, Move, LocalMove, AnchoredMove, Rotate, LocalRotate, Scale, SizeDelta, Color, Fade)

REFLECT(TweenAnimation, type) {
  type.Saved("m_Kind", &TweenAnimation::m_Kind);
  type.Saved("m_To", &TweenAnimation::m_To);
  type.Saved("m_Color", &TweenAnimation::m_Color);
  type.Saved("m_Alpha", &TweenAnimation::m_Alpha);
  type.Saved("m_Duration", &TweenAnimation::m_Duration);
  type.Saved("m_From", &TweenAnimation::m_From);
  type.Saved("m_Relative", &TweenAnimation::m_Relative);
  type.Saved("m_AutoPlay", &TweenAnimation::m_AutoPlay);
  type.Saved("m_Params", &TweenAnimation::m_Params);
  // Saved under the first name, and reached as a field under the second.
  type.SavedAndField("m_OnComplete", "Completed", &TweenAnimation::Completed);
  type.Property("Tween", &TweenAnimation::GetTween);
  type.Method("Play", &TweenAnimation::Play);
  type.Method("PlayForward", &TweenAnimation::PlayForward);
  type.Method("PlayBackwards", &TweenAnimation::PlayBackwards);
  type.Method("Restart", &TweenAnimation::Restart);
  type.Method("Complete", &TweenAnimation::Complete);
  type.Method("Pause", &TweenAnimation::Pause);
  type.Method("Rewind", &TweenAnimation::Rewind);
  type.Method("Kill", &TweenAnimation::Kill);
}

}  // namespace Runtime
