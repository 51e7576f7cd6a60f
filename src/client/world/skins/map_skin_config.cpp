/*
 * Turns a map's zone-skin JSON into a tree of shared objects and answers lookups in it by zone id
 * and skin id. MapSkinConfig::TryParse hands the parsed root to ReadDocument, which descends
 * through ReadZone and ReadSkin to ReadTile; the readers report a wrong shape through Fail, and
 * TryParse catches any std::exception that comes up from them. TryGetVariant then chains
 * TryGetZone and FindVariant. Tile positions stay text until a tile is first asked for its cell.
 * The REFLECT blocks at the end offer the same calls to scripts, with out parameters returned as
 * tuples.
 */
#include "client/world/skins/map_skin_config.h"

#include <algorithm>
#include <charconv>

#include "framework/base/log.h"
#include "runtime/core/error.h"
#include "runtime/core/json.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;

namespace {

// A document from outside: members that the format does not name are skipped, and a null is kept as null wherever a
// text, list or object may stand.
template <class Read>
void IfPresent(const JsonNode& node, std::string_view key, Read read) {
  // An absent key leaves the member at its class default, while a key with a null value still
  // reaches `read`. So a skin without "zoneTiles" keeps an empty list, and one with "zoneTiles":
  // null ends up with an unset list.
  if (const auto member = node.Find(key)) read(*member);
}

std::optional<std::string> TextOf(const JsonNode& node) {
  return node.IsNull() ? std::nullopt : std::optional(node.Text());
}

// An int member has no unset state, so a null is reported as an error instead of passing as 0.
int IntegerOf(const JsonNode& node) {
  if (node.IsNull()) node.Fail("expected a whole number, not null");
  return node.Int();
}

// Keeps the position as raw text; a malformed one does not fail the document but makes TryGetCell
// return false later.
void ReadTileBase(const JsonNode& node, MapSkinTileBase& tile) {
  IfPresent(node, "pos", [&](const JsonNode& pos) { tile.Pos = TextOf(pos); });
}

// Serves the three tile types. A null entry gives a null pointer, which ReadList keeps, so code
// that walks a tile list has to test each entry.
template <class Tile>
std::shared_ptr<Tile> ReadTile(const JsonNode& node) {
  if (node.IsNull()) return nullptr;
  if (!node.IsObject()) node.Fail("expected an object");
  auto tile = std::make_shared<Tile>();
  ReadTileBase(node, *tile);
  IfPresent(node, "res", [&](const JsonNode& res) { tile->Res = TextOf(res); });
  // Only the surface tile has Idx, so the branch must be discarded at compile time for the other
  // two types.
  if constexpr (std::same_as<Tile, MapSkinSurfaceTile>) {
    IfPresent(node, "idx", [&](const JsonNode& idx) { tile->Idx = IntegerOf(idx); });
  }
  return tile;
}

// A null list becomes nullopt, distinct from an empty one. Elements are appended in document
// order, null ones included.
template <class T, class ReadElement>
MapSkinList<T> ReadList(const JsonNode& node, ReadElement read) {
  if (node.IsNull()) return std::nullopt;
  std::vector<std::shared_ptr<T>> list;
  for (const JsonNode& element : node.Elements()) list.push_back(read(element));
  return list;
}

// ZoneType starts as "Default" and keeps that when the key is absent; an explicit null unsets it.
// IsWall answers false in both cases.
std::shared_ptr<MapZoneSkin> ReadSkin(const JsonNode& node) {
  if (node.IsNull()) return nullptr;
  if (!node.IsObject()) node.Fail("expected an object");
  auto skin = std::make_shared<MapZoneSkin>();
  IfPresent(node, "id", [&](const JsonNode& id) { skin->Id = TextOf(id); });
  IfPresent(node, "name", [&](const JsonNode& name) { skin->Name = TextOf(name); });
  IfPresent(node, "zoneType", [&](const JsonNode& type) { skin->ZoneType = TextOf(type); });
  IfPresent(node, "startId", [&](const JsonNode& start) { skin->StartId = TextOf(start); });
  IfPresent(node, "zoneTiles", [&](const JsonNode& list) {
    skin->ZoneTiles = ReadList<MapSkinWallTile>(list, &ReadTile<MapSkinWallTile>);
  });
  IfPresent(node, "terrainTiles", [&](const JsonNode& list) {
    skin->TerrainTiles = ReadList<MapSkinTerrainTile>(list, &ReadTile<MapSkinTerrainTile>);
  });
  IfPresent(node, "surfaceTiles", [&](const JsonNode& list) {
    skin->SurfaceTiles = ReadList<MapSkinSurfaceTile>(list, &ReadTile<MapSkinSurfaceTile>);
  });
  return skin;
}

std::shared_ptr<MapZoneSkins> ReadZone(const JsonNode& node) {
  if (node.IsNull()) return nullptr;
  if (!node.IsObject()) node.Fail("expected an object");
  auto zone = std::make_shared<MapZoneSkins>();
  IfPresent(node, "skins", [&](const JsonNode& list) { zone->Skins = ReadList<MapZoneSkin>(list, &ReadSkin); });
  return zone;
}

// A null path is stored as "", so its resource id is still present as a key.
MapSkinConfig::PathByRes ReadPaths(const JsonNode& node) {
  if (node.IsNull()) return std::nullopt;
  std::map<std::string, std::string> paths;
  for (const auto& [res, path] : node.Members()) paths[std::string(res)] = TextOf(path).value_or("");
  return paths;
}

// A null root is not an error here: it gives a null config, which TryParse reports as false
// without a log entry.
std::shared_ptr<MapSkinConfig> ReadDocument(const JsonNode& root) {
  if (root.IsNull()) return nullptr;
  if (!root.IsObject()) root.Fail("expected an object");
  auto config = std::make_shared<MapSkinConfig>();
  IfPresent(root, "mapId", [&](const JsonNode& id) { config->MapId = IntegerOf(id); });
  IfPresent(root, "terrainTileAssetPathByRes",
            [&](const JsonNode& paths) { config->TerrainTileAssetPathByRes = ReadPaths(paths); });
  IfPresent(root, "surfaceTileAssetPathByRes",
            [&](const JsonNode& paths) { config->SurfaceTileAssetPathByRes = ReadPaths(paths); });
  IfPresent(root, "surfaceResOrder", [&](const JsonNode& order) {
    // Null has to unset the list explicitly, because the member starts as an empty list.
    if (order.IsNull()) return config->SurfaceResOrder.reset();
    config->SurfaceResOrder.emplace();
    // A null id becomes "" and keeps its place, so the ids after it do not move up in the order.
    for (const JsonNode& id : order.Elements()) config->SurfaceResOrder->push_back(TextOf(id).value_or(""));
  });
  IfPresent(root, "zones", [&](const JsonNode& zones) {
    if (zones.IsNull()) return config->Zones.reset();
    config->Zones.emplace();
    // A null zone is stored as a null pointer under its id; TryGetZone later treats it like a
    // missing one.
    for (const auto& [id, zone] : zones.Members()) (*config->Zones)[std::string(id)] = ReadZone(zone);
  });
  return config;
}

// The whole trimmed text must be one int. std::from_chars takes no leading plus, so one is dropped
// first: "+5" reads as 5, while "++5" and "+-5" fail. An out-of-range number fails too. "12a"
// fails because reading stops before the end, but `value` then already holds 12, so callers must
// not use it after a false result.
bool ReadsAsInteger(std::string_view text, int& value) {
  text = Trim(text);
  // One sign at most.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// An unset field matches no key, not even an empty one.
bool SameIgnoringCase(const std::optional<std::string>& field, std::string_view key) {
  return field && EqualsIgnoreCase(*field, key);
}

// Clears the result before looking at the tiles, so an unset list yields an empty result and not
// the caller's old content. Null tiles and tiles without a resource id are skipped. The linear
// search keeps the order of first appearance: "a", "b", "a" gives "a", "b".
template <class Tile>
void CollectResIds(const MapSkinList<Tile>& tiles, std::vector<std::string>* result) {
  if (!result) return;
  result->clear();
  if (!tiles) return;
  for (const auto& tile : *tiles) {
    if (!tile || !tile->Res || tile->Res->empty()) continue;
    if (std::ranges::find(*result, *tile->Res) == result->end()) result->push_back(*tile->Res);
  }
}

}  // namespace

// The cell is written only once x and y have both read, so a failure never leaves half a position.
// "4, -2" gives (4, -2, 0).
bool MapSkinTilePos::TryParse(const std::optional<std::string>& posStr, Vector3Int& cell) {
  cell = {};
  if (!posStr || posStr->empty()) return false;
  const std::vector<std::string> parts = Split(*posStr, ',');
  if (parts.size() < 2) return false;
  int x = 0;
  int y = 0;
  if (!ReadsAsInteger(parts[0], x) || !ReadsAsInteger(parts[1], y)) return false;
  int z = 0;
  // The reset is needed because a failed read can leave a number behind: for "4,2,3a" z holds 3 at
  // this point.
  if (parts.size() >= 3 && !ReadsAsInteger(parts[2], z)) z = 0;
  cell = {x, y, z};
  return true;
}

// Parses Pos on the first call and remembers the outcome, failure included; a later change to Pos
// has no effect on the answer. The method is const but writes the mutable cache on that first
// call.
bool MapSkinTileBase::TryGetCell(Vector3Int& cell) const {
  if (!std::exchange(m_CellResolved, true)) m_HasCell = MapSkinTilePos::TryParse(Pos, m_Cell);
  cell = m_HasCell ? m_Cell : Vector3Int();
  return m_HasCell;
}

// A given id returns the first match at once, and a miss gives null, never the default entry.
// Without an id the loop runs to the end and each default entry replaces the one before. With the
// entries "default", "snow", "default", the id "SNOW" gives the second and no id gives the third.
std::shared_ptr<MapZoneSkin> MapZoneSkin::FindVariant(const std::shared_ptr<MapZoneSkins>& zoneSkins,
                                                      const std::optional<std::string>& skinId) {
  if (!zoneSkins || !zoneSkins->Skins || zoneSkins->Skins->empty()) return nullptr;
  const bool named = skinId && !skinId->empty();
  std::shared_ptr<MapZoneSkin> fallback;
  for (const auto& skin : *zoneSkins->Skins) {
    if (!skin) continue;
    if (IsDefaultSkinEntry(*skin)) fallback = skin;
    if (named && MatchesSkinKey(*skin, *skinId)) return skin;
  }
  if (named) return nullptr;
  // The first entry may itself be null, so callers still have to test the result.
  return fallback ? fallback : zoneSkins->Skins->front();
}

bool MapZoneSkin::IsDefaultSkinEntry(const MapZoneSkin& skin) { return MatchesSkinKey(skin, DefaultSkinId); }

// Either field is enough, so an entry whose Name is "Default" counts as the default one whatever
// its Id.
bool MapZoneSkin::MatchesSkinKey(const MapZoneSkin& skin, std::string_view skinKey) {
  return SameIgnoringCase(skin.Id, skinKey) || SameIgnoringCase(skin.Name, skinKey);
}

bool MapZoneSkin::IsWall() const { return EqualsIgnoreCase(ZoneType.value_or(""), "Wall"); }

void MapZoneSkin::CollectTerrainResIds(std::vector<std::string>* result) const { CollectResIds(TerrainTiles, result); }

void MapZoneSkin::CollectSurfaceResIds(std::vector<std::string>* result) const { CollectResIds(SurfaceTiles, result); }

// The output is cleared first, so after a false result the caller never holds an earlier document.
bool MapSkinConfig::TryParse(std::string_view json, std::shared_ptr<MapSkinConfig>& config) {
  config = nullptr;
  if (json.empty()) return false;
  try {
    config = ReadDocument(JsonNode::Parse(json, "skin document"));
  } catch (const std::exception& error) {
    config = nullptr;
    Framework::Log::Warning("MapSkinDocument.TryParse failed: {}", error.what());
    return false;
  }
  return config != nullptr;
}

// Zone ids match exactly, case included, unlike skin ids and names.
bool MapSkinConfig::TryGetZone(const std::optional<std::string>& zoneId, std::shared_ptr<MapZoneSkins>& zone) const {
  zone = nullptr;
  if (!zoneId || zoneId->empty() || !Zones) return false;
  const auto found = Zones->find(*zoneId);
  if (found == Zones->end()) return false;
  zone = found->second;
  return zone != nullptr;
}

bool MapSkinConfig::TryGetVariant(const std::optional<std::string>& zoneId, const std::optional<std::string>& skinId,
                                  std::shared_ptr<MapZoneSkin>& variant) const {
  variant = nullptr;
  std::shared_ptr<MapZoneSkins> zone;
  if (!TryGetZone(zoneId, zone)) return false;
  variant = MapZoneSkin::FindVariant(zone, skinId);
  return variant != nullptr;
}

// Scripts get (parsed, cell) in place of the out parameter; the cell is (0, 0, 0) when parsing
// fails.
REFLECT(MapSkinTilePos, type) {
  type.Static("TryParse", [](std::optional<std::string> posStr) {
    Vector3Int cell;
    const bool parsed = MapSkinTilePos::TryParse(posStr, cell);
    return std::tuple(parsed, cell);
  });
}

REFLECT(MapSkinWallTile, type) {
  type.Constructor<>();
  type.Field("Res", &MapSkinWallTile::Res);
}

REFLECT(MapSkinTerrainTile, type) {
  type.Constructor<>();
  type.Field("Res", &MapSkinTerrainTile::Res);
}

REFLECT(MapSkinSurfaceTile, type) {
  type.Constructor<>();
  type.Field("Res", &MapSkinSurfaceTile::Res);
  type.Field("Idx", &MapSkinSurfaceTile::Idx);
}

REFLECT(MapZoneSkin, type) {
  using Self = MapZoneSkin;
  type.Constructor<>();
  type.Constant("DefaultSkinId", std::string(Self::DefaultSkinId));
  type.Static("FindVariant", &Self::FindVariant);
  type.Method("IsWall", &Self::IsWall);
  // Scripts receive the list as the result.
  type.Method("CollectTerrainResIds", [](const Self& self) {
    std::vector<std::string> ids;
    self.CollectTerrainResIds(&ids);
    return ids;
  });
  type.Method("CollectSurfaceResIds", [](const Self& self) {
    std::vector<std::string> ids;
    self.CollectSurfaceResIds(&ids);
    return ids;
  });
  type.Field("Id", &Self::Id);
  type.Field("Name", &Self::Name);
  type.Field("ZoneType", &Self::ZoneType);
  type.Field("StartId", &Self::StartId);
  type.Field("ZoneTiles", &Self::ZoneTiles);
  type.Field("TerrainTiles", &Self::TerrainTiles);
  type.Field("SurfaceTiles", &Self::SurfaceTiles);
}

REFLECT(MapZoneSkins, type) {
  type.Constructor<>();
  type.Field("Skins", &MapZoneSkins::Skins);
}

// The three calls return (success, object) pairs, and the object is null whenever success is
// false.
REFLECT(MapSkinConfig, type) {
  using Self = MapSkinConfig;
  type.Constructor<>();
  type.Static("TryParse", [](std::string json) {
    std::shared_ptr<Self> config;
    const bool parsed = Self::TryParse(json, config);
    return std::tuple(parsed, config);
  });
  type.Method("TryGetZone", [](const Self& self, std::optional<std::string> zoneId) {
    std::shared_ptr<MapZoneSkins> zone;
    const bool found = self.TryGetZone(zoneId, zone);
    return std::tuple(found, zone);
  });
  type.Method("TryGetVariant",
              [](const Self& self, std::optional<std::string> zoneId, std::optional<std::string> skinId) {
                std::shared_ptr<MapZoneSkin> variant;
                const bool found = self.TryGetVariant(zoneId, skinId, variant);
                return std::tuple(found, variant);
              });
  type.Field("MapId", &Self::MapId);
  type.Field("TerrainTileAssetPathByRes", &Self::TerrainTileAssetPathByRes);
  type.Field("SurfaceTileAssetPathByRes", &Self::SurfaceTileAssetPathByRes);
  type.Field("SurfaceResOrder", &Self::SurfaceResOrder);
  type.Field("Zones", &Self::Zones);
}

}  // namespace GamePlay
