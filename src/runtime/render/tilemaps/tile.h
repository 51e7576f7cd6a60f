#pragma once

#include "runtime/core/maths/color.h"
#include "runtime/core/maths/matrix.h"
#include "runtime/core/maths/vector.h"
#include "runtime/core/object.h"

namespace Runtime {

class Sprite;
class Tilemap;

// What a tile's cell data lets the tilemap change: with LockColor the cell's own colour is ignored, with
// LockTransform its own transform.
enum class TileFlags : int { None = 0, LockColor = 1, LockTransform = 2, LockAll = 3 };

constexpr TileFlags operator|(TileFlags a, TileFlags b) {
  return static_cast<TileFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(TileFlags flags, TileFlags flag) {
  return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

// The shape a cell would give a collider. Stored and handed on; nothing here makes colliders.
enum class TileColliderType { None, Sprite, Grid };

// What one cell shows. A tile fills it when the cell is set or refreshed; the tilemap keeps it until the next refresh.
struct TileData {
  Handle<Sprite> sprite;
  Color color = Color::White();
  Matrix4 transform = Matrix4::Identity();
  TileFlags flags = TileFlags::None;
  TileColliderType colliderType = TileColliderType::None;

  bool operator==(const TileData&) const = default;
};

// The base of the assets that tilemaps paint with. One tile serves many cells: what differs from cell to cell it works
// out in GetTileData, which is asked only when a cell is set or refreshed, never per frame. Subclasses are described
// like components, and load from ".tile" files (docs/formats/tiles.md).
class TileBase : public Object {
 public:
  // Leaves `data` as it came: an empty cell.
  virtual void GetTileData(Vector3Int cell, const Tilemap& tilemap, TileData& data) const;

 private:
  REFLECTED(TileBase);
};

// A tile of one sprite, the same in every cell.
class Tile : public TileBase {
 public:
  void GetTileData(Vector3Int cell, const Tilemap& tilemap, TileData& data) const override;

  Handle<Sprite> m_Sprite;
  Color m_Color = Color::White();
  Matrix4 m_Transform = Matrix4::Identity();
  TileFlags m_Flags = TileFlags::LockColor;
  TileColliderType m_ColliderType = TileColliderType::None;

 private:
  REFLECTED(Tile);
};

}  // namespace Runtime
