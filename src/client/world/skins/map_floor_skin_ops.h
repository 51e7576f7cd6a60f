#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/world/skins/map_skin_helper.h"

namespace Runtime {
class TileBase;
}

namespace GamePlay {

class MapSkinConfig;
class MapZoneSkin;
class SurfaceTile;
class TerrainTile;
struct MapSkinSurfaceTile;
struct MapSkinTerrainTile;

// The tile assets of a variant's resources, loaded or not: entry i of each list belongs to id i.
struct MapSkinTileTables {
  std::vector<std::string> TerrainResIds;
  std::vector<Runtime::Handle<TerrainTile>> TerrainTiles;
  std::vector<std::string> SurfaceResIds;
  std::vector<Runtime::Handle<SurfaceTile>> SurfaceTiles;
};

// Turns a zone's floor variant into one tile operation for each painted cell, each on the layer of its resource.
namespace MapFloorSkinOpBuilder {

struct FloorTileOp {
  int ColumnX = 0;
  int SortY = 0;
  Runtime::Handle<Runtime::Tilemap> Tilemap;
  Runtime::Vector3Int Cell;
  Runtime::Handle<Runtime::TileBase> Tile;
  // Below 0 for terrain; otherwise the pattern index that the cell's surface layer keeps.
  int SurfacePatternIdx = -1;
};

void BuildFloorTileOps(MapSkinHelper& skinHelper, const std::string& zoneId, const MapZoneSkin& variant,
                       const MapSkinConfig& config, const MapSkinTileTables& tables, std::vector<FloorTileOp>& output,
                       CellSet* keptCells);
std::map<std::string, Runtime::Handle<TerrainTile>> BuildTerrainLookup(
    const std::vector<std::string>* ids, const std::vector<Runtime::Handle<TerrainTile>>* tiles);
std::map<std::string, Runtime::Handle<SurfaceTile>> BuildSurfaceLookup(
    const std::vector<std::string>* ids, const std::vector<Runtime::Handle<SurfaceTile>>* tiles);
std::vector<std::string> CollectTerrainResOrder(const std::vector<std::shared_ptr<MapSkinTerrainTile>>& terrainTiles);
std::map<std::string, int> IndexListPositions(const std::vector<std::string>& order);
std::vector<std::string> CollectSurfaceResOrder(const std::vector<std::string>* globalSurfaceResOrder,
                                                const std::vector<std::shared_ptr<MapSkinSurfaceTile>>& surfaceTiles);
std::map<std::string, int> BuildSurfaceOrderIndex(const std::vector<std::string>* globalSurfaceResOrder,
                                                  const std::vector<std::shared_ptr<MapSkinSurfaceTile>>& surfaceTiles);
bool TryGetSurfaceTile(const SurfaceTile& surfaceTile, const MapSkinSurfaceTile& entry, const std::string& zoneId,
                       Runtime::Handle<Runtime::TileBase>& tile);

}  // namespace MapFloorSkinOpBuilder

// Puts tile operations on their tilemaps, a batch at once or one at a time, and refreshes what they touched.
namespace MapFloorSkinApplier {

using FloorTileOp = MapFloorSkinOpBuilder::FloorTileOp;
using TilemapSet = std::set<Runtime::Handle<Runtime::Tilemap>>;

void ApplyFloorTileOpsBatch(const std::vector<FloorTileOp>& ops);
void ApplyFloorTileOp(const FloorTileOp& op, bool refreshCell);
TilemapSet CollectDirtyTerrainTilemaps(const std::vector<FloorTileOp>& ops);
TilemapSet CollectDirtySurfaceTilemaps(const std::vector<FloorTileOp>& ops);
void RefreshDirtyTilemaps(const TilemapSet& terrain, const TilemapSet& surface);
void RefreshSurfaceLayerData(const TilemapSet& surfaceTilemaps);

}  // namespace MapFloorSkinApplier
}  // namespace GamePlay
