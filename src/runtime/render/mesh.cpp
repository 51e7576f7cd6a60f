/*
 * Reads meshes from JSON and answers for their bounds and parts. All parts share one list of
 * vertices and one of indices, and a part is just a range of the latter. Bounds are worked out
 * when asked for and kept until the next Edit.
 */
#include "runtime/render/mesh.h"

#include "runtime/assets/asset_kind.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

// A missing channel leaves the vertices' initial values. Positions must be read first, as they set
// the number of vertices.
template <class Written, class Channel>
void ReadChannel(const std::optional<JsonNode>& node, std::vector<Vertex>& vertices, Channel Vertex::* channel) {
  if (!node) return;
  const auto values = FromJson<std::vector<Written>>(*node);
  if (values.size() != vertices.size()) node->Fail("expected one entry for each position");
  for (size_t i = 0; i < values.size(); ++i) vertices[i].*channel = values[i];
}

Handle<Object> ReadMesh(const JsonNode& document, AssetResolver&) {
  document.AllowOnly({"positions", "uvs", "colors", "parts"});
  Geometry geometry;
  for (const Vector3 position : FromJson<std::vector<Vector3>>(document["positions"]))
    geometry.vertices.push_back({position});
  ReadChannel<Vector2>(document.Find("uvs"), geometry.vertices, &Vertex::uv0);
  ReadChannel<Color>(document.Find("colors"), geometry.vertices, &Vertex::color);

  std::vector<uint32_t> starts;
  for (bool first = true; const JsonNode& part : document["parts"].Elements()) {
    const auto indices = FromJson<std::vector<uint32_t>>(part);
    if (indices.size() % 3 != 0) part.Fail("expected three indices for each triangle");
    if (!AreIndicesSound(indices, geometry.vertices.size())) part.Fail("an index names no position");
    // Noted before the part's indices are added, and not for the first part: parts of 6 and 3
    // indices give the starts {6}.
    if (!std::exchange(first, false)) starts.push_back(static_cast<uint32_t>(geometry.indices.size()));
    geometry.indices.insert(geometry.indices.end(), indices.begin(), indices.end());
  }
  const auto mesh = Create<Mesh>(std::move(geometry));
  mesh->SetParts(std::move(starts));
  return mesh;
}

const AssetKind kMeshes({".mesh"}, JsonDecoder(&ReadMesh));

}  // namespace

Geometry& Mesh::Edit() {
  // A reference kept past the next GetBounds could change vertices without this reset, and the old
  // bounds would stay.
  m_Bounds.reset();
  return m_Buffer.Edit();
}

Bounds Mesh::GetBounds() const {
  const std::vector<Vertex>& vertices = GetGeometry().vertices;
  // An empty mesh gets default bounds, which are not kept.
  if (!m_Bounds && !vertices.empty()) {
    Vector3 min = vertices.front().position;
    Vector3 max = min;
    for (const Vertex& vertex : vertices) {
      min = Vector3::Min(min, vertex.position);
      max = Vector3::Max(max, vertex.position);
    }
    m_Bounds = Bounds::FromMinMax(min, max);
  }
  return m_Bounds.value_or(Bounds());
}

// With 9 indices and starts {6}, part 0 is {0, 6} and part 1 is {6, 3}. Starts are clamped because
// Edit can shrink the geometry without touching them: with 3 indices left, part 1 becomes {3, 0},
// which is empty.
std::pair<uint32_t, uint32_t> Mesh::Part(int part) const {
  const auto total = static_cast<uint32_t>(GetGeometry().indices.size());
  const uint32_t end = part + 1 < PartCount() ? std::min(m_PartStarts.at(part), total) : total;
  const uint32_t first = part > 0 ? std::min(m_PartStarts.at(part - 1), end) : 0;
  return {first, end - first};
}

REFLECT(Mesh, type) {
  type.Property("VertexCount", &Mesh::VertexCount);
  type.Property("Bounds", &Mesh::GetBounds);
}

}  // namespace Runtime
