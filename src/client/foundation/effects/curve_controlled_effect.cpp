/*
 * Drives an object's position from three curves, read by the effect's own clock, previewTime. Each
 * placement is the captured start plus basePosition plus the curve values, so nothing accumulates
 * from frame to frame. Play winds the clock to appearTime; Update advances it, then restarts the
 * loop or destroys the object.
 */
#include "client/foundation/effects/curve_controlled_effect.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"

namespace Engine {

using namespace Runtime;

void CurveControlledEffect::ResetEffect() {
  // Before the first enabling there is no position to go back to, so the present one is taken.
  if (!m_InitialPosition) Capture();
  MoveTo(*m_InitialPosition);
}

void CurveControlledEffect::Play() {
  ResetEffect();
  previewTime = m_LastLoopTime = appearTime;
}

void CurveControlledEffect::Update() {
  previewTime += Time::Delta();
  if (!loop && previewTime >= destroyTime) return Destroy(GetGameObject());
  // The overshoot is dropped: with a duration of 5 and the clock at 5.02, the next restart is due
  // at 10.02.
  if (loop && previewTime >= m_LastLoopTime + duration) {
    m_LastLoopTime = previewTime;
    ResetEffect();
  }
  if (previewTime < appearTime || !m_InitialPosition) return;

  const float progress = duration > 0 ? Maths::Clamp01((previewTime - m_LastLoopTime) / duration) : 1;
  // Halfway, with a multiplier of 2, the curves are read at 0.5 * 2 = 1. The product is not
  // clamped.
  const float time = progress * speedMultiplierCurve.Evaluate(progress);
  MoveTo(*m_InitialPosition + basePosition +
         Vector3(xPositionCurve.Evaluate(time), yPositionCurve.Evaluate(time), zPositionCurve.Evaluate(time)));
}

void CurveControlledEffect::Capture() {
  m_InitialPosition = spaceMode == SpaceMode::World ? GetTransform()->Position() : GetTransform()->LocalPosition();
}

void CurveControlledEffect::MoveTo(Vector3 position) const {
  spaceMode == SpaceMode::World ? GetTransform()->SetPosition(position) : GetTransform()->SetLocalPosition(position);
}

REFLECT_ENUM(CurveControlledEffect::SpaceMode, World, Local)

REFLECT(CurveControlledEffect, type) {
  using Self = CurveControlledEffect;
  type.Saved("appearTime", &Self::appearTime);
  type.Saved("destroyTime", &Self::destroyTime);
  type.Saved("previewTime", &Self::previewTime);
  type.Saved("autoPreviewInEditor", &Self::autoPreviewInEditor);
  type.Saved("spaceMode", &Self::spaceMode);
  type.Saved("xPositionCurve", &Self::xPositionCurve);
  type.Saved("yPositionCurve", &Self::yPositionCurve);
  type.Saved("zPositionCurve", &Self::zPositionCurve);
  type.Saved("speedMultiplierCurve", &Self::speedMultiplierCurve);
  type.Saved("basePosition", &Self::basePosition);
  type.Saved("duration", &Self::duration);
  type.Saved("loop", &Self::loop);
  type.Method("ResetEffect", &Self::ResetEffect);
  type.Method("Play", &Self::Play);
  type.Method("Stop", &Self::Stop);
}

}  // namespace Engine
