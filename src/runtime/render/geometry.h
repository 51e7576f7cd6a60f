#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/core/maths/color.h"
#include "runtime/core/maths/shapes.h"
#include "runtime/core/maths/vector.h"
#include "runtime/render/gpu_name.h"

namespace Runtime {

// The one vertex format. The two extra channels mean whatever the shader makes of them.
struct Vertex {
  Vector3 position;
  Color32 color = Color32::White();
  Vector2 uv0;
  Vector4 uv1;
  Vector4 uv2;
};

// A vertex without the extra channels, which the shaders then read as zero: less than half the size of a Vertex to
// write, digest and send, for geometry that is made anew every frame.
struct SlimVertex {
  Vector3 position;
  Color32 color = Color32::White();
  Vector2 uv0;

  // Whether it keeps all of `vertex`.
  static bool Holds(const Vertex& vertex) { return vertex.uv1 == Vector4() && vertex.uv2 == Vector4(); }
};

inline constexpr uint32_t kQuadIndices[] = {0, 1, 2, 2, 3, 0};

// Bottom left, top left, top right, bottom right. `uv` is the least u and v, then the greatest.
template <class V = Vertex>
std::array<V, 4> QuadCorners(const Rect& area, Color32 color, Vector4 uv) {
  return {{{{area.x, area.y}, color, {uv.x, uv.y}},
           {{area.x, area.YMax()}, color, {uv.x, uv.w}},
           {{area.XMax(), area.YMax()}, color, {uv.z, uv.w}},
           {{area.XMax(), area.y}, color, {uv.z, uv.y}}}};
}

inline bool AreIndicesSound(std::span<const uint32_t> indices, size_t vertexCount) {
  return std::ranges::all_of(indices, [&](uint32_t index) { return index < vertexCount; });
}

// Triangles in memory. A plain value; clearing keeps its capacity.
struct Geometry {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;

  bool IsEmpty() const { return indices.empty(); }
  void Clear() {
    vertices.clear();
    indices.clear();
  }

  void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  // The corners in order around the quad: its triangles are (a, b, c) and (c, d, a).
  void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
  // With the corners of QuadCorners.
  void AddQuad(const Rect& area, Color32 color, Vector4 uv = {0, 0, 1, 1});
};

// Slim vertices and their triangles, as a plain value.
struct SlimGeometry {
  std::vector<SlimVertex> vertices;
  std::vector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

// Triangles in the GPU's buffers, for the painter.
class GpuGeometry {
 public:
  // Sends what changed and binds the buffers. Answers false when an index names no vertex.
  virtual bool Bind() = 0;
  virtual size_t IndexCount() const = 0;
  // Differs after every edit, and from that of every other buffer.
  virtual uint64_t Version() const = 0;
  // A digest of the content, made again only after an edit.
  virtual uint64_t ContentDigest() const = 0;
  // A digest of the sizes and of a few vertices spread over the content: quick to make, and different whenever most of
  // the vertices have moved.
  virtual uint64_t Sketch() const = 0;

 protected:
  ~GpuGeometry() = default;
  // One count for buffers of every kind of vertex, so that no two of them share a version.
  static uint64_t NextVersion() { return ++s_Versions; }

 private:
  static inline uint64_t s_Versions = 0;
};

// Geometry that stays on the GPU between frames. It is sent again only when it has been edited since it was last drawn.
template <class Triangles>
class BasicGeometryBuffer final : public GpuGeometry {
 public:
  const Triangles& Get() const { return m_Geometry; }
  // Call it for every change: do not keep the reference past a draw.
  Triangles& Edit() {
    m_IndicesEdited = true;
    EditVertices();
    return m_Geometry;
  }
  // For a change that leaves the indices as they were, which are then not sent again.
  auto& EditVertices() {
    m_Edited = true;
    m_Version = NextVersion();
    return m_Geometry.vertices;
  }
  uint64_t Version() const override { return m_Version; }

  bool Bind() override;
  size_t IndexCount() const override { return m_Geometry.indices.size(); }
  uint64_t ContentDigest() const override;
  uint64_t Sketch() const override;

 private:
  Triangles m_Geometry;
  uint64_t m_Version = NextVersion();
  mutable uint64_t m_DigestedVersion = 0;
  mutable uint64_t m_Digest = 0;
  bool m_Edited = true;
  bool m_IndicesEdited = true;
  size_t m_VerticesNamed = 0;  // one past the greatest index sent
  GpuName<GpuKind::VertexArray> m_Layout;
  GpuName<GpuKind::Buffer> m_Vertices;
  GpuName<GpuKind::Buffer> m_Indices;
};

using GeometryBuffer = BasicGeometryBuffer<Geometry>;
using SlimGeometryBuffer = BasicGeometryBuffer<SlimGeometry>;

}  // namespace Runtime
