/*
 * Answers layout with fixed numbers from the fields, and registers those fields for saving and as
 * properties.
 */
#include "runtime/toolkit/layout/layout_element.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {

// Negative numbers go out as they are: Layout::Measure skips them one by one, so an object can fix
// its min width here and leave its preferred width to its other elements.
LayoutSize LayoutElement::SizeAlong(int axis) {
  if (axis == 0) return {m_MinWidth, m_PreferredWidth, m_FlexibleWidth};
  return {m_MinHeight, m_PreferredHeight, m_FlexibleHeight};
}

REFLECT(LayoutElement, type) {
  type.Saved("m_IgnoreLayout", &LayoutElement::m_IgnoreLayout);
  type.Saved("m_MinWidth", &LayoutElement::m_MinWidth);
  type.Saved("m_MinHeight", &LayoutElement::m_MinHeight);
  type.Saved("m_PreferredWidth", &LayoutElement::m_PreferredWidth);
  type.Saved("m_PreferredHeight", &LayoutElement::m_PreferredHeight);
  type.Saved("m_FlexibleWidth", &LayoutElement::m_FlexibleWidth);
  type.Saved("m_FlexibleHeight", &LayoutElement::m_FlexibleHeight);
  // Properties write through the setters, which mark the layout dirty on a change; the Saved
  // entries above name the fields themselves.
  type.Property("IgnoreLayout", &LayoutElement::IgnoresLayout, &LayoutElement::SetIgnoreLayout);
  type.Property("MinWidth", &LayoutElement::MinWidth, &LayoutElement::SetMinWidth);
  type.Property("MinHeight", &LayoutElement::MinHeight, &LayoutElement::SetMinHeight);
  type.Property("PreferredWidth", &LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth);
  type.Property("PreferredHeight", &LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight);
  type.Property("FlexibleWidth", &LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth);
  type.Property("FlexibleHeight", &LayoutElement::FlexibleHeight, &LayoutElement::SetFlexibleHeight);
}

}  // namespace Runtime
