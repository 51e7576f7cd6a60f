#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/maths/vector.h"

namespace GamePlay {

// "x,y" or "x,y,z": whole numbers, each trimmed, in the cell space of the map's shared background tilemaps.
struct MapSkinTilePos {
  // False, with (0, 0, 0), unless x and y both read; a z that does not read is 0, and parts after it are ignored.
  static bool TryParse(const std::optional<std::string>& posStr, Runtime::Vector3Int& cell);
};

// One entry of a skin's tile lists: a cell, parsed once.
class MapSkinTileBase {
 public:
  virtual ~MapSkinTileBase() = default;

  bool TryGetCell(Runtime::Vector3Int& cell) const;

  std::optional<std::string> Pos;

 private:
  mutable bool m_CellResolved = false;
  mutable bool m_HasCell = false;
  mutable Runtime::Vector3Int m_Cell;
};

struct MapSkinWallTile final : MapSkinTileBase {
  std::optional<std::string> Res;
};
struct MapSkinTerrainTile final : MapSkinTileBase {
  std::optional<std::string> Res;
};
struct MapSkinSurfaceTile final : MapSkinTileBase {
  std::optional<std::string> Res;
  int Idx = 0;
};

template <class T>
using MapSkinList = std::optional<std::vector<std::shared_ptr<T>>>;

// One variant of a zone: a floor, cell by cell, or a wall.
class MapZoneSkin {
 public:
  static constexpr std::string_view DefaultSkinId = "default";

  // The entry that matches `skinId`; with no id, the last default entry, or else the first.
  static std::shared_ptr<MapZoneSkin> FindVariant(const std::shared_ptr<struct MapZoneSkins>& zoneSkins,
                                                  const std::optional<std::string>& skinId);
  static bool IsDefaultSkinEntry(const MapZoneSkin& skin);
  static bool MatchesSkinKey(const MapZoneSkin& skin, std::string_view skinKey);

  bool IsWall() const;
  // The distinct resource ids of the list, in order of first appearance.
  void CollectTerrainResIds(std::vector<std::string>* result) const;
  void CollectSurfaceResIds(std::vector<std::string>* result) const;

  std::optional<std::string> Id;
  std::optional<std::string> Name;
  std::optional<std::string> ZoneType = "Default";
  std::optional<std::string> StartId;
  MapSkinList<MapSkinWallTile> ZoneTiles = std::vector<std::shared_ptr<MapSkinWallTile>>();
  MapSkinList<MapSkinTerrainTile> TerrainTiles = std::vector<std::shared_ptr<MapSkinTerrainTile>>();
  MapSkinList<MapSkinSurfaceTile> SurfaceTiles = std::vector<std::shared_ptr<MapSkinSurfaceTile>>();
};

struct MapZoneSkins {
  MapSkinList<MapZoneSkin> Skins = std::vector<std::shared_ptr<MapZoneSkin>>();
};

// The zone-skin document of a map (docs/formats/map-skins.md): for each zone its skin variants, and where the tile
// assets of the resource ids are.
class MapSkinConfig {
 public:
  using PathByRes = std::optional<std::map<std::string, std::string>>;
  using ZoneMap = std::optional<std::map<std::string, std::shared_ptr<MapZoneSkins>>>;

  // False for an empty text and a top-level null; a text that does not read also logs a warning.
  static bool TryParse(std::string_view json, std::shared_ptr<MapSkinConfig>& config);
  bool TryGetZone(const std::optional<std::string>& zoneId, std::shared_ptr<MapZoneSkins>& zone) const;
  bool TryGetVariant(const std::optional<std::string>& zoneId, const std::optional<std::string>& skinId,
                     std::shared_ptr<MapZoneSkin>& variant) const;

  int MapId = 0;
  PathByRes TerrainTileAssetPathByRes = std::map<std::string, std::string>();
  PathByRes SurfaceTileAssetPathByRes = std::map<std::string, std::string>();
  std::optional<std::vector<std::string>> SurfaceResOrder = std::vector<std::string>();
  ZoneMap Zones = std::map<std::string, std::shared_ptr<MapZoneSkins>>();
};

}  // namespace GamePlay
