/*
 * Works out a canvas scale factor from a size in pixels, and has the canvas on the same object fit
 * itself again when asked.
 */
#include "runtime/toolkit/canvas/canvas_scaler.h"

#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/canvas/canvas.h"

namespace Runtime {

// At match 0 only the width ratio counts and at 1 only the height ratio, since a power of 0 gives
// 1. For a reference of 750 by 1496 and a size of 1500 by 1496 the ratios are 2 and 1, so the
// factor is 2 at match 0, about 1.41 at 0.5 and 1 at 1.
float CanvasScaler::FactorFor(Vector2 pixels) const {
  if (m_ScaleMode == CanvasScaleMode::ConstantPixelSize) return m_ScaleFactor;
  // Written as a negation so that NaN is turned away along with zero and negative sizes.
  if (!(m_ReferenceResolution.x > 0 && m_ReferenceResolution.y > 0)) return 1;
  // A geometric mean: half the width and twice the height cancel out.
  const Vector2 ratio = pixels / m_ReferenceResolution;
  const float match = Maths::Clamp01(m_MatchWidthOrHeight);
  return std::pow(ratio.x, 1 - match) * std::pow(ratio.y, match);
}

void CanvasScaler::FitCanvas() {
  if (const auto canvas = GetComponent<Canvas>()) canvas->Fit();
}

REFLECT_ENUM(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize)

REFLECT(CanvasScaler, type) {
  type.Saved("m_ScaleMode", &CanvasScaler::m_ScaleMode);
  type.Saved("m_ScaleFactor", &CanvasScaler::m_ScaleFactor);
  type.Saved("m_ReferenceResolution", &CanvasScaler::m_ReferenceResolution);
  type.Saved("m_MatchWidthOrHeight", &CanvasScaler::m_MatchWidthOrHeight);
  type.Property("ScaleMode", &CanvasScaler::ScaleMode, &CanvasScaler::SetScaleMode);
  type.Property("ScaleFactor", &CanvasScaler::ScaleFactor, &CanvasScaler::SetScaleFactor);
  type.Property("ReferenceResolution", &CanvasScaler::ReferenceResolution, &CanvasScaler::SetReferenceResolution);
  type.Property("MatchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight);
}

}  // namespace Runtime
