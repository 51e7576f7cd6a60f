#pragma once

#include <vector>

#include "runtime/core/maths/color.h"
#include "runtime/toolkit/graphics/mesh_effect.h"

namespace Engine {

// Paints a graphic's vertices with a gradient between two colours, over the whole graphic or over each group of
// vertices (six make one character's quad), in one of six directions. The graphic's own colour no longer shows.
class UIGradient final : public Runtime::MeshEffect {
 public:
  enum class Whole { Every, Whole };
  enum class GradientType { TopToDown, DownToTop, LeftToRight, RightToLeft, LeftSlope, RightSlope };

  // The box that the gradient spans. The names are kept from saved data although they are crossed: `leftx` holds
  // the greatest x, `rightx` the least, `topy` the least y and `bottomy` the greatest, which is the top edge.
  struct Vector4 {
    float leftx = 0, rightx = 0, topy = 0, bottomy = 0;
  };

  UIGradient() { m_VertexList.reserve(128); }

  void ModifyMesh(Runtime::Geometry& mesh) override;

  Runtime::Color32 OneColor{255, 255, 255, 255};
  Runtime::Color32 TwoColor{0, 0, 0, 255};
  Whole m_Whole = Whole::Every;
  GradientType m_GradientType = GradientType::TopToDown;
  int m_Everyword = 6;

 private:
  REFLECTED(UIGradient);

  std::vector<Runtime::Vertex> m_VertexList;
};

}  // namespace Engine
