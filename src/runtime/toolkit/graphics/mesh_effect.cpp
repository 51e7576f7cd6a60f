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

std::vector<Vertex>& MeshEffect::AsTriangles(Geometry& mesh, std::vector<Vertex>& spare) {
  const size_t count = mesh.indices.size() - mesh.indices.size() % 3;
  // As another effect before this one leaves it.
  bool isStream = mesh.indices.size() == count && mesh.vertices.size() == count;
  for (size_t i = 0; isStream && i < count; ++i) isStream = mesh.indices[i] == i;
  if (isStream) return mesh.vertices;

  spare.reserve(std::max(count, mesh.vertices.capacity()));
  spare.resize(count);
  for (size_t i = 0; i < count; ++i) spare[i] = mesh.vertices.at(mesh.indices[i]);
  mesh.vertices.swap(spare);
  mesh.indices.resize(count);
  std::iota(mesh.indices.begin(), mesh.indices.end(), 0U);
  return mesh.vertices;
}

void MeshEffect::SetVerticesDirty() {
  if (const auto graphic = GetGraphic()) graphic->SetVerticesDirty();
}

void MeshEffect::EffectsChanged() {
  if (const auto graphic = GetGraphic()) graphic->OnEffectsChanged();
}

REFLECT(MeshEffect, type) { type.Property("Graphic", &MeshEffect::GetGraphic); }

}  // namespace Runtime
