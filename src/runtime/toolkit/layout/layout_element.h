/*
 * Holds sizes set by hand for one object, each of which Layout::Measure weighs separately against
 * those of the object's other elements.
 */
#pragma once

#include "runtime/toolkit/layout/layout_widget.h"

namespace Runtime {

// Overrides the sizes that its object asks of layout, where they are not negative.
class LayoutElement final : public LayoutWidget, public ILayoutElement {
 public:
  // Takes the object out of its parent's layout group.
  bool IgnoresLayout() const { return m_IgnoreLayout; }
  // MarkDirty climbs from this object to the groups around it, so the parent's group gathers its
  // members again.
  void SetIgnoreLayout(bool ignores) { Change(m_IgnoreLayout, ignores); }

  float MinWidth() const { return m_MinWidth; }
  void SetMinWidth(float width) { Change(m_MinWidth, width); }
  float MinHeight() const { return m_MinHeight; }
  void SetMinHeight(float height) { Change(m_MinHeight, height); }
  float PreferredWidth() const { return m_PreferredWidth; }
  void SetPreferredWidth(float width) { Change(m_PreferredWidth, width); }
  float PreferredHeight() const { return m_PreferredHeight; }
  void SetPreferredHeight(float height) { Change(m_PreferredHeight, height); }
  float FlexibleWidth() const { return m_FlexibleWidth; }
  void SetFlexibleWidth(float share) { Change(m_FlexibleWidth, share); }
  float FlexibleHeight() const { return m_FlexibleHeight; }
  void SetFlexibleHeight(float share) { Change(m_FlexibleHeight, share); }

  LayoutSize SizeAlong(int axis) override;
  // Above the default of 0, so a min width of 50 here wins over 80 from an element of priority 0,
  // though it is smaller.
  int LayoutPriority() const override { return 1; }

 private:
  REFLECTED(LayoutElement);

  bool m_IgnoreLayout = false;
  // Zero would be an answer and win the vote, so an unset size has to be negative.
  float m_MinWidth = -1;
  float m_MinHeight = -1;
  float m_PreferredWidth = -1;
  float m_PreferredHeight = -1;
  float m_FlexibleWidth = -1;
  float m_FlexibleHeight = -1;
};

}  // namespace Runtime
