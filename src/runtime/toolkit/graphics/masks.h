#pragma once

#include "runtime/toolkit/canvas/widget.h"

// Two ways to hide the parts of an object's descendants that stick out. Pointers do not hit them outside the object's
// rectangle.
namespace Runtime {

class Mask : public Widget {
 protected:
  Mask() = default;

  void OnEnable() override { Redraw(); }
  void OnDisable() override { Redraw(); }
  void OnAnimated() override { Redraw(); }
};

// Cuts to the rectangle, taken upright in the canvas. The cheaper of the two: what lies outside is not even drawn.
class RectClip final : public Mask {};

// Cuts to the shape of the graphic on its object.
class StencilMask final : public Mask {
 public:
  bool ShowsGraphic() const { return m_ShowGraphic; }
  void SetShowGraphic(bool shows);

 private:
  REFLECTED(StencilMask);

  bool m_ShowGraphic = true;
};

}  // namespace Runtime
