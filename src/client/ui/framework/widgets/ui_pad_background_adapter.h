#pragma once

#include <optional>

#include "runtime/scene/behaviour.h"

namespace Runtime {
class Graphic;
}

namespace Engine {

// Scales a background up, never down, until the width it shows fills the width of the UI canvas, as on a tablet
// that is wider than the design. It remembers what it measured, so that asking again changes nothing until the
// canvas or the picture does. With automatic adaptation off, the safe-area adapter of its node drives it.
class UIPadBackgroundAdapter final : public Runtime::Behaviour {
 public:
  // Two widths this close, in whole units, count as equal.
  static constexpr int PixelWidthTolerance = 2;

  // Once a frame at most, unless forced.
  void RequestApplyWidthFill(bool forceRefresh = false);
  void ApplyWidthFill(bool forceRefresh = false);
  void InvalidateWidthFill();
  void SetAspectReference(Runtime::Handle<Runtime::Graphic> graphic);
  bool AutoAdapt() const { return m_AutoAdapt; }
  void SetAutoAdapt(bool autoAdapt) { m_AutoAdapt = autoAdapt; }
  // Asks for the vertical shift that goes with the scale.
  void SetTargetY(float y);
  void CacheMeasure(int targetPixels, int refPixels, float appliedScale);

 private:
  REFLECTED(UIPadBackgroundAdapter);

  void Awake() override { ResolveAspectReference(); }
  void Start() override;

  // What the canvas and the picture are wide, in the canvas's units, and rounded to whole ones.
  struct WidthMeasure {
    float canvas;
    float shown;
    int targetPixels;
    int refPixels;
  };

  void ResolveAspectReference();
  // None while there is no canvas, no picture, or nothing shown to measure.
  std::optional<WidthMeasure> MeasureWidthFill();

  Runtime::Handle<Runtime::Graphic> m_AspectReference;
  bool m_AutoAdapt = true;
  float m_TargetY = 0;
  bool m_YAvailable = false;
  bool m_HasCachedMeasure = false;
  int m_CachedTargetPixels = 0;
  int m_CachedRefPixels = 0;
  int64_t m_LastApplyFrame = -1;
};

}  // namespace Engine
