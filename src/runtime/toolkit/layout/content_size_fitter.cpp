/*
 * Sets the object's own size along an axis to its measured least or preferred size, as the fit
 * mode of that axis says.
 */
#include "runtime/toolkit/layout/content_size_fitter.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {

void ContentSizeFitter::Arrange(int axis) {
  // Without a fitted size the axis keeps the size it has.
  if (const auto size = FittedSize(axis)) GetRectTransform()->SetSize(axis, *size);
}

std::optional<float> ContentSizeFitter::FittedSize(int axis) const {
  const FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
  if (mode == FitMode::Unconstrained) return std::nullopt;
  const LayoutSize size = Layout::Measure(*GetRectTransform(), axis);
  // Only PreferredSize is left for the second branch. Measure raises preferred to min, so min 80
  // and preferred 50 give 80 in both modes.
  return mode == FitMode::MinSize ? size.min : size.preferred;
}

REFLECT_ENUM(FitMode, Unconstrained, MinSize, PreferredSize)

REFLECT(ContentSizeFitter, type) {
  type.Saved("m_HorizontalFit", &ContentSizeFitter::m_HorizontalFit);
  type.Saved("m_VerticalFit", &ContentSizeFitter::m_VerticalFit);
  type.Property("HorizontalFit", &ContentSizeFitter::HorizontalFit, &ContentSizeFitter::SetHorizontalFit);
  type.Property("VerticalFit", &ContentSizeFitter::VerticalFit, &ContentSizeFitter::SetVerticalFit);
}

}  // namespace Runtime
