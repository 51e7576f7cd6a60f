#pragma once

#include "runtime/toolkit/canvas/widget.h"

namespace Runtime {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Chooses the scale factor of the root canvas on its object. A change takes effect at once.
class CanvasScaler final : public Widget {
 public:
  CanvasScaleMode ScaleMode() const { return m_ScaleMode; }
  void SetScaleMode(CanvasScaleMode mode) { Change(m_ScaleMode, mode); }
  // For a constant pixel size.
  float ScaleFactor() const { return m_ScaleFactor; }
  void SetScaleFactor(float factor) { Change(m_ScaleFactor, factor); }
  // The size that the screens were designed for.
  Vector2 ReferenceResolution() const { return m_ReferenceResolution; }
  void SetReferenceResolution(Vector2 size) { Change(m_ReferenceResolution, size); }
  // At 0 the canvas is as wide as the reference, at 1 as high.
  float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match) { Change(m_MatchWidthOrHeight, match); }

  float FactorFor(Vector2 pixels) const;

 protected:
  void OnEnable() override { FitCanvas(); }

 private:
  REFLECTED(CanvasScaler);

  template <class T>
  void Change(T& setting, T value) {
    if (Assign(setting, value)) FitCanvas();
  }
  void FitCanvas();

  CanvasScaleMode m_ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  float m_ScaleFactor = 1;
  Vector2 m_ReferenceResolution{750, 1496};
  float m_MatchWidthOrHeight = 0;
};

}  // namespace Runtime
