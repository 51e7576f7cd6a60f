/*
 * Turns a floor variant into a flat list of tile operations, then puts such lists on tilemaps. The
 * builder half pairs resource ids with tiles, works out an order for each resource's layer, and
 * walks the terrain entries before the surface entries, skipping those whose tile, cell or layer
 * is missing. The applier half writes the operations and refreshes what they touched.
 * SurfacePatternIdx links the halves: the builder writes -1 for terrain and 0 or more for
 * surfaces, and the applier tells them apart by that alone.
 */
#include "client/world/skins/map_floor_skin_ops.h"

#include <algorithm>

#include "client/world/map/surface_tiles.h"
#include "client/world/skins/map_skin_config.h"
#include "framework/base/log.h"
#include "runtime/render/tilemaps/tilemap.h"

namespace GamePlay {

using namespace Runtime;

namespace MapFloorSkinOpBuilder {
namespace {

// Pairs ids and tiles by position up to the shorter list, so 3 ids with 2 tiles give at most 2
// entries. When an id repeats, the later tile replaces the earlier one.
template <class Tile>
std::map<std::string, Handle<Tile>> BuildLookup(const std::vector<std::string>* ids,
                                                const std::vector<Handle<Tile>>* tiles) {
  std::map<std::string, Handle<Tile>> lookup;
  if (!ids || !tiles) return lookup;
  for (size_t i = 0; i < std::min(ids->size(), tiles->size()); ++i) {
    if (!(*ids)[i].empty()) lookup[(*ids)[i]] = (*tiles)[i];
  }
  return lookup;
}

// Gives null both for an unknown resource and for one listed with a null tile, so callers need a
// single test.
template <class Tile>
Handle<Tile> Lookup(const std::map<std::string, Handle<Tile>>& lookup, const std::string& res) {
  const auto found = lookup.find(res);
  return found == lookup.end() ? nullptr : found->second;
}

template <class Entry>
const std::vector<std::shared_ptr<Entry>>& OrEmpty(const MapSkinList<Entry>& list) {
  // Static, so that the returned reference stays valid when the list is absent.
  static const std::vector<std::shared_ptr<Entry>> s_None;
  return list ? *list : s_None;
}

// The tile and the layer of each resource of one variant. Entries of one resource mostly follow each other, so the
// last one found is tried first.
template <class Tile>
class ResourceCache {
 public:
  struct Resolved {
    Handle<Tile> tile;
    Handle<Tilemap> layer;
    // Set even when the layer came back null, so the helper is asked once per resource and not
    // once per entry.
    bool looked = false;  // for the layer
  };

  // The reference points into the map, so a layer stored through it is found again by later
  // entries of the same resource.
  Resolved& Of(const std::string& res, const std::map<std::string, Handle<Tile>>& lookup) {
    if (m_Last && m_Last->first == res) return m_Last->second;
    auto [found, added] = m_Resolved.try_emplace(res);
    if (added) found->second.tile = Lookup(lookup, res);
    m_Last = &*found;
    return found->second;
  }

 private:
  std::map<std::string, Resolved, std::less<>> m_Resolved;
  // Stays valid while entries are added, because std::map does not move its nodes.
  std::pair<const std::string, Resolved>* m_Last = nullptr;
};

}  // namespace

std::map<std::string, Handle<TerrainTile>> BuildTerrainLookup(const std::vector<std::string>* ids,
                                                              const std::vector<Handle<TerrainTile>>* tiles) {
  return BuildLookup(ids, tiles);
}

std::map<std::string, Handle<SurfaceTile>> BuildSurfaceLookup(const std::vector<std::string>* ids,
                                                              const std::vector<Handle<SurfaceTile>>* tiles) {
  return BuildLookup(ids, tiles);
}

// Keeps the order of first appearance: entries b, a, b give [b, a].
std::vector<std::string> CollectTerrainResOrder(const std::vector<std::shared_ptr<MapSkinTerrainTile>>& terrainTiles) {
  std::vector<std::string> order;
  for (const auto& tile : terrainTiles) {
    if (!tile || !tile->Res || tile->Res->empty()) continue;
    if (std::ranges::find(order, *tile->Res) == order.end()) order.push_back(*tile->Res);
  }
  return order;
}

// Empty ids get no entry but still take up a position, and a repeated id keeps its first one: [a,
// (empty), b, a] gives a=0, b=2.
std::map<std::string, int> IndexListPositions(const std::vector<std::string>& order) {
  std::map<std::string, int> positions;
  for (int i = 0; i < std::ssize(order); ++i) {
    if (!order[i].empty()) positions.try_emplace(order[i], i);
  }
  return positions;
}

// The used resources that the global list names come first, in its order, then the others by first
// appearance. Global [a, b, c] with entries c, x, a gives [a, c, x].
std::vector<std::string> CollectSurfaceResOrder(const std::vector<std::string>* global,
                                                const std::vector<std::shared_ptr<MapSkinSurfaceTile>>& surfaceTiles) {
  std::vector<std::string> used;
  for (const auto& tile : surfaceTiles) {
    if (tile && tile->Res && !tile->Res->empty() && std::ranges::find(used, *tile->Res) == used.end()) {
      used.push_back(*tile->Res);
    }
  }
  std::vector<std::string> order;
  for (const std::string& id : global ? *global : std::vector<std::string>()) {
    if (!id.empty() && std::ranges::find(used, id) != used.end() && std::ranges::find(order, id) == order.end()) {
      order.push_back(id);
    }
  }
  for (const std::string& id : used) {
    if (std::ranges::find(order, id) == order.end()) order.push_back(id);
  }
  return order;
}

// Listed resources keep their global position, gaps included, so their order does not depend on
// what else the variant uses. Unlisted ones count up from the size of the global list and so
// cannot collide with a listed position: global [a, b, c] with entries c, x, a gives a=0, c=2,
// x=3.
std::map<std::string, int> BuildSurfaceOrderIndex(
    const std::vector<std::string>* global, const std::vector<std::shared_ptr<MapSkinSurfaceTile>>& surfaceTiles) {
  const std::map<std::string, int> globalPositions =
      global ? IndexListPositions(*global) : std::map<std::string, int>();
  int next = global ? static_cast<int>(global->size()) : 0;
  std::map<std::string, int> index;
  for (const std::string& id : CollectSurfaceResOrder(global, surfaceTiles)) {
    if (index.contains(id)) continue;
    const auto listed = globalPositions.find(id);
    index[id] = listed != globalPositions.end() ? listed->second : next++;
  }
  return index;
}

// With 4 tiles, indexes 0 to 3 are accepted, while -1 or 4 is logged and refused. A resource
// without tiles is refused with no log line, and an accepted index still fails if its slot is
// null.
bool TryGetSurfaceTile(const SurfaceTile& surfaceTile, const MapSkinSurfaceTile& entry, const std::string& zoneId,
                       Handle<TileBase>& tile) {
  tile = nullptr;
  const int count = static_cast<int>(surfaceTile.Tiles.size());
  if (count == 0) return false;
  if (entry.Idx >= 0 && entry.Idx < count) {
    tile = surfaceTile.GetTile(entry.Idx);
    return bool(tile);
  }
  Framework::Log::Warning(
      "MapFloorSkinOpBuilder: surface idx out of range; skip. res='{}', idx={}, tiles={}, zone='{}'",
      entry.Res.value_or(""), entry.Idx, count, zoneId);
  return false;
}

// Appends to output and keptCells without clearing them, so several zones can share one list. A
// cell is kept only once an operation is made for it.
void BuildFloorTileOps(MapSkinHelper& skinHelper, const std::string& zoneId, const MapZoneSkin& variant,
                       const MapSkinConfig& config, const MapSkinTileTables& tables, std::vector<FloorTileOp>& output,
                       CellSet* keptCells) {
  const auto terrainLookup = BuildTerrainLookup(&tables.TerrainResIds, &tables.TerrainTiles);
  const auto surfaceLookup = BuildSurfaceLookup(&tables.SurfaceResIds, &tables.SurfaceTiles);
  const auto& terrainEntries = OrEmpty(variant.TerrainTiles);
  const auto& surfaceEntries = OrEmpty(variant.SurfaceTiles);
  const auto terrainOrder = IndexListPositions(CollectTerrainResOrder(terrainEntries));
  const auto surfaceOrder =
      BuildSurfaceOrderIndex(config.SurfaceResOrder ? &*config.SurfaceResOrder : nullptr, surfaceEntries);

  const size_t entries = terrainEntries.size() + surfaceEntries.size();
  output.reserve(output.size() + entries);
  if (keptCells) keptCells->reserve(keptCells->size() + entries);
  // Each resource's tile and layer are looked up once for the variant, where its order is the same for every entry.
  ResourceCache<TerrainTile> terrain;
  for (const auto& entry : terrainEntries) {
    if (!entry || !entry->Res || entry->Res->empty()) continue;
    auto& resolved = terrain.Of(*entry->Res, terrainLookup);
    Vector3Int cell;
    // Tile and cell are checked before the layer is asked for, so a resource with nothing to paint
    // does not get a tilemap created for it.
    if (!resolved.tile || !entry->TryGetCell(cell)) continue;
    if (!resolved.looked) {
      const auto order = terrainOrder.find(*entry->Res);
      resolved.layer =
          skinHelper.GetOrCreateTerrainTilemap(*entry->Res, order == terrainOrder.end() ? 0 : order->second);
      resolved.looked = true;
    }
    if (!resolved.layer) continue;
    if (keptCells) keptCells->insert(cell);
    output.push_back({cell.x, cell.y, resolved.layer, cell, resolved.tile, -1});
  }
  ResourceCache<SurfaceTile> surface;
  for (const auto& entry : surfaceEntries) {
    if (!entry || !entry->Res || entry->Res->empty()) continue;
    auto& resolved = surface.Of(*entry->Res, surfaceLookup);
    Vector3Int cell;
    Handle<TileBase> tile;
    if (!resolved.tile || !entry->TryGetCell(cell) || !TryGetSurfaceTile(*resolved.tile, *entry, zoneId, tile))
      continue;
    if (!resolved.looked) {
      const auto order = surfaceOrder.find(*entry->Res);
      resolved.layer =
          skinHelper.GetOrCreateSurfaceTilemap(*entry->Res, order == surfaceOrder.end() ? 0 : order->second);
      resolved.looked = true;
    }
    if (!resolved.layer) continue;
    if (keptCells) keptCells->insert(cell);
    output.push_back({cell.x, cell.y, resolved.layer, cell, tile, entry->Idx});
  }
}

}  // namespace MapFloorSkinOpBuilder

namespace MapFloorSkinApplier {
namespace {

// Each tilemap appears once in the set, however many operations share it.
TilemapSet CollectDirty(const std::vector<FloorTileOp>& ops, bool surface) {
  TilemapSet dirty;
  for (const FloorTileOp& op : ops) {
    if (op.Tilemap && (op.SurfacePatternIdx >= 0) == surface) dirty.insert(op.Tilemap);
  }
  return dirty;
}

}  // namespace

TilemapSet CollectDirtyTerrainTilemaps(const std::vector<FloorTileOp>& ops) { return CollectDirty(ops, false); }

TilemapSet CollectDirtySurfaceTilemaps(const std::vector<FloorTileOp>& ops) { return CollectDirty(ops, true); }

// Refreshes wait until the whole loop is done and run once per touched tilemap, not once per cell.
void ApplyFloorTileOpsBatch(const std::vector<FloorTileOp>& ops) {
  const TilemapSet terrain = CollectDirtyTerrainTilemaps(ops);
  const TilemapSet surface = CollectDirtySurfaceTilemaps(ops);
  for (const FloorTileOp& op : ops) {
    if (!op.Tilemap || !op.Tile) continue;
    if (op.SurfacePatternIdx >= 0) SurfaceLayer::SetPatternIndex(op.Tilemap, op.Cell, op.SurfacePatternIdx);
    op.Tilemap->SetTile(op.Cell, op.Tile);
  }
  RefreshDirtyTilemaps(terrain, surface);
  RefreshSurfaceLayerData(surface);
}

// The step for painting that spreads over frames. With refreshCell it refreshes just this cell;
// refreshing whole tilemaps and the surface layer data is left to the caller, once all steps are
// done.
void ApplyFloorTileOp(const FloorTileOp& op, bool refreshCell) {
  if (!op.Tilemap || !op.Tile) return;
  if (op.SurfacePatternIdx >= 0) {
    SurfaceLayer::RegisterTilemap(op.Tilemap);
    SurfaceLayer::SetPatternIndex(op.Tilemap, op.Cell, op.SurfacePatternIdx);
  }
  op.Tilemap->SetTile(op.Cell, op.Tile);
  if (refreshCell) op.Tilemap->RefreshTile(op.Cell);
}

void RefreshDirtyTilemaps(const TilemapSet& terrain, const TilemapSet& surface) {
  for (const TilemapSet* set : {&terrain, &surface}) {
    for (const auto& tilemap : *set) {
      if (tilemap) tilemap->RefreshAllTiles();
    }
  }
}

// Looks for the SurfaceLayer on each tilemap's own game object and passes over tilemaps without
// one. The set keeps a layer from being refreshed twice.
void RefreshSurfaceLayerData(const TilemapSet& surfaceTilemaps) {
  std::set<Handle<SurfaceLayer>> layers;
  for (const auto& tilemap : surfaceTilemaps) {
    if (!tilemap) continue;
    if (const auto layer = tilemap->GetGameObject()->GetComponent<SurfaceLayer>()) layers.insert(layer);
  }
  for (const auto& layer : layers) layer->RefreshData();
}

}  // namespace MapFloorSkinApplier
}  // namespace GamePlay
