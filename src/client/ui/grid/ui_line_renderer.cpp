/*
 * Keeps the point list and thickness of a line graphic and turns them into quads when the mesh is
 * built. The setters mark the graphic dirty only on a real change.
 */
#include "client/ui/grid/ui_line_renderer.h"

#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

namespace {

// Shorter than this, a segment has no direction and its quad no area.
constexpr float kShortest = 1e-5f;

}  // namespace

void UILineRenderer::SetPoints(std::vector<Vector2> points) {
  if (points == m_points) return;
  m_points = std::move(points);
  SetAllDirty();
}

void UILineRenderer::SetLineThickness(float thickness) {
  if (thickness == _lineThickness) return;
  _lineThickness = thickness;
  SetAllDirty();
}

void UILineRenderer::PopulateMesh(Geometry& mesh, const std::vector<Vector2>& pointsToDraw) {
  if (pointsToDraw.empty()) return;
  mesh.Clear();
  m_Segments.clear();
  // An odd last point has no partner and is dropped: five points give two segments.
  for (size_t i = 0; i + 1 < pointsToDraw.size(); i += 2) {
    m_Segments.push_back(CreateLineSegment(pointsToDraw[i], pointsToDraw[i + 1]));
  }
  for (const auto& quad : m_Segments) SetVbo(mesh, quad);
  // Exactly the limit still draws; beyond it the whole mesh is emptied, not cut short.
  if (mesh.vertices.size() > kMaxVertices) {
    Framework::Log::Error("Max Verticies size is 64000, current mesh vertcies count is [{}] - Cannot Draw",
                          mesh.vertices.size());
    mesh.Clear();
  }
}

std::array<Vertex, 4> UILineRenderer::CreateLineSegment(Vector2 start, Vector2 end) const {
  // The direction turned a quarter left. From (0, 0) to (10, 0) with thickness 2, across is (0,
  // 10) and the offset (0, 1), giving corners (0, -1), (0, 1), (10, 1), (10, -1). The zero normal
  // for tiny lengths avoids dividing by zero.
  const Vector2 across{start.y - end.y, end.x - start.x};
  const float length = across.Magnitude();
  const Vector2 normal = length > kShortest ? across / length : Vector2();
  const Vector2 offset = normal * (_lineThickness * 0.5f);
  const Color32 colour(GetColor());
  const auto corner = [&](Vector2 at) { return Vertex{{at.x, at.y, 0}, colour}; };
  return {corner(start - offset), corner(start + offset), corner(end + offset), corner(end - offset)};
}

void UILineRenderer::SetVbo(Geometry& mesh, const std::array<Vertex, 4>& vertices) const {
  mesh.AddQuad(vertices[0], vertices[1], vertices[2], vertices[3]);
}

// m_Segments is not registered, as PopulateMesh derives it from the points.
REFLECT(UILineRenderer, type) {
  type.Saved("_lineThickness", &UILineRenderer::_lineThickness);
  type.Saved("m_points", &UILineRenderer::m_points);
}

}  // namespace Engine
