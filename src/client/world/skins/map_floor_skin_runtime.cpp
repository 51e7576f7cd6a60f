/*
 * Runs a floor skin change from request to finished paint. An apply stops the running one, then a
 * routine resolves the zones' variants, loads the tiles missing from the cache, builds the tile
 * operations and paints them, either in one go or as a column sweep. The loader counts open
 * requests in a shared batch and reports once none is pending, while the routine polls for that
 * report frame by frame. m_Apply holds the handle of the running routine, and it is cleared before
 * the completion callback is called.
 */
#include "client/world/skins/map_floor_skin_runtime.h"

#include <algorithm>

#include "client/shell/game_main.h"
#include "client/world/map/map_entity.h"
#include "client/world/map/surface_tiles.h"
#include "client/world/skins/map_skin_config.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;

namespace {

constexpr char kNoZones[] = "MapFloorSkinRuntime: no applicable floor zones for skin apply.";
constexpr char kLoadFailed[] = "MapFloorSkinRuntime: floor tile assets failed to load.";

void NotifyComplete(const Callback<void(bool)>& onComplete, bool success) {
  if (onComplete) onComplete(success);
}

// A negative interval becomes 0, which paints all columns at once.
int NormalizeColumnIntervalMs(int ms) { return std::max(ms, 0); }

bool UsesColumnSweep(int ms) { return ms > 0; }

// An id whose tile is not cached is still added, with a null handle, so that both lists keep
// matching positions. The builder then skips its entries.
template <class Tile>
void AppendTables(const std::vector<std::string>& ids, const std::map<std::string, Handle<Tile>>& cache,
                  std::vector<std::string>& idsOut, std::vector<Handle<Tile>>& tilesOut) {
  for (const std::string& id : ids) {
    const auto found = cache.find(id);
    idsOut.push_back(id);
    tilesOut.push_back(found == cache.end() ? nullptr : found->second);
  }
}

}  // namespace

// Loading tiles.

void MapFloorSkinTileLoader::TileLoadBatch::CompleteOne() {
  --Pending;
  TryFinish();
}

// Reports success only if no load failed and the batch was not cancelled. Failures do not end a
// batch early: it still waits for the other answers.
void MapFloorSkinTileLoader::TileLoadBatch::TryFinish() {
  if (Pending > 0) return;
  const bool cancelled = m_IsCancelled && m_IsCancelled();
  if (m_OnFinished) m_OnFinished(!cancelled && !AnyFailed);
}

// Empties the maps but keeps the same Caches object, so the answer to a load still under way can
// fill it again afterwards.
void MapFloorSkinTileLoader::Clear() {
  m_Caches->m_TerrainTileCacheByRes.clear();
  m_Caches->m_SurfaceTileCacheByRes.clear();
}

MapSkinTileTables MapFloorSkinTileLoader::BuildTileTablesForVariant(const std::shared_ptr<MapZoneSkin>& variant) const {
  MapSkinTileTables tables;
  if (!variant) return tables;
  std::vector<std::string> terrainIds;
  std::vector<std::string> surfaceIds;
  variant->CollectTerrainResIds(&terrainIds);
  variant->CollectSurfaceResIds(&surfaceIds);
  AppendTables(terrainIds, m_Caches->m_TerrainTileCacheByRes, tables.TerrainResIds, tables.TerrainTiles);
  AppendTables(surfaceIds, m_Caches->m_SurfaceTileCacheByRes, tables.SurfaceResIds, tables.SurfaceTiles);
  return tables;
}

// The sets merge the needs of all zones, so a resource shared by two zones is requested once.
void MapFloorSkinTileLoader::CollectResIdsIntoSets(
    const std::vector<std::pair<std::string, std::shared_ptr<MapZoneSkin>>>& variants,
    std::set<std::string>& terrainNeed, std::set<std::string>& surfaceNeed) {
  std::vector<std::string> ids;
  for (const auto& [zoneId, variant] : variants) {
    if (!variant) continue;
    variant->CollectTerrainResIds(&ids);
    terrainNeed.insert(ids.begin(), ids.end());
    variant->CollectSurfaceResIds(&ids);
    surfaceNeed.insert(ids.begin(), ids.end());
  }
}

// The member pointer picks the terrain or the surface cache, so both kinds share this code. Only
// loaded tiles enter a cache: an id that failed earlier is tried again by the next batch.
template <class T>
void MapFloorSkinTileLoader::QueueTileLoad(const std::string& resId, const MapSkinConfig::PathByRes& pathByRes,
                                           std::map<std::string, Handle<T>> Caches::* cache,
                                           const std::shared_ptr<TileLoadBatch>& batch,
                                           const IsCancelled& isCancelled) {
  if (((*m_Caches).*cache).contains(resId)) return;
  const auto path = pathByRes ? pathByRes->find(resId) : std::map<std::string, std::string>::const_iterator();
  // The resource component refuses a name outside "Assets/" without answering, which would hold the batch open.
  if (!pathByRes || path == pathByRes->end() || !path->second.starts_with("Assets/") || !GameMain::Resource) {
    batch->AnyFailed = true;
    return;
  }
  // Counted before the request goes out, so that an answer given inside LoadAsset already finds
  // itself in Pending.
  ++batch->Pending;
  ++m_Requests;
  // The answer fills the cache only while the runtime that asked still has it.
  const std::weak_ptr<Caches> caches = m_Caches;
  Framework::LoadAssetCallbacks callbacks;
  callbacks.onSuccess = [batch, caches, cache, resId, isCancelled](const std::string&, const Value& asset, float,
                                                                   const Value&) {
    // A cancelled answer stores nothing but must still reach CompleteOne, or the batch would stay
    // open.
    if (!(isCancelled && isCancelled())) {
      if (const auto tile = asset.AsObject<T>()) {
        if (const auto live = caches.lock()) ((*live).*cache)[resId] = tile;
      } else {
        // An asset of another type than T counts as a failed load.
        batch->AnyFailed = true;
      }
    }
    batch->CompleteOne();
  };
  callbacks.onFailure = [batch](const std::string&, Framework::LoadResourceStatus, const std::string&, const Value&) {
    batch->AnyFailed = true;
    batch->CompleteOne();
  };
  GameMain::Resource->LoadAsset(path->second, callbacks);
}

void MapFloorSkinTileLoader::LoadMissingFloorTiles(const std::shared_ptr<MapSkinConfig>& doc,
                                                   const std::set<std::string>& terrainNeed,
                                                   const std::set<std::string>& surfaceNeed, Finished onFinished,
                                                   IsCancelled isCancelled) {
  if (!doc || (isCancelled && isCancelled())) {
    if (onFinished) onFinished(false);
    return;
  }
  const auto batch = std::make_shared<TileLoadBatch>();
  batch->m_OnFinished = std::move(onFinished);
  batch->m_IsCancelled = isCancelled;
  for (const std::string& id : terrainNeed) {
    QueueTileLoad<TerrainTile>(id, doc->TerrainTileAssetPathByRes, &Caches::m_TerrainTileCacheByRes, batch,
                               isCancelled);
  }
  for (const std::string& id : surfaceNeed) {
    QueueTileLoad<SurfaceTile>(id, doc->SurfaceTileAssetPathByRes, &Caches::m_SurfaceTileCacheByRes, batch,
                               isCancelled);
  }
  // Needed when nothing was queued, because each tile was cached or refused: no answer would come
  // to finish the batch.
  batch->TryFinish();
}

// Applying.

bool MapFloorSkinRuntime::ApplyFloorSkin(std::vector<std::string> zoneIds, std::string skinId, int columnIntervalMs,
                                         Callback<void(bool)> onComplete) {
  // The return value only tells whether an apply was started; how it went is told through
  // onComplete.
  if (!m_Entity || zoneIds.empty() || skinId.empty()) {
    NotifyComplete(onComplete, false);
    return false;
  }
  return ScheduleApply(std::move(zoneIds), std::move(skinId), NormalizeColumnIntervalMs(columnIntervalMs),
                       std::move(onComplete));
}

bool MapFloorSkinRuntime::ScheduleApply(std::vector<std::string> zoneIds, std::string skinId, int columnIntervalMs,
                                        Callback<void(bool)> onComplete) {
  StopActiveApply();
  // The routine holds a shared pointer to this runtime and so keeps it alive across frames.
  // shared_from_this requires the runtime to be owned by a shared_ptr.
  const RoutineHandle started = m_Entity->StartRoutine(CoApplyFloorSkin(
      shared_from_this(), std::move(zoneIds), std::move(skinId), columnIntervalMs, std::move(onComplete)));
  // An apply that ended inside the call may have started the next one from its completion, whose handle this is not.
  if (started) m_Apply = started;
  return true;
}

void MapFloorSkinRuntime::StopActiveApply() {
  if (!m_Apply || !m_Entity) return;
  m_Apply.Stop();
  m_Apply = nullptr;
}

// The apply is stopped first, since it would otherwise build its operations from the emptied
// cache.
void MapFloorSkinRuntime::Reset() {
  StopActiveApply();
  m_TileLoader.Clear();
}

MapSkinHelper& MapFloorSkinRuntime::GetSkinHelper() {
  if (!m_SkinHelper) m_SkinHelper = std::make_unique<MapSkinHelper>(m_Entity);
  return *m_SkinHelper;
}

// Keeps the order of zoneIds and drops zones that have no such variant, a wall variant or no grid
// bounds. The bounds serve only as a test here; their values are not used.
MapFloorSkinRuntime::ZoneVariants MapFloorSkinRuntime::ResolveFloorZoneVariants(
    const std::shared_ptr<MapSkinConfig>& doc, const std::vector<std::string>& zoneIds, const std::string& skinId) {
  ZoneVariants variants;
  if (!doc) return variants;
  for (const std::string& zoneId : zoneIds) {
    std::shared_ptr<MapZoneSkin> variant;
    int x, y, w, h;
    if (zoneId.empty() || !doc->TryGetVariant(zoneId, skinId, variant) || variant->IsWall() ||
        !GetSkinHelper().TryGetZoneGridCellBounds(zoneId, x, y, w, h)) {
      continue;
    }
    variants.emplace_back(zoneId, variant);
  }
  return variants;
}

// Each zone gets an entry in keptCellsByZone, even an empty one. If zone A yields 12 operations
// and zone B none, the result is true and painting still clears B. With no operations at all it is
// false, and the caller leaves the old floor as it is.
bool MapFloorSkinRuntime::TryBuildTileOps(const MapSkinConfig& doc, const ZoneVariants& variants, Ops& tileOps,
                                          KeptCells& keptCellsByZone) {
  tileOps.clear();
  keptCellsByZone.clear();
  for (const auto& [zoneId, variant] : variants) {
    const MapSkinTileTables tables = m_TileLoader.BuildTileTablesForVariant(variant);
    CellSet cells;
    MapFloorSkinOpBuilder::BuildFloorTileOps(GetSkinHelper(), zoneId, *variant, doc, tables, tileOps, &cells);
    keptCellsByZone[zoneId] = std::move(cells);
  }
  return !tileOps.empty();
}

// All zones are cleared before anything is painted, so clearing one cannot erase new tiles of
// another. Only the zone ids of keptCellsByZone matter here.
void MapFloorSkinRuntime::PaintZonesImmediate(MapSkinHelper& helper, const KeptCells& keptCellsByZone,
                                              const Ops& tileOps) {
  for (const auto& [zoneId, cells] : keptCellsByZone) helper.ClearTilesInZone(zoneId);
  MapFloorSkinApplier::ApplyFloorTileOpsBatch(tileOps);
}

Routine MapFloorSkinRuntime::CoApplyFloorSkin(std::shared_ptr<MapFloorSkinRuntime> self,
                                              std::vector<std::string> zoneIds, std::string skinId,
                                              int columnIntervalMs, Callback<void(bool)> onComplete) {
  bool success = false;
  std::exception_ptr error;
  try {
    const auto doc = self->m_Entity ? self->m_Entity->GetSkinDocument() : nullptr;
    const ZoneVariants variants = doc ? self->ResolveFloorZoneVariants(doc, zoneIds, skinId) : ZoneVariants();
    if (doc && variants.empty()) Framework::Log::Warning(kNoZones);
    if (!variants.empty()) {
      // A failed load is logged but does not end the apply: the tiles that are cached get painted.
      co_await CoLoadTileAssets(self, doc, variants);
      co_await Wait::NextFrame();
      Ops ops;
      KeptCells kept;
      if (!self->TryBuildTileOps(*doc, variants, ops, kept)) {
        Framework::Log::Warning("MapFloorSkinRuntime: no floor tiles for skin '{}' (zones={}, columnIntervalMs={}).",
                                skinId, variants.size(), columnIntervalMs);
      } else {
        if (UsesColumnSweep(columnIntervalMs)) {
          // The interval turns from milliseconds into seconds: 40 becomes 0.04.
          co_await CoPaintColumnSweep(self, std::move(ops), std::move(kept),
                                      static_cast<float>(columnIntervalMs) / 1000);
        } else {
          PaintZonesImmediate(self->GetSkinHelper(), kept, ops);
        }
        // The entity is tested again because it may have gone during the frames the paint took.
        if (self->m_Entity) self->m_Entity->InvalidateSurfaceSortingCache();
        success = true;
      }
    }
  } catch (...) {
    // Held back until the handle is cleared and the caller has been told, then thrown again.
    error = std::current_exception();
  }
  // Must come before the callback: a completion may start the next apply, and clearing afterwards
  // would drop that one's handle.
  self->m_Apply = nullptr;
  NotifyComplete(onComplete, success && !error);
  if (error) std::rethrow_exception(error);
}

Routine MapFloorSkinRuntime::CoLoadTileAssets(std::shared_ptr<MapFloorSkinRuntime> self,
                                              std::shared_ptr<MapSkinConfig> doc, ZoneVariants variants) {
  if (variants.empty()) co_return;
  std::set<std::string> terrainNeed;
  std::set<std::string> surfaceNeed;
  MapFloorSkinTileLoader::CollectResIdsIntoSets(variants, terrainNeed, surfaceNeed);
  struct Outcome {
    bool done = false;
    bool succeeded = false;
  };
  // Shared with the callback, which may run after this routine has been stopped and its locals are
  // gone.
  const auto outcome = std::make_shared<Outcome>();
  self->m_TileLoader.LoadMissingFloorTiles(doc, terrainNeed, surfaceNeed, [outcome](bool succeeded) {
    outcome->done = true;
    outcome->succeeded = succeeded;
  });
  while (!outcome->done) co_await Wait::NextFrame();
  if (!outcome->succeeded) Framework::Log::Warning(kLoadFailed);
}

// Sorting brings the operations of a column together, so one index can walk them. With operations
// in columns 3, 3 and 5, the first pass clears and paints column 3, the second does column 5.
// Column 4 has no operation and is not visited; its old tiles stay until the final clearing.
Routine MapFloorSkinRuntime::CoPaintColumnSweep(std::shared_ptr<MapFloorSkinRuntime> self, Ops ops,
                                                KeptCells keptCellsByZone, float columnIntervalSec) {
  std::ranges::sort(
      ops, [](const auto& a, const auto& b) { return std::tie(a.ColumnX, a.SortY) < std::tie(b.ColumnX, b.SortY); });
  const auto terrain = MapFloorSkinApplier::CollectDirtyTerrainTilemaps(ops);
  const auto surface = MapFloorSkinApplier::CollectDirtySurfaceTilemaps(ops);
  co_await Wait::NextFrame();
  for (size_t next = 0; next < ops.size();) {
    const int column = ops[next].ColumnX;
    // The column is cleared in all zones before its new tiles go in; the other way round would
    // erase them.
    for (const auto& [zoneId, cells] : keptCellsByZone) self->GetSkinHelper().ClearTilesInZoneColumn(zoneId, column);
    for (; next < ops.size() && ops[next].ColumnX == column; ++next) {
      MapFloorSkinApplier::ApplyFloorTileOp(ops[next], true);
    }
    // No pause follows the last column: 20 columns at 0.04 seconds wait 19 times, at least 0.76
    // seconds in total.
    if (next < ops.size()) {
      co_await Wait::RealSeconds(columnIntervalSec);
      co_await Wait::EndOfFrame();
    }
  }
  // Removes what the passes did not reach, such as old tiles in columns without operations, and
  // spares the painted cells.
  for (const auto& [zoneId, cells] : keptCellsByZone) self->GetSkinHelper().ClearTilesInZoneExcept(zoneId, &cells);
  MapFloorSkinApplier::RefreshDirtyTilemaps(terrain, surface);
  MapFloorSkinApplier::RefreshSurfaceLayerData(surface);
}

// The strings are the names under which reflection knows these members, so they must stay in step
// with whoever looks them up by name.
REFLECT(MapFloorSkinRuntime, type) {
  using Self = MapFloorSkinRuntime;
  type.Method("ApplyFloorSkin", &Self::ApplyFloorSkin);
  type.Method("StopActiveApply", &Self::StopActiveApply);
  type.Method("Reset", &Self::Reset);
  type.Property("IsApplying", &Self::IsApplying);
}

}  // namespace GamePlay
