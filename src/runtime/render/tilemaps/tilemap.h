#pragma once

#include <array>
#include <map>
#include <vector>

#include "runtime/render/tilemaps/tile.h"
#include "runtime/scene/component.h"

namespace Runtime {

class GridLayout;

// A box of cells: the least corner and the count along each axis.
struct CellBounds {
  Vector3Int origin;
  Vector3Int size;

  bool operator==(const CellBounds&) const = default;
};

// The cells that a template gives a tilemap: a palette of tiles, and rows of characters, the top row first, each an
// index into the palette ("0" to "9", then "a" to "z", then "A" to "Z") or "." for no tile (docs/formats/tilemaps.md).
struct TilemapCells {
  static constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

  std::vector<Handle<TileBase>> palette;
  Vector3Int origin;  // of the bottom row's first character
  std::vector<std::string> rows;
};

// Tiles on the cells of the grid layout that contains it, on its own object or above. Each painted cell keeps what its
// tile said of it when it was set or last refreshed. Cells are kept in square chunks, so that a renderer redraws only
// the chunks that changed.
class Tilemap final : public Component {
 public:
  static constexpr int kChunkSide = 16;

  struct Cell {
    Handle<TileBase> tile;
    TileData data;
    std::optional<Color> ownColor;
  };
  struct Chunk {
    std::array<Cell, kChunkSide * kChunkSide> cells;
    int painted = 0;
    uint64_t revision = 0;  // of the tilemap, when it last changed
  };
  // Chunk coordinates (cell x and y divided by the side, rounded down) and the cells' z.
  using Chunks = std::map<Vector3Int, Chunk>;

  Handle<GridLayout> LayoutGrid() const;

  Handle<TileBase> GetTile(Vector3Int cell) const;
  bool HasTile(Vector3Int cell) const { return bool(GetTile(cell)); }
  // A false tile clears the cell.
  void SetTile(Vector3Int cell, Handle<TileBase> tile);
  // Row by row, x fastest, then y, then z; `tiles` has one for each cell of the box, or the call throws.
  void SetTilesBlock(const CellBounds& box, const std::vector<Handle<TileBase>>& tiles);
  // Empties every cell of the box at once.
  void ClearBlock(const CellBounds& box);
  void ClearAllTiles();
  // Asks the tiles again for their cells' data. A chunk whose cells all answer as before is not drawn again.
  void RefreshTile(Vector3Int cell);
  void RefreshAllTiles();
  // Just covering the painted cells; all zero when there are none.
  CellBounds GetCellBounds() const;
  int TileCount() const;

  Handle<Sprite> GetSprite(Vector3Int cell) const;
  Color GetColor(Vector3Int cell) const;
  // Ignored while the cell's flags lock its colour. Kept until the cell is set again.
  void SetColor(Vector3Int cell, Color color);
  TileFlags GetTileFlags(Vector3Int cell) const;
  void SetTileFlags(Vector3Int cell, TileFlags flags);
  TileColliderType GetColliderType(Vector3Int cell) const;
  // The tile's own data of the cell, as last asked.
  const TileData* GetTileData(Vector3Int cell) const;

  // Through the grid, into this object's space. Fractional cells lie between the whole ones.
  Vector3 CellToLocal(Vector3Int cell) const;
  Vector3 CellToLocalInterpolated(Vector3 cell) const;
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3 CellToWorldInterpolated(Vector3 cell) const;
  Vector3Int WorldToCell(Vector3 world) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;

  // A tint over every cell.
  Color TintColor() const { return m_Color; }
  void SetTintColor(Color color);
  // Where a sprite's pivot sits in its cell, in cell units.
  Vector3 TileAnchor() const { return m_TileAnchor; }
  void SetTileAnchor(Vector3 anchor);

  // For renderers: bumped on every change that shows.
  uint64_t Revision() const { return m_Revision; }
  const Chunks& GetChunks() const { return Loaded(); }
  static Vector3Int ChunkOf(Vector3Int cell);
  static Vector3Int CellAt(Vector3Int chunk, int index);

 private:
  REFLECTED(Tilemap);

  const Chunks& Loaded() const;
  Chunks& Edit();
  Cell* Find(Vector3Int cell) const;
  // Whether what the cell shows changed.
  bool Fill(Vector3Int cell, Cell& slot);
  void Touch(Chunk& chunk);

  TilemapCells m_Cells;
  Color m_Color = Color::White();
  Vector3 m_TileAnchor{0.5f, 0.5f, 0};

  // The saved cells are painted on first use, once the tiles' own components can answer.
  mutable bool m_Loaded = false;
  mutable Chunks m_Chunks;
  mutable uint64_t m_Revision = 1;
  mutable std::optional<CellBounds> m_Bounds;
};

}  // namespace Runtime
