#pragma once

#include <map>

#include "runtime/render/renderers/renderer.h"
#include "runtime/render/tilemaps/tilemap.h"

namespace Runtime {

// Draws the tilemap of its object. Each chunk of cells is a mesh that is rebuilt only when a cell of it changes; the
// chunks that a camera sees are joined into one buffer, drawn with one call for each run of a texture, and joined
// again only when that set or one of them changes. A frame in which nothing changed allocates nothing.
class TilemapRenderer final : public Renderer {
 public:
  // Chunk sorts the chunks, then the cells in each; Individual sorts every visible cell together.
  enum class Mode { Chunk, Individual };
  // The corner that is drawn first: TopRight begins at the cell of the greatest y, and of the greatest x within it.
  enum class SortOrder { BottomLeft, BottomRight, TopLeft, TopRight };

  Mode GetMode() const { return m_Mode; }
  void SetMode(Mode mode);
  SortOrder GetSortOrder() const { return m_SortOrder; }
  void SetSortOrder(SortOrder order);

  Bounds GetBounds() const override;

 private:
  REFLECTED(TilemapRenderer);

  struct Run {
    Handle<Texture> texture;
    uint32_t firstIndex;
    uint32_t indexCount;
  };
  struct Quad {
    Vector3Int cell;
    Handle<Texture> texture;
  };
  struct ChunkMesh {
    uint64_t revision = 0;
    Geometry geometry;  // in the object's space, four corners to a cell, in the order of drawing
    std::vector<Quad> quads;
    Bounds bounds;
  };
  struct Placed {
    const ChunkMesh* mesh;
    uint32_t quad;
  };
  // What one camera was last given.
  struct View {
    Handle<Camera> camera;
    uint64_t revision = 0;
    uint64_t settings = 0;
    std::vector<Vector3Int> chunks;
    GeometryBuffer buffer;
    std::vector<Batch> batches;
  };

  void Draw(DrawQueue& queue) override;
  void Sync(const Tilemap& tilemap);
  void Build(const Tilemap& tilemap, Vector3Int key, const Tilemap::Chunk& chunk, ChunkMesh& mesh) const;
  void FindVisible(const Camera* camera, std::vector<Vector3Int>& visible) const;
  void Compose(View& view);
  void Append(View& view, const ChunkMesh& mesh, uint32_t quad);
  View& ViewOf(const Handle<Camera>& camera);
  // Whether `a` is drawn before `b`.
  bool Precedes(Vector3Int a, Vector3Int b) const;

  Mode m_Mode = Mode::Chunk;
  SortOrder m_SortOrder = SortOrder::BottomLeft;

  Handle<Tilemap> m_Tilemap;
  uint64_t m_Synced = 0;
  std::map<Vector3Int, ChunkMesh> m_Meshes;
  std::vector<View> m_Views;
  std::vector<Vector3Int> m_Visible;
  std::vector<Placed> m_Placed;
  uint64_t m_Settings = 1;  // bumped when the order of drawing changes
};

}  // namespace Runtime
