/*
 * Redraws a stencil mask when the showing of its graphic is changed, and registers both kinds of
 * mask for reflection.
 */
#include "runtime/toolkit/graphics/masks.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {

void StencilMask::SetShowGraphic(bool shows) {
  if (Assign(m_ShowGraphic, shows)) Redraw();
}

REFLECT(RectClip, type) {}

REFLECT(StencilMask, type) {
  type.Saved("m_ShowGraphic", &StencilMask::m_ShowGraphic);
  type.Property("ShowGraphic", &StencilMask::ShowsGraphic, &StencilMask::SetShowGraphic);
}

}  // namespace Runtime
