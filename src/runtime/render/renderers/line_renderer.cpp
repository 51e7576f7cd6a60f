/*
 * Draws a line through a list of points as a flat band that faces the camera. Each Draw traces the
 * points into a world-space path without repeats, finds a sideways direction for each segment, and
 * then adds one quad for each segment with its corners joined to those of its neighbours. Width,
 * colour and the first texture coordinate follow the distance covered along the path, not the
 * index of the point.
 */
#include "runtime/render/renderers/line_renderer.h"

#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/scene/transform.h"

namespace Runtime {
namespace {

constexpr int kMaxPositions = 1 << 20;
// About 134 degrees. At this limit a shared corner reaches sqrt(2 / 0.3), or about 2.6, times half
// the width.
constexpr float kSharpestMitre = -0.7f;  // the cosine of the turn

struct Scratch {
  std::vector<Vector3> path;
  std::vector<Vector3> sides;  // of each segment
  Geometry band;
};

// The result is at right angles to both the segment and the line of sight, which turns the band to
// the camera. An orthographic camera has one line of sight for all points.
Vector3 SideOf(Vector3 from, Vector3 to, const Camera& camera) {
  const Transform& eye = *camera.GetTransform();
  return Vector3::Cross(camera.IsOrthographic() ? eye.Forward() : from - eye.Position(), (to - from).Normalized())
      .Normalized();
}

// Where two segments meet they share their corners, unless the turn is so sharp that this would make a spike.
Vector3 Mitred(Vector3 side, Vector3 neighbour) {
  const float cosine = Vector3::Dot(side, neighbour);
  // The division keeps the band's width through the turn. For sides (1, 0) and (0, 1) the cosine
  // is 0 and the corner is (1, 1), which still lies 1 out along each side.
  return cosine > kSharpestMitre ? (side + neighbour) / (1 + cosine) : side;
}

}  // namespace

void LineRenderer::SetPositionCount(int count) {
  if (count < 0 || count > kMaxPositions) throw Error("A line cannot have {} points.", count);
  m_Positions.resize(count);
}

size_t LineRenderer::Checked(int index) const {
  if (index < 0 || index >= PositionCount())
    throw Error("The line has no point {}: it has {}.", index, PositionCount());
  return index;
}

void LineRenderer::SetWidths(float start, float end) {
  m_StartWidth = start;
  m_EndWidth = end;
}

void LineRenderer::SetColors(Color start, Color end) {
  m_StartColor = start;
  m_EndColor = end;
}

Vector3 LineRenderer::InWorld(Vector3 position) const {
  return m_UseWorldSpace ? position : GetTransform()->LocalToWorld().MultiplyPointAffine(position);
}

Bounds LineRenderer::GetBounds() const {
  if (m_Positions.empty()) return ToWorldBounds({});
  Bounds bounds(InWorld(m_Positions.front()), {});
  for (const Vector3& position : m_Positions) bounds.Encapsulate(InWorld(position));
  bounds.Expand(std::max(m_StartWidth, m_EndWidth));
  return bounds;
}

void LineRenderer::TracePath(std::vector<Vector3>& path) const {
  path.clear();
  for (const Vector3& position : m_Positions) path.push_back(InWorld(position));
  // Two points have no loop to close: the line would only run back over itself.
  if (m_Loop && path.size() > 2) path.push_back(path.front());
  // A segment of no length has no direction, so neighbours that coincide are merged. This comes
  // after closing the loop, to catch a last point that already lies on the first.
  path.erase(std::ranges::unique(path, Vector3::Approximately).begin(), path.end());
}

Vertex LineRenderer::EdgeAt(Vector3 point, Vector3 side, float progress, float v) const {
  // The path runs through the middle of the band: at a width of 2, v = 0 lies 1 to one side and v
  // = 1 lies 1 to the other.
  return {point + side * (Maths::Lerp(m_StartWidth, m_EndWidth, progress) * (v - 0.5f)),
          Color::Lerp(m_StartColor, m_EndColor, progress),
          {progress, v}};
}

void LineRenderer::Draw(DrawQueue& queue) {
  // The lists are shared by all lines and keep their memory between draws, so each is cleared
  // before it is filled.
  auto& [path, sides, band] = Immortal<Scratch>();
  TracePath(path);
  sides.clear();
  float length = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    sides.push_back(SideOf(path[i - 1], path[i], *queue.GetCamera()));
    // The whole length has to be known before the first quad, since progress is a fraction of it.
    length += Vector3::Distance(path[i - 1], path[i]);
  }

  band.Clear();
  const size_t count = sides.size();
  // Judged by the path and not by m_Loop, so an open line that ends where it began is joined there
  // too.
  const bool closed = count > 2 && Vector3::Approximately(path.front(), path.back());
  float from = 0;
  for (size_t i = 0; i < count; ++i) {
    // The remainder wraps round a closed path: with 4 segments, segment 0 meets segment (0 + 4 -
    // 1) % 4 = 3.
    const Vector3 first = i > 0 || closed ? Mitred(sides[i], sides[(i + count - 1) % count]) : sides[i];
    const Vector3 last = i + 1 < count || closed ? Mitred(sides[i], sides[(i + 1) % count]) : sides[i];
    // Segments of lengths 3 and 1 end at 0.75 and 1. With fewer than two distinct points the loop
    // does not run, so nothing is divided by a length of 0.
    const float to = from + Vector3::Distance(path[i], path[i + 1]) / length;
    band.AddQuad(EdgeAt(path[i], first, from, 0), EdgeAt(path[i], first, from, 1), EdgeAt(path[i + 1], last, to, 1),
                 EdgeAt(path[i + 1], last, to, 0));
    from = to;
  }
  // The points are in world space already, so the object's own matrix must not be applied again.
  queue.Add(band, StateOf(0), Matrix4::Identity());
}

REFLECT(LineRenderer, type) {
  type.Saved("m_Positions", &LineRenderer::m_Positions);
  type.Saved("m_StartWidth", &LineRenderer::m_StartWidth);
  type.Saved("m_EndWidth", &LineRenderer::m_EndWidth);
  type.Saved("m_StartColor", &LineRenderer::m_StartColor);
  type.Saved("m_EndColor", &LineRenderer::m_EndColor);
  type.Saved("m_UseWorldSpace", &LineRenderer::m_UseWorldSpace);
  type.Saved("m_Loop", &LineRenderer::m_Loop);
  type.Field("StartWidth", &LineRenderer::m_StartWidth);
  type.Field("EndWidth", &LineRenderer::m_EndWidth);
  type.Field("StartColor", &LineRenderer::m_StartColor);
  type.Field("EndColor", &LineRenderer::m_EndColor);
  type.Field("UseWorldSpace", &LineRenderer::m_UseWorldSpace);
  type.Field("Loop", &LineRenderer::m_Loop);
  type.Property("PositionCount", &LineRenderer::PositionCount, &LineRenderer::SetPositionCount);
  type.Method("GetPosition", &LineRenderer::GetPosition);
  type.Method("SetPosition", &LineRenderer::SetPosition);
  type.Method("SetPositions", &LineRenderer::SetPositions);
}

}  // namespace Runtime
