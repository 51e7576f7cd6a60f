/*
 * Stores painted tiles in a map of square chunks and answers for single cells, boxes and
 * positions. Cell access goes through Loaded or Edit, and the first use paints the saved character
 * rows into the chunks. SetTile and the refresh calls take a cell's data from its tile through
 * Fill; changes to cells then go through Touch, which stamps the chunk from one rising revision
 * counter and drops the cached bounds. A renderer compares these stamps to find what to rebuild.
 * Chunks whose last tile goes are erased, so a chunk that stays in the map has something painted.
 */
#include "runtime/render/tilemaps/tilemap.h"

#include "runtime/core/error.h"
#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/grid_layout.h"
#include "runtime/scene/transform.h"

namespace Runtime {
namespace {

constexpr int kChunkShift = 4;
// The shifts and masks below need a side that is a power of two and agrees with the shift.
static_assert(Tilemap::kChunkSide == 1 << kChunkShift);

// Row by row within the chunk. The mask also works below zero: cell (-1, 2) gives 2 * 16 + 15 =
// 47.
int IndexIn(Vector3Int cell) {
  return (cell.y & (Tilemap::kChunkSide - 1)) * Tilemap::kChunkSide + (cell.x & (Tilemap::kChunkSide - 1));
}

Vector3 ToFloat(Vector3Int cell) {
  return {static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)};
}

}  // namespace

// The shift rounds down where a division would round towards zero: x = -1 belongs to chunk -1, not
// to chunk 0. z is not divided, so each layer has its own chunks.
Vector3Int Tilemap::ChunkOf(Vector3Int cell) { return {cell.x >> kChunkShift, cell.y >> kChunkShift, cell.z}; }

// The inverse of ChunkOf and IndexIn together: chunk (-1, 0) and index 47 give x = -16 + 15 = -1
// and y = 0 + 2 = 2.
Vector3Int Tilemap::CellAt(Vector3Int chunk, int index) {
  return {chunk.x * kChunkSide + index % kChunkSide, chunk.y * kChunkSide + index / kChunkSide, chunk.z};
}

Handle<GridLayout> Tilemap::LayoutGrid() const { return GetComponentInParent<GridLayout>(true); }

const Tilemap::Chunks& Tilemap::Loaded() const {
  // The flag is set before the painting starts, because SetTile comes back here through Edit and
  // would otherwise recurse without end.
  if (std::exchange(m_Loaded, true)) return m_Chunks;
  auto& self = const_cast<Tilemap&>(*this);
  const auto& [palette, origin, rows] = m_Cells;
  for (size_t row = 0; row < rows.size(); ++row) {
    // Rows are saved from the top down while y grows upwards: of three rows with origin.y = 0, the
    // first lands on y = 2 and the last on y = 0.
    const int y = origin.y + static_cast<int>(rows.size() - 1 - row);
    for (size_t column = 0; column < rows[row].size(); ++column) {
      const size_t index = TilemapCells::kDigits.find(rows[row][column]);
      // For "." find returns npos, which is beyond any palette, so this one test skips both empty
      // cells and digits past the palette's end.
      if (index >= palette.size()) continue;
      self.SetTile({origin.x + static_cast<int>(column), y, origin.z}, palette[index]);
    }
  }
  return m_Chunks;
}

Tilemap::Chunks& Tilemap::Edit() { return const_cast<Chunks&>(Loaded()); }

// Null for an unpainted cell as well as for a missing chunk, so callers need no second test of the
// tile. It hands out a mutable cell from a const method; whoever writes through it must also Touch
// the chunk.
Tilemap::Cell* Tilemap::Find(Vector3Int cell) const {
  const auto& chunks = Loaded();
  const auto found = chunks.find(ChunkOf(cell));
  if (found == chunks.end()) return nullptr;
  Cell& slot = const_cast<Cell&>(found->second.cells[IndexIn(cell)]);
  return slot.tile ? &slot : nullptr;
}

// The counter does not go back, so a chunk that is erased and painted anew cannot carry a stamp
// that an old mesh still holds.
void Tilemap::Touch(Chunk& chunk) {
  chunk.revision = ++m_Revision;
  m_Bounds.reset();
}

// Starts from default data, so nothing of the previous answer remains where the tile sets no
// value. The cell's own colour lies outside TileData and survives a refresh.
bool Tilemap::Fill(Vector3Int cell, Cell& slot) {
  TileData data;
  if (slot.tile) slot.tile->GetTileData(cell, *this, data);
  if (data == slot.data) return false;
  slot.data = data;
  return true;
}

Handle<TileBase> Tilemap::GetTile(Vector3Int cell) const {
  const Cell* slot = Find(cell);
  return slot ? slot->tile : nullptr;
}

void Tilemap::SetTile(Vector3Int cell, Handle<TileBase> tile) {
  Chunks& chunks = Edit();
  auto found = chunks.find(ChunkOf(cell));
  if (found == chunks.end()) {
    // Clearing a cell where no chunk exists changes nothing, so it neither creates a chunk nor
    // bumps the revision.
    if (!tile) return;
    found = chunks.try_emplace(ChunkOf(cell)).first;
  }
  Chunk& chunk = found->second;
  Cell& slot = chunk.cells[IndexIn(cell)];
  // Plus one for a newly painted cell, minus one for a cleared one, zero when one tile replaces
  // another or an empty cell stays empty.
  chunk.painted += int(bool(tile)) - int(bool(slot.tile));
  // Replacing the whole slot also drops the colour that SetColor gave the old tile.
  slot = {tile, {}, {}};
  Fill(cell, slot);
  Touch(chunk);
  // Comes after Touch, since the erase ends the life of `chunk`. The bumped tilemap revision is
  // then what tells a renderer that the chunk is gone.
  if (chunk.painted == 0) chunks.erase(found);
}

void Tilemap::SetTilesBlock(const CellBounds& box, const std::vector<Handle<TileBase>>& tiles) {
  const auto& [origin, size] = box;
  // Checked one by one because two negative sides would multiply to a plausible count: -2 * -3 * 1
  // is 6.
  if (size.x < 0 || size.y < 0 || size.z < 0) throw Error("A block cannot have a negative size.");
  // Widened before multiplying, as the product of three ints can overflow an int. Both checks run
  // before the first SetTile, so a block they refuse paints nothing.
  const int64_t count = int64_t(size.x) * size.y * size.z;
  if (count != std::ssize(tiles)) throw Error("A block of {} cells was given {} tiles.", count, tiles.size());
  size_t next = 0;
  for (int z = 0; z < size.z; ++z) {
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) SetTile({origin.x + x, origin.y + y, origin.z + z}, tiles[next++]);
    }
  }
}

void Tilemap::ClearBlock(const CellBounds& box) {
  const auto& [origin, size] = box;
  if (size.x <= 0 || size.y <= 0 || size.z <= 0) return;
  const Vector3Int last{origin.x + size.x - 1, origin.y + size.y - 1, origin.z + size.z - 1};
  const Vector3Int from = ChunkOf(origin);
  const Vector3Int to = ChunkOf(last);
  Chunks& chunks = Edit();
  // Walks the chunks that exist instead of the cells of the box, so a huge box over a small map
  // stays cheap.
  for (auto it = chunks.begin(); it != chunks.end();) {
    const auto& [key, chunk] = *it;
    // A chunk's z is the cells' own z, so this settles that axis and the test on single cells
    // needs x and y alone.
    if (key.x < from.x || key.x > to.x || key.y < from.y || key.y > to.y || key.z < origin.z || key.z > last.z) {
      ++it;
      continue;
    }
    Chunk& cleared = it->second;
    for (int index = 0; index < std::ssize(cleared.cells); ++index) {
      const Vector3Int cell = CellAt(key, index);
      Cell& slot = cleared.cells[index];
      if (!slot.tile || cell.x < origin.x || cell.x > last.x || cell.y < origin.y || cell.y > last.y) continue;
      slot = Cell();
      --cleared.painted;
    }
    Touch(cleared);
    it = cleared.painted == 0 ? chunks.erase(it) : std::next(it);
  }
}

void Tilemap::ClearAllTiles() {
  Edit().clear();
  // No chunk is left to carry a stamp, so the tilemap's own revision has to show the change.
  ++m_Revision;
  m_Bounds.reset();
}

void Tilemap::RefreshTile(Vector3Int cell) {
  Cell* slot = Find(cell);
  // Asks this cell's tile and no neighbour's, so a tile that depends on the cells around it needs
  // a refresh for each of them.
  if (slot && Fill(cell, *slot)) Touch(Edit().at(ChunkOf(cell)));
}

void Tilemap::RefreshAllTiles() {
  for (auto& [key, chunk] : Edit()) {
    bool changed = false;
    for (int index = 0; index < std::ssize(chunk.cells); ++index) {
      // `|=` runs Fill for every painted cell; a short-circuiting `||` would stop refreshing after
      // the first change.
      if (chunk.cells[index].tile) changed |= Fill(CellAt(key, index), chunk.cells[index]);
    }
    if (changed) Touch(chunk);
  }
}

CellBounds Tilemap::GetCellBounds() const {
  // Kept until Touch or ClearAllTiles resets it, so repeated calls do not scan the cells again.
  if (m_Bounds) return *m_Bounds;
  std::optional<std::pair<Vector3Int, Vector3Int>> extent;
  for (const auto& [key, chunk] : Loaded()) {
    for (int index = 0; index < std::ssize(chunk.cells); ++index) {
      if (!chunk.cells[index].tile) continue;
      const Vector3Int cell = CellAt(key, index);
      if (!extent) extent.emplace(cell, cell);
      auto& [least, most] = *extent;
      least = {std::min(least.x, cell.x), std::min(least.y, cell.y), std::min(least.z, cell.z)};
      most = {std::max(most.x, cell.x), std::max(most.y, cell.y), std::max(most.z, cell.z)};
    }
  }
  // Both end cells count, hence the plus one: tiles from x = -2 to x = 3 give a size of 6.
  m_Bounds = extent ? CellBounds{extent->first,
                                 {extent->second.x - extent->first.x + 1, extent->second.y - extent->first.y + 1,
                                  extent->second.z - extent->first.z + 1}}
                    : CellBounds();
  return *m_Bounds;
}

int Tilemap::TileCount() const {
  int count = 0;
  for (const auto& [key, chunk] : Loaded()) count += chunk.painted;
  return count;
}

Handle<Sprite> Tilemap::GetSprite(Vector3Int cell) const {
  const Cell* slot = Find(cell);
  return slot ? slot->data.sprite : nullptr;
}

Color Tilemap::GetColor(Vector3Int cell) const {
  const Cell* slot = Find(cell);
  if (!slot) return Color::White();
  // A lock hides the cell's own colour without erasing it: once the flags are cleared, the colour
  // set earlier shows again.
  return slot->ownColor && !HasFlag(slot->data.flags, TileFlags::LockColor) ? *slot->ownColor : slot->data.color;
}

void Tilemap::SetColor(Vector3Int cell, Color color) {
  Cell* slot = Find(cell);
  if (!slot || HasFlag(slot->data.flags, TileFlags::LockColor)) return;
  slot->ownColor = color;
  Touch(Edit().at(ChunkOf(cell)));
}

TileFlags Tilemap::GetTileFlags(Vector3Int cell) const {
  const Cell* slot = Find(cell);
  return slot ? slot->data.flags : TileFlags::None;
}

void Tilemap::SetTileFlags(Vector3Int cell, TileFlags flags) {
  Cell* slot = Find(cell);
  if (!slot) return;
  // Lasts until the cell is set or refreshed, when Fill puts the tile's own flags back.
  slot->data.flags = flags;
  // A lock decides which colour shows.
  Touch(Edit().at(ChunkOf(cell)));
}

TileColliderType Tilemap::GetColliderType(Vector3Int cell) const {
  const Cell* slot = Find(cell);
  return slot ? slot->data.colliderType : TileColliderType::None;
}

const TileData* Tilemap::GetTileData(Vector3Int cell) const {
  const Cell* slot = Find(cell);
  // Points into a map node, so it stays valid while other chunks come and go, but not once this
  // cell's chunk is erased.
  return slot ? &slot->data : nullptr;
}

Vector3 Tilemap::CellToLocalInterpolated(Vector3 cell) const {
  const auto grid = LayoutGrid();
  // With no grid above, one cell is one unit of local space.
  return grid ? grid->CellToLocalInterpolated(cell) : cell;
}

Vector3 Tilemap::CellToLocal(Vector3Int cell) const { return CellToLocalInterpolated(ToFloat(cell)); }

Vector3 Tilemap::CellToWorld(Vector3Int cell) const { return GetTransform()->TransformPoint(CellToLocal(cell)); }

Vector3 Tilemap::CellToWorldInterpolated(Vector3 cell) const {
  return GetTransform()->TransformPoint(CellToLocalInterpolated(cell));
}

Vector3Int Tilemap::WorldToCell(Vector3 world) const {
  const Vector3 local = GetTransform()->InverseTransformPoint(world);
  const auto grid = LayoutGrid();
  if (grid) return grid->LocalToCell(local);
  return {FloorToInt(local.x), FloorToInt(local.y), FloorToInt(local.z)};
}

Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
  // Half a cell is added in cell units, before the grid maps it, so the centre follows the grid's
  // own cell shape.
  return CellToWorldInterpolated(ToFloat(cell) + Vector3(0.5f, 0.5f, 0));
}

void Tilemap::SetTintColor(Color color) {
  m_Color = color;
  ++m_Revision;
  // The tint is baked into the chunk meshes, so every chunk is stamped for rebuilding. Touch is
  // not used because the painted cells, and so the bounds, stay the same.
  for (auto& [key, chunk] : Edit()) chunk.revision = m_Revision;
}

void Tilemap::SetTileAnchor(Vector3 anchor) {
  m_TileAnchor = anchor;
  ++m_Revision;
  for (auto& [key, chunk] : Edit()) chunk.revision = m_Revision;
}

REFLECT(CellBounds, type) {
  type.SavedAndField("origin", &CellBounds::origin);
  type.SavedAndField("size", &CellBounds::size);
  type.Factory([](Vector3Int origin, Vector3Int size) { return CellBounds{origin, size}; });
}

REFLECT(TilemapCells, type) {
  type.Saved("palette", &TilemapCells::palette);
  type.Saved("origin", &TilemapCells::origin);
  type.Saved("rows", &TilemapCells::rows);
}

REFLECT(Tilemap, type) {
  type.Saved("m_Cells", &Tilemap::m_Cells);
  type.Saved("m_Color", &Tilemap::m_Color);
  type.Saved("m_TileAnchor", &Tilemap::m_TileAnchor);
  type.Property("Color", &Tilemap::TintColor, &Tilemap::SetTintColor);
  type.Property("TileAnchor", &Tilemap::TileAnchor, &Tilemap::SetTileAnchor);
  type.Property("CellBounds", &Tilemap::GetCellBounds);
  type.Property("TileCount", &Tilemap::TileCount);
  type.Property("LayoutGrid", &Tilemap::LayoutGrid);
  type.Method("GetTile", &Tilemap::GetTile);
  type.Method("HasTile", &Tilemap::HasTile);
  type.Method("SetTile", &Tilemap::SetTile);
  type.Method("SetTilesBlock", &Tilemap::SetTilesBlock);
  type.Method("ClearBlock", &Tilemap::ClearBlock);
  type.Method("ClearAllTiles", &Tilemap::ClearAllTiles);
  type.Method("RefreshTile", &Tilemap::RefreshTile);
  type.Method("RefreshAllTiles", &Tilemap::RefreshAllTiles);
  type.Method("GetSprite", &Tilemap::GetSprite);
  type.Method("GetColor", &Tilemap::GetColor);
  type.Method("SetColor", &Tilemap::SetColor);
  type.Method("GetTileFlags", &Tilemap::GetTileFlags);
  type.Method("SetTileFlags", &Tilemap::SetTileFlags);
  type.Method("GetColliderType", &Tilemap::GetColliderType);
  type.Method("CellToLocal", &Tilemap::CellToLocal);
  type.Method("CellToLocalInterpolated", &Tilemap::CellToLocalInterpolated);
  type.Method("CellToWorld", &Tilemap::CellToWorld);
  type.Method("CellToWorldInterpolated", &Tilemap::CellToWorldInterpolated);
  type.Method("WorldToCell", &Tilemap::WorldToCell);
  type.Method("GetCellCenterWorld", &Tilemap::GetCellCenterWorld);
}

}  // namespace Runtime
