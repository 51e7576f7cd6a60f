#pragma once

#include <vector>

#include "runtime/toolkit/layout/content_size_fitter.h"

namespace Engine {

// Measures its own node as a content size fitter does, but gives the size, within bounds and with an amount added,
// to other nodes; its own stays as it is.
class UIContentSizeFitter final : public Runtime::ContentSizeFitter {
 public:
  void Arrange(int axis) override;

 private:
  REFLECTED(UIContentSizeFitter);

  std::vector<Runtime::Handle<Runtime::RectTransform>> m_TargetTransforms;
  float m_MaxHorizontalSize = 0;
  float m_MaxVerticalSize = 0;
  float m_MinHorizontalSize = 0;
  float m_MinVerticalSize = 0;
  float m_HorizontalSize = 0;
  float m_VerticalSize = 0;
};

}  // namespace Engine
