/*
 * Feeds the same text to the skin parser and to the cell parser, checks that each result agrees
 * with its out parameter, then walks the zones of a parsed config through the variant, resource
 * and tile lookups.
 */
#include <cstdlib>
#include <string_view>

#include "client/world/skins/map_skin_config.h"

using namespace GamePlay;

// A downloaded skin document either reads or is refused; every lookup of what it holds answers without fault.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string_view text(data, size);
  std::shared_ptr<MapSkinConfig> config;
  const bool parsed = MapSkinConfig::TryParse(text, config);
  if (parsed != (config != nullptr)) std::abort();
  Runtime::Vector3Int cell;
  // A refused text must leave the cell at its default value.
  if (!MapSkinTilePos::TryParse(std::string(text), cell) && cell != Runtime::Vector3Int()) std::abort();
  if (!config || !config->Zones) return 0;
  for (const auto& [zoneId, zone] : *config->Zones) {
    std::shared_ptr<MapZoneSkin> variant;
    for (const char* skin : {"", "default", "Winter"}) config->TryGetVariant(zoneId, std::string(skin), variant);
    if (!variant) continue;
    std::vector<std::string> ids;
    variant->CollectTerrainResIds(&ids);
    variant->CollectSurfaceResIds(&ids);
    variant->IsWall();
    // The tile list is optional, and an absent one is walked as empty; its entries may be null.
    for (const auto& tile : variant->TerrainTiles.value_or(std::vector<std::shared_ptr<MapSkinTerrainTile>>())) {
      if (tile) tile->TryGetCell(cell);
    }
  }
  return 0;
}
