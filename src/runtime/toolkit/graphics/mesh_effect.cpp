/*
 * Gives mesh effects their ways to turn indexed triangles into a plain stream, three vertices for
 * each with indices counting up from 0, and links them to the graphic they change. Reading and
 * writing copy through a separate vector, while the other helpers swap storage with a spare that
 * the effect keeps between builds. PrepareRewrite and FinishRewrite are the two halves of
 * RewriteTriangles, and must run in that order around its loop.
 */
#include "runtime/toolkit/graphics/mesh_effect.h"

#include <numeric>

#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/graphics/graphic.h"

namespace Runtime {

Handle<Graphic> MeshEffect::GetGraphic() const { return GetComponent<Graphic>(); }

void MeshEffect::ReadTriangles(const Geometry& mesh, std::vector<Vertex>& stream) {
  stream.clear();
  // The checked access throws on an index that names no vertex.
  for (const uint32_t index : mesh.indices) stream.push_back(mesh.vertices.at(index));
}

void MeshEffect::WriteTriangles(Geometry& mesh, const std::vector<Vertex>& stream) {
  mesh.vertices = stream;
  // Vertices beyond the last whole triangle stay but go unused: 7 vertices get 6 indices.
  mesh.indices.resize(stream.size() - stream.size() % 3);
  std::iota(mesh.indices.begin(), mesh.indices.end(), 0U);
}

std::vector<Vertex>& MeshEffect::AsTriangles(Geometry& mesh, std::vector<Vertex>& spare) {
  const size_t count = mesh.indices.size() - mesh.indices.size() % 3;
  // As another effect before this one leaves it. Every index is looked at, with no early way out, which lets the
  // comparisons go several at a time.
  if (mesh.indices.size() == count && mesh.vertices.size() == count) {
    bool isStream = true;
    for (size_t i = 0; i < count; ++i) isStream &= mesh.indices[i] == i;
    if (isStream) return mesh.vertices;
  }

  // The spare gets at least the room of the vertices it replaces, so that the mesh does not lose
  // capacity in the swap.
  spare.reserve(std::max(count, mesh.vertices.capacity()));
  spare.resize(count);
  for (size_t i = 0; i < count; ++i) spare[i] = mesh.vertices.at(mesh.indices[i]);
  mesh.vertices.swap(spare);
  mesh.indices.resize(count);
  std::iota(mesh.indices.begin(), mesh.indices.end(), 0U);
  return mesh.vertices;
}

size_t MeshEffect::PrepareRewrite(const Geometry& mesh, std::vector<Vertex>& spare) {
  const size_t count = mesh.indices.size() - mesh.indices.size() % 3;
  // The greatest index, found several at a time.
  uint32_t greatest = 0;
  for (size_t i = 0; i < count; ++i) greatest = std::max(greatest, mesh.indices[i]);
  // The rewriting loop reads through raw pointers without checks, so a bad index has to be caught
  // here.
  if (count > 0 && greatest >= mesh.vertices.size()) {
    throw Error("A mesh effect was given a triangle whose index names no vertex.");
  }
  spare.reserve(std::max(count, mesh.vertices.capacity()));
  spare.resize(count);
  return count;
}

void MeshEffect::FinishRewrite(Geometry& mesh, std::vector<Vertex>& spare) {
  mesh.vertices.swap(spare);
  // The count comes from the vertices just swapped in, so the swap has to be first.
  mesh.indices.resize(mesh.vertices.size());
  std::iota(mesh.indices.begin(), mesh.indices.end(), 0U);
}

void MeshEffect::SetVerticesDirty() {
  if (const auto graphic = GetGraphic()) graphic->SetVerticesDirty();
}

void MeshEffect::EffectsChanged() {
  if (const auto graphic = GetGraphic()) graphic->OnEffectsChanged();
}

REFLECT(MeshEffect, type) { type.Property("Graphic", &MeshEffect::GetGraphic); }

}  // namespace Runtime
