/*
 * Turns a ".tile" document into a live tile object and describes the tile types for reflection.
 * ReadTile picks the class by the document's type name, creates it and fills its fields one by
 * one; a tilemap later asks the finished tile for cell data through GetTileData.
 */
#include "runtime/render/tilemaps/tile.h"

#include "runtime/assets/asset_record.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"

namespace Runtime {
namespace {

// {"type": "SurfaceTile", ...its saved fields}: any described class that derives from TileBase.
Handle<Object> ReadTile(const JsonNode& document, AssetResolver& assets) {
  const JsonNode& named = document["type"];
  const Type* type = Type::Find(named.Text());
  if (!type) named.Fail(fmt::format("unknown or ambiguous type \"{}\"", named.Text()));
  if (!type->IsA(TypeOf<TileBase>()) || !type->create) named.Fail(fmt::format("{} is no tile", type->name));

  Handle<Object> tile = type->create();
  // If a field throws while it is read, this destroys the half-filled tile. On success the
  // exchange below empties `tile` first, so the tile handed out survives.
  const ScopeExit cleanUp([&] { DestroyImmediate(tile); });
  AssetContext context(assets);
  // The cast to void* gives the start of the whole object, which is what `type` describes, rather
  // than its Object part.
  void* record = dynamic_cast<void*>(tile.Get());
  for (const auto& [name, field] : document.Members()) {
    if (name != "type") ReadField(*type, record, name, field, context);
  }
  return std::exchange(tile, nullptr);
}

const AssetKind kTiles({".tile"}, JsonDecoder(&ReadTile));

}  // namespace

void TileBase::GetTileData(Vector3Int, const Tilemap&, TileData&) const {}

void Tile::GetTileData(Vector3Int, const Tilemap&, TileData& data) const {
  data.sprite = m_Sprite;
  data.color = m_Color;
  data.transform = m_Transform;
  data.flags = m_Flags;
  data.colliderType = m_ColliderType;
}

REFLECT_ENUM(TileFlags, None, LockColor, LockTransform, LockAll)
REFLECT_ENUM(TileColliderType, None, Sprite, Grid)

REFLECT(TileBase, type) {}

REFLECT(Tile, type) {
  type.SavedAndField("m_Sprite", "Sprite", &Tile::m_Sprite);
  type.SavedAndField("m_Color", "Color", &Tile::m_Color);
  type.SavedAndField("m_Flags", "Flags", &Tile::m_Flags);
  type.SavedAndField("m_ColliderType", "ColliderType", &Tile::m_ColliderType);
}

}  // namespace Runtime
