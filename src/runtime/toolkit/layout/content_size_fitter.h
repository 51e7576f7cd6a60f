#pragma once

#include "runtime/toolkit/layout/layout_widget.h"

namespace Runtime {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Gives its object the size that the object's own layout elements ask for.
class ContentSizeFitter : public LayoutWidget, public ILayoutController {
 public:
  FitMode HorizontalFit() const { return m_HorizontalFit; }
  void SetHorizontalFit(FitMode mode) { Change(m_HorizontalFit, mode); }
  FitMode VerticalFit() const { return m_VerticalFit; }
  void SetVerticalFit(FitMode mode) { Change(m_VerticalFit, mode); }

  void Arrange(int axis) override;

 protected:
  // None along an axis that is unconstrained.
  std::optional<float> FittedSize(int axis) const;

 private:
  REFLECTED(ContentSizeFitter);

  FitMode m_HorizontalFit = FitMode::Unconstrained;
  FitMode m_VerticalFit = FitMode::Unconstrained;
};

}  // namespace Runtime
