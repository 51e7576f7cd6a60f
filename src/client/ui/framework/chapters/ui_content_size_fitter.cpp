/*
 * Sizes other nodes from this node's own fitted size, one axis per call: the amount to add comes
 * first, then the bounds, then every target that still exists takes the result.
 */
#include "client/ui/framework/chapters/ui_content_size_fitter.h"

#include <algorithm>

#include "runtime/reflect/reflect.h"
#include "runtime/scene/rect_transform.h"

namespace Engine {

using namespace Runtime;

void UIContentSizeFitter::Arrange(int axis) {
  if (m_TargetTransforms.empty()) return;
  const auto fitted = FittedSize(axis);
  if (!fitted) return;
  const bool across = axis == 0;
  float size = *fitted + (across ? m_HorizontalSize : m_VerticalSize);
  // A bound of 0 or less is no bound. With a fitted 180 and 20 added, a minimum of 220 gives 220;
  // the maximum comes last, so a maximum of 150 then wins with 150.
  if (const float least = across ? m_MinHorizontalSize : m_MinVerticalSize; least > 0) size = std::max(size, least);
  if (const float most = across ? m_MaxHorizontalSize : m_MaxVerticalSize; most > 0) size = std::min(size, most);
  for (const auto& target : m_TargetTransforms)
    if (target) target->SetSize(axis, size);
}

REFLECT(UIContentSizeFitter, type) {
  using Self = UIContentSizeFitter;
  type.Saved("m_TargetTransforms", &Self::m_TargetTransforms);
  type.Saved("m_MaxHorizontalSize", &Self::m_MaxHorizontalSize);
  type.Saved("m_MaxVerticalSize", &Self::m_MaxVerticalSize);
  type.Saved("m_MinHorizontalSize", &Self::m_MinHorizontalSize);
  type.Saved("m_MinVerticalSize", &Self::m_MinVerticalSize);
  type.Saved("m_HorizontalSize", &Self::m_HorizontalSize);
  type.Saved("m_VerticalSize", &Self::m_VerticalSize);
}

}  // namespace Engine
