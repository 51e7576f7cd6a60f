#pragma once

#include <optional>

#include "runtime/core/maths/shapes.h"
#include "runtime/core/object.h"
#include "runtime/render/geometry.h"

namespace Runtime {

// Geometry that mesh renderers share. It is an asset, or made at run time by whoever then destroys it.
class Mesh final : public Object {
 public:
  Mesh() = default;
  explicit Mesh(Geometry geometry) { Edit() = std::move(geometry); }

  const Geometry& GetGeometry() const { return m_Buffer.Get(); }
  // Call it for every change: do not keep the reference.
  Geometry& Edit();
  int VertexCount() const { return static_cast<int>(GetGeometry().vertices.size()); }
  Bounds GetBounds() const;

  // A mesh of several parts is drawn with a material for each. `starts` are the first indices of all but the first.
  void SetParts(std::vector<uint32_t> starts) { m_PartStarts = std::move(starts); }
  int PartCount() const { return static_cast<int>(m_PartStarts.size()) + 1; }
  // Its first index and how many it has.
  std::pair<uint32_t, uint32_t> Part(int part) const;

  GeometryBuffer& Buffer() { return m_Buffer; }

 private:
  GeometryBuffer m_Buffer;
  std::vector<uint32_t> m_PartStarts;
  mutable std::optional<Bounds> m_Bounds;
};

}  // namespace Runtime
