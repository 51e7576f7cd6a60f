/*
 * Chooses the sprite that each cell of a tilemap shows, from a pattern index stored per cell. A
 * tile is handed only the tilemap and the cell, so SurfaceTile::GetTileData goes through the
 * static lookup to the registry, finds the SurfaceLayer of that tilemap and reads the index there.
 * The layer keeps keys and values in parallel lists, with a map over them that is built on demand
 * and discarded when entries shift. Setting a pattern changes just this table; the cells show it
 * once the tilemap asks its tiles again, as RefreshData makes it do.
 */
#include "client/world/map/surface_tiles.h"

#include <algorithm>
#include <unordered_map>

#include "client/foundation/random_util.h"
#include "framework/base/log.h"
#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"
#include "runtime/render/tilemaps/tilemap.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/grid_layout.h"

namespace GamePlay {

using namespace Runtime;

namespace {

// One registry serves all layers, so clearing it affects every tilemap. It is created on first
// use. Its handles can turn null while they are stored, so readers test them as well as the
// lookup.
std::unordered_map<Handle<Tilemap>, Handle<SurfaceLayer>>& Registry() {
  static std::unordered_map<Handle<Tilemap>, Handle<SurfaceLayer>> s_LayerDict;
  return s_LayerDict;
}

Handle<SurfaceLayer> Registered(const Handle<Tilemap>& tilemap) {
  const auto found = Registry().find(tilemap);
  return found != Registry().end() && found->second ? found->second : nullptr;
}

std::string Show(Vector3Int cell) { return fmt::format("({}, {}, {})", cell.x, cell.y, cell.z); }

// What a tile of the list shows where it stands for a sprite.
Handle<Sprite> SpriteOf(const Handle<TileBase>& tile) {
  // A nested surface tile gives its first sprite and its own Tiles are not followed, so this
  // cannot recurse.
  if (const auto plain = tile.As<Tile>()) return plain->m_Sprite;
  if (const auto terrain = tile.As<TerrainTile>()) return terrain->Sprite;
  if (const auto surface = tile.As<SurfaceTile>()) return surface->m_Sprites.empty() ? nullptr : surface->m_Sprites[0];
  return nullptr;
}

// The registry is keyed by non-const handles while GetTileData receives a const tilemap, so the
// cast is needed to form a key.
Handle<Tilemap> Own(const Tilemap& tilemap) { return Handle<Tilemap>(const_cast<Tilemap*>(&tilemap)); }

}  // namespace

// The registry.

Handle<SurfaceLayer> SurfaceLayer::GetSurfaceLayer(Handle<Runtime::Tilemap> tilemap) {
  if (!tilemap) return nullptr;
  // A layer on the tilemap's own object wins over the registry and refreshes its entry, so a
  // replaced layer is picked up here.
  if (const auto own = tilemap->GetGameObject()->GetComponent<SurfaceLayer>()) {
    Registry()[tilemap] = own;
    return own;
  }
  if (const auto registered = Registered(tilemap)) return registered;
  // The hierarchy is searched only if the registry is empty or holds a dead entry. Tiles ask for
  // every cell, so an unknown tilemap must not cost a search each time while the registry is in
  // order.
  const bool stale = Registry().empty() ||
                     std::ranges::any_of(Registry(), [](const auto& entry) { return !entry.first || !entry.second; });
  if (stale) RebuildLayerDict(tilemap);
  return Registered(tilemap);
}

void SurfaceLayer::RegisterTilemap(Handle<Runtime::Tilemap> tilemap) {
  if (!tilemap) return;
  if (const auto layer = tilemap->GetGameObject()->GetComponent<SurfaceLayer>()) Registry()[tilemap] = layer;
}

void SurfaceLayer::RebuildLayerDict(Handle<Runtime::Tilemap> tilemap) {
  // Cleared before the grid is looked for: with no tilemap or no grid the registry stays empty,
  // and entries from other grids are dropped in any case.
  Registry().clear();
  const auto grid = tilemap ? tilemap->GetGameObject()->GetComponentInParent<GridLayout>(true) : nullptr;
  if (!grid) return;
  for (const auto& layer : grid->GetGameObject()->GetComponentsInChildren<SurfaceLayer>()) {
    if (const auto own = layer->Tilemap()) Registry()[own] = layer;
  }
}

void SurfaceLayer::ResetSurfaceLayer() { Registry().clear(); }

void SurfaceLayer::GetAllLayers(std::vector<Handle<SurfaceLayer>>& layerList) {
  Registry().clear();
  const auto surface = GameObject::Find("Surface");
  const auto grid = surface ? surface->GetComponentInParent<GridLayout>(true) : nullptr;
  if (grid) {
    for (const auto& layer : grid->GetGameObject()->GetComponentsInChildren<SurfaceLayer>()) {
      const auto own = layer->Tilemap();
      if (!own) continue;
      // The registry was emptied above, so a hit means a duplicate within this scan. The throw
      // leaves the layers found so far registered and the caller's list untouched, as that is
      // cleared only afterwards.
      if (Registry().contains(own)) throw Error("Two surface layers claim the tilemap of '{}'.", own->Name());
      Registry()[own] = layer;
    }
  }
  layerList.clear();
  // The order is that of an unordered map, so a caller that needs the rendering order has to sort,
  // for which CompareTo serves.
  for (const auto& [tilemap, layer] : Registry()) layerList.push_back(layer);
}

// Gives 0 without a layer, which a caller cannot tell from a stored 0 or from a cell with no
// entry.
int SurfaceLayer::GetPatternIndex(Handle<Runtime::Tilemap> tilemap, Vector3Int cell) {
  const auto layer = GetSurfaceLayer(tilemap);
  return layer ? layer->GetPatternValue(cell) : 0;
}

void SurfaceLayer::SetPatternIndex(Handle<Runtime::Tilemap> tilemap, Vector3Int cell, int value) {
  if (const auto layer = GetSurfaceLayer(tilemap)) layer->SetPatternValue(cell, value);
}

void SurfaceLayer::ClearPatternIndex(Handle<Runtime::Tilemap> tilemap, Vector3Int cell) {
  if (const auto layer = GetSurfaceLayer(tilemap)) layer->ClearPatternValue(cell);
}

// The table of one layer.

Handle<Runtime::Tilemap> SurfaceLayer::Tilemap() {
  // The handle is not saved but found on first use, and the search is repeated for as long as it
  // is null.
  if (!m_Tilemap) m_Tilemap = GetGameObject()->GetComponent<Runtime::Tilemap>();
  return m_Tilemap;
}

const std::map<Vector3Int, size_t>& SurfaceLayer::Index() const {
  if (!std::exchange(m_Indexed, true)) {
    m_Index.clear();
    // try_emplace keeps the first position of a repeated key, as a search from the front would:
    // for keys A, B, A the map holds A at 0 and B at 1.
    for (size_t i = 0; i < m_PatternKeys.size(); ++i) m_Index.try_emplace(m_PatternKeys[i], i);
  }
  return m_Index;
}

int SurfaceLayer::GetPatternValue(Vector3Int cell) const {
  const auto found = Index().find(cell);
  // The value list can be shorter than the key list; a key without a value reads as 0.
  return found == Index().end() || found->second >= m_PatternValues.size() ? 0 : m_PatternValues[found->second];
}

void SurfaceLayer::SetPatternValue(Vector3Int cell, int value) {
  if (const auto found = Index().find(cell); found != Index().end() && found->second < m_PatternValues.size()) {
    m_PatternValues[found->second] = value;
    return;
  }
  m_PatternKeys.push_back(cell);
  // Brings the values to the length the keys had before the push, so that the new value lands
  // beside its key: with 3 keys and 1 value, two zeros are filled in and the value goes to
  // position 3.
  m_PatternValues.resize(m_PatternKeys.size() - 1);
  m_PatternValues.push_back(value);
  // Appending moves no other entry, so the map is extended in place and needs no rebuild.
  m_Index[cell] = m_PatternKeys.size() - 1;
}

void SurfaceLayer::ClearPatternValue(Vector3Int cell) {
  const auto found = Index().find(cell);
  if (found == Index().end()) return;
  const size_t at = found->second;
  m_PatternKeys.erase(m_PatternKeys.begin() + static_cast<ptrdiff_t>(at));
  if (at < m_PatternValues.size()) m_PatternValues.erase(m_PatternValues.begin() + static_cast<ptrdiff_t>(at));
  // Every entry after the erased one has moved down by one, so the stored positions are wrong
  // until the next lookup rebuilds the map.
  m_Indexed = false;
}

// The box is half-open in x and y but includes both ends in z, which may come in either order: ox
// = 2 and w = 3 cover x from 2 to 4, while z bounds of 1 and 0 cover both layers.
void SurfaceLayer::ClearPatternDataInAxisAlignedBox(int ox, int oy, int w, int h, int minCellZ, int maxCellZ) {
  if (w <= 0 || h <= 0) return;
  const int lowZ = std::min(minCellZ, maxCellZ);
  const int highZ = std::max(minCellZ, maxCellZ);
  // Goes backwards so that an erase shifts only entries already visited. The test comes before the
  // decrement, which lets the unsigned counter stop after 0.
  for (size_t i = m_PatternKeys.size(); i-- > 0;) {
    const Vector3Int cell = m_PatternKeys[i];
    if (cell.x < ox || cell.x >= ox + w || cell.y < oy || cell.y >= oy + h || cell.z < lowZ || cell.z > highZ) continue;
    m_PatternKeys.erase(m_PatternKeys.begin() + static_cast<ptrdiff_t>(i));
    if (i < m_PatternValues.size()) m_PatternValues.erase(m_PatternValues.begin() + static_cast<ptrdiff_t>(i));
  }
  m_Indexed = false;
}

void SurfaceLayer::RefreshData() {
  if (const auto tilemap = Tilemap()) tilemap->RefreshAllTiles();
}

void SurfaceLayer::ClearData() {
  if (const auto tilemap = Tilemap()) tilemap->ClearAllTiles();
  m_PatternKeys.clear();
  m_PatternValues.clear();
  m_Indexed = false;
  // Empties the registry for all layers, not just this one; later lookups fill it again.
  ResetSurfaceLayer();
}

// The tiles.

Handle<Sprite> SurfaceTile::ChooseSprite(int index, Vector3Int cell) const {
  // Sprites take precedence, and Tiles is consulted only when there are none. With both empty the
  // cell gets no sprite.
  if (!m_Sprites.empty()) {
    // An index past the end, such as 3 with 3 sprites, is logged and shown as pattern 0, so a tile
    // with fewer sprites than the table expects still draws.
    if (index < 0 || index >= std::ssize(m_Sprites)) {
      Framework::Log::Warning(
          "SurfaceTile.GetTileData: patternIndex out of range for Sprites, fallback to 0. "
          "idx={}, sprites={}, tile='{}', pos={}",
          index, m_Sprites.size(), Name(), Show(cell));
      index = 0;
    }
    return m_Sprites[index];
  }
  if (!Tiles.empty()) {
    if (index < 0 || index >= std::ssize(Tiles)) {
      Framework::Log::Warning(
          "SurfaceTile.GetTileData: patternIndex out of range for Tiles, fallback to 0. "
          "idx={}, tiles={}, tile='{}', pos={}",
          index, Tiles.size(), Name(), Show(cell));
    }
    return SpriteOf(Tiles.front());
  }
  return nullptr;
}

void SurfaceTile::GetTileData(Vector3Int cell, const Runtime::Tilemap& tilemap, TileData& data) const {
  const int index = SurfaceLayer::GetPatternIndex(Own(tilemap), cell);
  Handle<Sprite> sprite = ChooseSprite(index, cell);
  // The draw is made on every call and not stored, so a refresh can change the variant a cell
  // shows. At the default chance of 0.2 about one call in five tries for a variant.
  if (Engine::RandomUtil::RangeRandomFloat(0, 1) < m_RandomChance) {
    for (const auto& [patternIndex, sprites] : m_RandomData) {
      // A set with fewer than two sprites is passed over and the regular sprite stays. The loop
      // doesn't stop at a match, so of several sets for one pattern the last decides.
      if (patternIndex != index || sprites.size() < 2) continue;
      sprite = sprites[Engine::RandomUtil::RangeRandomInt(0, static_cast<int>(sprites.size()) - 1)];
    }
  }
  data.sprite = sprite;
  data.transform = Matrix4::Identity();
  data.flags = TileFlags::LockColor | TileFlags::LockTransform;
  data.colliderType = TileColliderType::None;
  data.color = m_Color;
}

// Uses neither the cell nor the tilemap, so it needs no SurfaceLayer. The flags are left as they
// came in, whereas SurfaceTile sets them.
void TerrainTile::GetTileData(Vector3Int, const Runtime::Tilemap&, TileData& data) const {
  data.transform = Matrix4::Identity();
  data.color = Color::White();
  data.sprite = Sprite;
  data.colliderType = ColliderType;
}

REFLECT_ENUM(TileLayer, Base, Up, Deco)

REFLECT(SurfaceLayer, type) {
  using Self = SurfaceLayer;
  type.Saved("m_RenderingLayer", &Self::m_RenderingLayer);
  // The two lists are saved together because a value belongs to the key at the same position. The
  // map over them is not saved, as Index can rebuild it.
  type.Saved("m_PatternKeys", &Self::m_PatternKeys);
  type.Saved("m_PatternValues", &Self::m_PatternValues);
  type.Static("GetSurfaceLayer", &Self::GetSurfaceLayer);
  type.Static("RegisterTilemap", &Self::RegisterTilemap);
  type.Static("RebuildLayerDict", &Self::RebuildLayerDict);
  type.Static("ResetSurfaceLayer", &Self::ResetSurfaceLayer);
  type.Static("GetPatternIndex", &Self::GetPatternIndex);
  type.Static("SetPatternIndex", &Self::SetPatternIndex);
  type.Static("ClearPatternIndex", &Self::ClearPatternIndex);
  type.Property("Tilemap", &Self::Tilemap);
  // Reads and writes the field that is saved as m_RenderingLayer and that CompareTo orders by.
  type.Property("RenderingIndex", &Self::RenderingIndex, &Self::SetRenderingIndex);
  type.Method("GetPatternValue", &Self::GetPatternValue);
  type.Method("SetPatternValue", &Self::SetPatternValue);
  type.Method("ClearPatternValue", &Self::ClearPatternValue);
  type.Method("ClearPatternDataInAxisAlignedBox", &Self::ClearPatternDataInAxisAlignedBox);
  type.Method("RefreshData", &Self::RefreshData);
  type.Method("ClearData", &Self::ClearData);
}

REFLECT(RandomData, type) {
  type.SavedAndField("patternIndex", &RandomData::patternIndex);
  type.SavedAndField("sprites", &RandomData::sprites);
}

REFLECT(SurfaceTile, type) {
  using Self = SurfaceTile;
  type.Saved("m_EnableBrush", &Self::m_EnableBrush);
  type.Saved("m_Description", &Self::m_Description);
  type.Saved("m_TileLayer", &Self::m_TileLayer);
  type.Saved("m_RenderingLayer", &Self::m_RenderingLayer);
  type.Saved("m_Color", &Self::m_Color);
  type.Saved("m_Sprites", &Self::m_Sprites);
  type.Saved("m_RandomChance", &Self::m_RandomChance);
  type.Saved("m_RandomData", &Self::m_RandomData);
  type.Saved("Tiles", &Self::Tiles);
  // These properties have a getter only, and the lambdas return by value, so changing a list
  // obtained here leaves the tile as it was.
  type.Property("EnableBrush", [](const Self& self) { return self.m_EnableBrush; });
  type.Property("Description", [](const Self& self) { return self.m_Description; });
  type.Property("LogicLayer", [](const Self& self) { return self.m_TileLayer; });
  type.Property("RenderingLayer", [](const Self& self) { return self.m_RenderingLayer; });
  type.Property("Sprites", [](const Self& self) { return self.m_Sprites; });
  // Looks at m_Sprites alone: a tile that has just Tiles gives a null handle here, though
  // ChooseSprite would still find it a sprite.
  type.Property("DefaultSprite",
                [](const Self& self) { return self.m_Sprites.empty() ? Handle<Sprite>() : self.m_Sprites.front(); });
  type.Property("RandomDatas", [](const Self& self) { return self.m_RandomData; });
  // Reads Tiles with at(), so an index out of range throws instead of returning null.
  type.Method("GetTile", &Self::GetTile);
}

REFLECT(TerrainTile, type) {
  type.SavedAndField("Sprite", &TerrainTile::Sprite);
  type.SavedAndField("ColliderType", &TerrainTile::ColliderType);
  type.SavedAndField("Layer", &TerrainTile::Layer);
}

REFLECT(TerrainTileData, type) {
  type.Constructor<>();
  // The two strings are the Guid and the Layer, in that order; AssetFile stays empty until it is
  // set by itself.
  type.Constructor<std::string, std::string>();
  type.SavedAndField("Guid", &TerrainTileData::Guid);
  type.SavedAndField("Layer", &TerrainTileData::Layer);
  type.SavedAndField("AssetFile", &TerrainTileData::AssetFile);
}

}  // namespace GamePlay
