/*
 * Keeps one mesh for each chunk of the tilemap and one joined buffer for each camera. Draw first
 * brings the meshes up to date through Sync, then finds the chunks in view, and calls Compose only
 * if that set, the tilemap's revision or the drawing settings differ from what the camera's view
 * last held. Build lays the quads out in drawing order, and Compose relies on this when it appends
 * them. Zero marks a mesh or view as not yet made, since the counters it is compared with start at
 * 1.
 */
#include "runtime/render/tilemaps/tilemap_renderer.h"

#include <algorithm>

#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

namespace Runtime {

// The mode affects just the joining of quads, so the meshes stay and the new settings number makes
// each view compose again.
void TilemapRenderer::SetMode(Mode mode) {
  m_Mode = mode;
  ++m_Settings;
}

void TilemapRenderer::SetSortOrder(SortOrder order) {
  m_SortOrder = order;
  ++m_Settings;
  // Quads lie in their meshes in the old order, so the meshes must be rebuilt. Clearing m_Synced
  // keeps Sync from returning early on an unchanged tilemap.
  m_Meshes.clear();
  m_Synced = 0;
}

// Serves for cells and for chunk coordinates alike. With TopRight, (0, 6, 0) comes before (3, 5,
// 0), which comes before (2, 5, 0). Equal positions give false, as sorting requires.
bool TilemapRenderer::Precedes(Vector3Int a, Vector3Int b) const {
  if (a.z != b.z) return a.z < b.z;
  const bool fromTop = m_SortOrder == SortOrder::TopLeft || m_SortOrder == SortOrder::TopRight;
  const bool fromRight = m_SortOrder == SortOrder::BottomRight || m_SortOrder == SortOrder::TopRight;
  if (a.y != b.y) return fromTop ? a.y > b.y : a.y < b.y;
  return fromRight ? a.x > b.x : a.x < b.x;
}

Bounds TilemapRenderer::GetBounds() const {
  const auto tilemap = GetGameObject()->GetComponent<Tilemap>();
  if (!tilemap || tilemap->TileCount() == 0) return ToWorldBounds({});
  const auto [origin, size] = tilemap->GetCellBounds();
  Bounds local(tilemap->CellToLocal(origin), {});
  // The corners along x and y are taken separately, because a grid that slants its axes could put
  // either of them outside the box of the two opposite ones.
  for (const Vector3Int corner :
       {Vector3Int{origin.x + size.x, origin.y, origin.z}, Vector3Int{origin.x, origin.y + size.y, origin.z},
        Vector3Int{origin.x + size.x, origin.y + size.y, origin.z + size.z}}) {
    local.Encapsulate(tilemap->CellToLocal(corner));
  }
  // A sprite may stand out of its cell.
  local.Expand(2);
  return ToWorldBounds(local);
}

void TilemapRenderer::Build(const Tilemap& tilemap, Vector3Int key, const Tilemap::Chunk& chunk,
                            ChunkMesh& mesh) const {
  mesh.revision = chunk.revision;
  mesh.geometry.Clear();
  mesh.quads.clear();
  const bool fromTop = m_SortOrder == SortOrder::TopLeft || m_SortOrder == SortOrder::TopRight;
  const bool fromRight = m_SortOrder == SortOrder::BottomRight || m_SortOrder == SortOrder::TopRight;
  const Color tint = tilemap.TintColor();
  const Vector3 anchor = tilemap.TileAnchor();
  std::optional<Bounds> bounds;
  for (int row = 0; row < Tilemap::kChunkSide; ++row) {
    for (int column = 0; column < Tilemap::kChunkSide; ++column) {
      // Counting down here puts the quads in drawing order: from the top, row 0 reads y = 15, so
      // its cells start at index 240.
      const int y = fromTop ? Tilemap::kChunkSide - 1 - row : row;
      const int x = fromRight ? Tilemap::kChunkSide - 1 - column : column;
      const Tilemap::Cell& cell = chunk.cells[y * Tilemap::kChunkSide + x];
      const Sprite* sprite = cell.tile ? cell.data.sprite.Get() : nullptr;
      // Skipped cells get no quad, so a quad's number is its place in `quads` and not the cell's
      // index in the chunk.
      if (!sprite || !sprite->GetTexture()) continue;
      const Vector3Int at = Tilemap::CellAt(key, y * Tilemap::kChunkSide + x);
      const Vector3 place = tilemap.CellToLocalInterpolated(
          Vector3(static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z)) + anchor);
      const Color color = tint * tilemap.GetColor(at);
      auto corners = QuadCorners(sprite->Extent(), color, sprite->OuterUv());
      for (Vertex& corner : corners) {
        // The tile's transform acts around the sprite's pivot, before the corner is moved to its
        // cell.
        corner.position = cell.data.transform.MultiplyPointAffine(corner.position) + place;
        // Begins at the first real corner, so that the origin is not drawn into the box of a chunk
        // far from it.
        if (!bounds) bounds.emplace(corner.position, Vector3());
        bounds->Encapsulate(corner.position);
      }
      mesh.geometry.AddQuad(corners[0], corners[1], corners[2], corners[3]);
      mesh.quads.push_back({at, sprite->GetTexture()});
    }
  }
  mesh.bounds = bounds.value_or(Bounds());
}

void TilemapRenderer::Sync(const Tilemap& tilemap) {
  if (tilemap.Revision() == m_Synced) return;
  m_Synced = tilemap.Revision();
  const Tilemap::Chunks& chunks = tilemap.GetChunks();
  // Drops the meshes of erased chunks first, since FindVisible walks m_Meshes and not the tilemap.
  std::erase_if(m_Meshes, [&](const auto& entry) { return !chunks.contains(entry.first); });
  for (const auto& [key, chunk] : chunks) {
    ChunkMesh& mesh = m_Meshes[key];
    // A mesh just added holds revision 0, which no painted chunk has, so it is built here too.
    if (mesh.revision != chunk.revision) Build(tilemap, key, chunk, mesh);
  }
}

void TilemapRenderer::FindVisible(const Camera* camera, std::vector<Vector3Int>& visible) const {
  visible.clear();
  std::optional<Bounds> view;
  // Other cameras, and drawing without one, get every chunk that has quads.
  if (camera && camera->IsOrthographic()) {
    const float half = camera->OrthographicSize();
    const Vector3 eye = camera->GetTransform()->Position();
    // The orthographic size is half the height: a size of 5 with an aspect of 2 gives a view 20
    // wide and 10 high. Depth is left at 0, as the test below compares x and y alone.
    view.emplace(Vector3(eye.x, eye.y, 0), Vector3(half * camera->Aspect() * 2, half * 2, 0));
  }
  for (const auto& [key, mesh] : m_Meshes) {
    if (mesh.quads.empty()) continue;
    if (view) {
      const Bounds seen = ToWorldBounds(mesh.bounds);
      if (seen.Max().x < view->Min().x || seen.Min().x > view->Max().x || seen.Max().y < view->Min().y ||
          seen.Min().y > view->Max().y) {
        continue;
      }
    }
    visible.push_back(key);
  }
  // The order matters beyond drawing: Draw compares this list with the view's, so the same set
  // must come out the same way.
  std::ranges::sort(visible, [this](Vector3Int a, Vector3Int b) { return Precedes(a, b); });
}

void TilemapRenderer::Append(View& view, const ChunkMesh& mesh, uint32_t quad) {
  Geometry& geometry = view.buffer.Edit();
  const auto first = static_cast<uint32_t>(geometry.vertices.size());
  // Build adds four vertices for each entry of `quads`, so quad 3 starts at vertex 12.
  const auto* corners = &mesh.geometry.vertices[quad * 4];
  geometry.vertices.insert(geometry.vertices.end(), corners, corners + 4);
  for (const uint32_t index : kQuadIndices) geometry.indices.push_back(first + index);
  const Handle<Texture>& texture = mesh.quads[quad].texture;
  // Joins neighbours in drawing order and no others: textures A, A, B, A give three batches,
  // because merging the last A into the first would change what covers what.
  if (view.batches.empty() || view.batches.back().state.texture != texture) {
    // The six indices are already in, so the batch starts six back; its count begins at 0 and the
    // line below adds them.
    view.batches.push_back({{.texture = texture}, static_cast<uint32_t>(geometry.indices.size() - 6), 0});
  }
  view.batches.back().indexCount += 6;
}

void TilemapRenderer::Compose(View& view) {
  view.buffer.Edit().Clear();
  view.batches.clear();
  // The chunks are sorted and so are the quads within each, so appending them in turn is enough.
  if (m_Mode == Mode::Chunk) {
    for (const Vector3Int key : view.chunks) {
      const ChunkMesh& mesh = m_Meshes.at(key);
      for (uint32_t quad = 0; quad < mesh.quads.size(); ++quad) Append(view, mesh, quad);
    }
    return;
  }
  // Here rows run across chunk borders, so the quads of all visible chunks are sorted as one list.
  // The pointers lead into m_Meshes, which must not change before the loop below ends.
  m_Placed.clear();
  for (const Vector3Int key : view.chunks) {
    const ChunkMesh& mesh = m_Meshes.at(key);
    for (uint32_t quad = 0; quad < mesh.quads.size(); ++quad) m_Placed.push_back({&mesh, quad});
  }
  std::ranges::sort(m_Placed, [this](const Placed& a, const Placed& b) {
    return Precedes(a.mesh->quads[a.quad].cell, b.mesh->quads[b.quad].cell);
  });
  for (const auto& [mesh, quad] : m_Placed) Append(view, *mesh, quad);
}

TilemapRenderer::View& TilemapRenderer::ViewOf(const Handle<Camera>& camera) {
  // Forgets the views of cameras that are gone. This can move the others, as can adding one, so a
  // returned reference holds only until the next call.
  std::erase_if(m_Views, [](const View& view) { return !view.camera; });
  const auto found = std::ranges::find(m_Views, camera, &View::camera);
  if (found != m_Views.end()) return *found;
  View& added = m_Views.emplace_back();
  added.camera = camera;
  return added;
}

void TilemapRenderer::Draw(DrawQueue& queue) {
  if (!m_Tilemap) m_Tilemap = GetGameObject()->GetComponent<Tilemap>();
  if (!m_Tilemap) return;
  Sync(*m_Tilemap);
  const Handle<Camera> camera = queue.GetCamera();
  FindVisible(camera.Get(), m_Visible);
  View& view = ViewOf(camera);
  // The list of chunks can change while the revision does not, when the camera or this object
  // moves.
  if (view.chunks != m_Visible || view.revision != m_Synced || view.settings != m_Settings) {
    view.chunks.assign(m_Visible.begin(), m_Visible.end());
    view.revision = m_Synced;
    view.settings = m_Settings;
    Compose(view);
  }
  if (view.batches.empty()) return;
  // The material and the property block may have changed since the buffer was joined.
  for (Batch& batch : view.batches) {
    // StateOf replaces the whole state, so the batch's own texture is kept aside and put back.
    const Handle<Texture> texture = batch.state.texture;
    batch.state = StateOf(0);
    batch.state.texture = texture;
  }
  // The vertices are in the object's space, so moving the object needs a new matrix and no new
  // mesh.
  queue.Add(view.buffer, view.batches, GetTransform()->LocalToWorld());
}

REFLECT_ENUM(TilemapRenderer::Mode, Chunk, Individual)
REFLECT_ENUM(TilemapRenderer::SortOrder, BottomLeft, BottomRight, TopLeft, TopRight)

REFLECT(TilemapRenderer, type) {
  type.Requires<Tilemap>();
  type.Saved("m_Mode", &TilemapRenderer::m_Mode);
  type.Saved("m_SortOrder", &TilemapRenderer::m_SortOrder);
  type.Property("Mode", &TilemapRenderer::GetMode, &TilemapRenderer::SetMode);
  type.Property("SortOrder", &TilemapRenderer::GetSortOrder, &TilemapRenderer::SetSortOrder);
}

}  // namespace Runtime
