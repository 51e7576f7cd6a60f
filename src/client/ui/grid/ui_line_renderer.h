#pragma once

#include <array>
#include <vector>

#include "runtime/render/geometry.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/layout/layout.h"

namespace Engine {

// Straight lines of one thickness, taken two points at a time: each pair is a segment, drawn as a quad. There are no
// joins; whoever places the points lengthens the segments that must close a corner. The colour is the graphic's.
class UILineRenderer final : public Runtime::Graphic, public Runtime::ILayoutElement, public Runtime::IRaycastFilter {
 public:
  // A mesh of more vertices than this is not drawn.
  static constexpr size_t kMaxVertices = 64000;

  const std::vector<Runtime::Vector2>& Points() const { return m_points; }
  void SetPoints(std::vector<Runtime::Vector2> points);
  float LineThickness() const { return _lineThickness; }
  void SetLineThickness(float thickness);
  // The quads of the last mesh build.
  const std::vector<std::array<Runtime::Vertex, 4>>& Segments() const { return m_Segments; }

  Runtime::LayoutSize SizeAlong(int) override { return {0, 0, -1}; }
  bool IsRaycastLocationValid(Runtime::Vector2, Runtime::Handle<Runtime::Camera>) override { return true; }

  void PopulateMesh(Runtime::Geometry& mesh, const std::vector<Runtime::Vector2>& pointsToDraw);
  std::array<Runtime::Vertex, 4> CreateLineSegment(Runtime::Vector2 start, Runtime::Vector2 end) const;
  void SetVbo(Runtime::Geometry& mesh, const std::array<Runtime::Vertex, 4>& vertices) const;

 protected:
  void OnPopulateMesh(Runtime::Geometry& mesh) override { PopulateMesh(mesh, m_points); }

 private:
  REFLECTED(UILineRenderer);

  float _lineThickness = 2;
  std::vector<Runtime::Vector2> m_points;
  std::vector<std::array<Runtime::Vertex, 4>> m_Segments = [] {
    std::vector<std::array<Runtime::Vertex, 4>> segments;
    segments.reserve(8);
    return segments;
  }();
};

}  // namespace Engine
