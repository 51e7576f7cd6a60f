#include "runtime/toolkit/graphics/mesh_effect.h"

#include <numeric>

#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/graphics/graphic.h"

namespace Runtime {

Handle<Graphic> MeshEffect::GetGraphic() const { return GetComponent<Graphic>(); }

void MeshEffect::ReadTriangles(const Geometry& mesh, std::vector<Vertex>& stream) {
  stream.clear();
  for (const uint32_t index : mesh.indices) stream.push_back(mesh.vertices.at(index));
}

void MeshEffect::WriteTriangles(Geometry& mesh, const std::vector<Vertex>& stream) {
  mesh.vertices = stream;
  mesh.indices.resize(stream.size() - stream.size() % 3);
  std::iota(mesh.indices.begin(), mesh.indices.end(), 0U);
}

void MeshEffect::SetVerticesDirty() {
  if (const auto graphic = GetGraphic()) graphic->SetVerticesDirty();
}

REFLECT(MeshEffect, type) { type.Property("Graphic", &MeshEffect::GetGraphic); }

}  // namespace Runtime
