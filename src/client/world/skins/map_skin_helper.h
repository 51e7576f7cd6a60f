/*
 * Declares a set of cells that sorts itself on demand, and the helper that manages the background
 * tilemaps for floor skins. A caller gets or creates layers by resource key, paints them, and may
 * gather the painted cells in a CellSet to pass to ClearTilesInZoneExcept, which removes the rest
 * of the zone. The helper remembers the scene objects it has found, so its lookups are not const.
 */
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/handle.h"
#include "runtime/core/maths/vector.h"

namespace Runtime {
// Forward declarations are enough, since this header uses these types only through handles and
// references.
class GameObject;
class Tilemap;
class TilemapRenderer;
}  // namespace Runtime

namespace GamePlay {

class MapEntity;
class MapGridRenderer;

// The cells that a skin paints in a zone: gathered first, then asked after. A cell gathered twice counts once.
class CellSet {
 public:
  void reserve(size_t count) { m_Cells.reserve(count); }
  // Only appends and marks the order as lost, so gathering many cells costs one sort at the first
  // query instead of one per insert.
  void insert(Runtime::Vector3Int cell) {
    m_Cells.push_back(cell);
    m_Sorted = false;
  }
  bool contains(Runtime::Vector3Int cell) const { return std::ranges::binary_search(Sorted(), cell); }
  // Counts distinct cells: three inserts with one repeated give 2.
  size_t size() const { return Sorted().size(); }

 private:
  // Sorting has to come before unique, which drops only neighbouring duplicates, and the binary
  // search in contains needs the order too. A const query may therefore rearrange the vector.
  const std::vector<Runtime::Vector3Int>& Sorted() const {
    if (!std::exchange(m_Sorted, true)) {
      std::ranges::sort(m_Cells);
      m_Cells.erase(std::ranges::unique(m_Cells).begin(), m_Cells.end());
    }
    return m_Cells;
  }

  mutable std::vector<Runtime::Vector3Int> m_Cells;
  // Starts true because an empty vector is already in order.
  mutable bool m_Sorted = true;
};

// Finds, makes, names and sorts the layer tilemaps that floor skins paint: one for each terrain or surface resource,
// shared by all zones, under "Background/Terrain" and "Background/Surface" of the map. It clears zones, columns and
// rectangles of them. One belongs to each floor skin runtime.
class MapSkinHelper {
 public:
  // Both paths are resolved from the transform of the map entity.
  static constexpr std::string_view k_BackgroundTerrainPath = "Background/Terrain";
  static constexpr std::string_view k_BackgroundSurfacePath = "Background/Surface";
  // The prefixes serve to name new layers and to find existing ones; after a change here, layers
  // that carry the old prefix are no longer found.
  static constexpr std::string_view k_TerrainLayerPrefix = "Terrain_";
  static constexpr std::string_view k_SurfaceLayerPrefix = "Layer_";

  // A null entity is tolerated: the roots then come back null and the zone bounds as false.
  explicit MapSkinHelper(Runtime::Handle<MapEntity> entity) : m_Entity(entity) {}

  Runtime::Handle<Runtime::GameObject> SharedTerrainRoot();
  Runtime::Handle<Runtime::GameObject> SharedSurfaceRoot();

  // Null when the map has no root for this kind of layer.
  Runtime::Handle<Runtime::Tilemap> GetOrCreateTerrainTilemap(const std::string& resKey, int orderIndex);
  Runtime::Handle<Runtime::Tilemap> GetOrCreateSurfaceTilemap(const std::string& resKey, int orderIndex);
  // Null for an empty key or a null root. An exact name wins over a looser match.
  static Runtime::Handle<Runtime::GameObject> FindResKeyedTilemapChild(Runtime::Handle<Runtime::GameObject> root,
                                                                       const std::string& resKey,
                                                                       std::string_view prefix);
  Runtime::Handle<Runtime::Tilemap> CreateTerrainResTilemap(Runtime::Handle<Runtime::GameObject> parent,
                                                            const std::string& resKey, int orderIndex);
  Runtime::Handle<Runtime::Tilemap> CreateSurfaceResTilemap(Runtime::Handle<Runtime::GameObject> parent,
                                                            const std::string& resKey, int orderIndex);
  void ConfigureSurfaceLayer(Runtime::Handle<Runtime::GameObject> layer, const std::string& resKey,
                             int surfaceStackIndex);

  void ApplyTerrainRendererSort(Runtime::TilemapRenderer& renderer, int orderIndex);
  void ApplySurfaceRendererSort(Runtime::TilemapRenderer& renderer, const std::string& resKey, int surfaceStackIndex);
  // Lets the order declared for the key's material override the stack index.
  static int GetSurfaceSortingOrder(const std::string& resKey, int surfaceStackIndex);
  Runtime::Handle<Runtime::TilemapRenderer> SampleBackgroundTerrainRenderer();
  Runtime::Handle<Runtime::TilemapRenderer> SampleBackgroundSurfaceRenderer();

  static std::string BuildTerrainLayerName(const std::string& resKey);
  static std::string BuildSurfaceLayerName(const std::string& resKey);
  // "_empty" for no id; every "\" and "/" becomes "_", so that an id never reads as a path.
  static std::string SanitizeHierarchySegment(const std::string& raw);
  static bool LayerSuffixMatchesResKey(std::string_view suffix, std::string_view resKey, std::string_view sanitized);

  // False also for a grid without area, in which case the outputs hold what the grid reports.
  bool TryGetZoneGridCellBounds(const std::string& zoneId, int& offsetX, int& offsetY, int& width, int& height);
  bool ClearTilesInZone(const std::string& zoneId);
  void ClearTilesInZoneColumn(const std::string& zoneId, int columnX);
  void ClearTilesInZoneExcept(const std::string& zoneId, const CellSet* keptCells);
  void ClearTilesInRect(int ox, int oy, int w, int h);
  // Works on one root; the overload above calls it for both. A null root or a size of zero or less
  // clears nothing.
  static void ClearTilesInRect(Runtime::Handle<Runtime::GameObject> layerRoot, int ox, int oy, int w, int h);
  static void ClearTilesInRectExcept(Runtime::Handle<Runtime::GameObject> layerRoot, int ox, int oy, int w, int h,
                                     const CellSet* keptCells);

 private:
  // `stored` is one of the two root members below and is filled on first use.
  Runtime::Handle<Runtime::GameObject> RootAt(Runtime::Handle<Runtime::GameObject>& stored, std::string_view path);
  static Runtime::Handle<Runtime::TilemapRenderer> Sample(Runtime::Handle<Runtime::TilemapRenderer>& stored,
                                                          const Runtime::Handle<Runtime::GameObject>& root);
  Runtime::Handle<Runtime::Tilemap> CreateLayer(Runtime::Handle<Runtime::GameObject> parent, const std::string& name);

  Runtime::Handle<MapEntity> m_Entity;
  Runtime::Handle<Runtime::GameObject> m_SharedTerrainRoot;
  Runtime::Handle<Runtime::GameObject> m_SharedSurfaceRoot;
  // Renderers whose settings new layers copy, one for each root; a layer made here can become the
  // sample itself.
  Runtime::Handle<Runtime::TilemapRenderer> m_SampleTerrainRenderer;
  Runtime::Handle<Runtime::TilemapRenderer> m_SampleSurfaceRenderer;
  // Each entry is checked against the zone's current object before use and erased when the zone or
  // its renderer is missing.
  std::map<std::string, Runtime::Handle<MapGridRenderer>> m_ZoneGridRendererByZoneId;
};

}  // namespace GamePlay
