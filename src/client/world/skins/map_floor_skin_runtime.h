#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/world/skins/map_floor_skin_ops.h"
#include "client/world/skins/map_skin_config.h"
#include "runtime/core/callback.h"
#include "runtime/scene/routine.h"

namespace GamePlay {

class MapEntity;

// Loads the tile assets of resource ids and keeps them for the life of the runtime. Loads are never given back: the
// caches only forget their references.
class MapFloorSkinTileLoader {
 public:
  using Finished = Runtime::Callback<void(bool)>;
  using IsCancelled = std::function<bool()>;

  // The state of one batch of loads. It is shared with the answers, which may come after the apply has stopped.
  struct TileLoadBatch {
    int Pending = 0;
    bool AnyFailed = false;
    Finished m_OnFinished;
    IsCancelled m_IsCancelled;

    void CompleteOne();
    void TryFinish();
  };

  struct Caches {
    std::map<std::string, Runtime::Handle<TerrainTile>> m_TerrainTileCacheByRes;
    std::map<std::string, Runtime::Handle<SurfaceTile>> m_SurfaceTileCacheByRes;
  };

  void Clear();
  MapSkinTileTables BuildTileTablesForVariant(const std::shared_ptr<MapZoneSkin>& variant) const;
  static void CollectResIdsIntoSets(const std::vector<std::pair<std::string, std::shared_ptr<MapZoneSkin>>>& variants,
                                    std::set<std::string>& terrainNeed, std::set<std::string>& surfaceNeed);
  void LoadMissingFloorTiles(const std::shared_ptr<MapSkinConfig>& doc, const std::set<std::string>& terrainNeed,
                             const std::set<std::string>& surfaceNeed, Finished onFinished,
                             IsCancelled isCancelled = {});
  const Caches& Cached() const { return *m_Caches; }
  // Loads asked of the resource component so far.
  int RequestCount() const { return m_Requests; }

 private:
  template <class T>
  void QueueTileLoad(const std::string& resId, const MapSkinConfig::PathByRes& pathByRes,
                     std::map<std::string, Runtime::Handle<T>> Caches::* cache,
                     const std::shared_ptr<TileLoadBatch>& batch, const IsCancelled& isCancelled);

  std::shared_ptr<Caches> m_Caches = std::make_shared<Caches>();
  int m_Requests = 0;
};

// Repaints the floors of zones with a variant of the skin document: at once, or column by column from left to right
// with a pause of real time between columns. At most one apply runs; a newer one stops it.
class MapFloorSkinRuntime final : public std::enable_shared_from_this<MapFloorSkinRuntime> {
 public:
  using ZoneVariants = std::vector<std::pair<std::string, std::shared_ptr<MapZoneSkin>>>;
  using Ops = std::vector<MapFloorSkinOpBuilder::FloorTileOp>;
  using KeptCells = std::map<std::string, CellSet>;

  explicit MapFloorSkinRuntime(Runtime::Handle<MapEntity> entity) : m_Entity(entity) {}

  bool ApplyFloorSkin(std::vector<std::string> zoneIds, std::string skinId, int columnIntervalMs,
                      Runtime::Callback<void(bool)> onComplete);
  bool ScheduleApply(std::vector<std::string> zoneIds, std::string skinId, int columnIntervalMs,
                     Runtime::Callback<void(bool)> onComplete);
  void StopActiveApply();
  void Reset();
  MapSkinHelper& GetSkinHelper();
  bool IsApplying() const { return bool(m_Apply); }
  const MapFloorSkinTileLoader& TileLoader() const { return m_TileLoader; }

  ZoneVariants ResolveFloorZoneVariants(const std::shared_ptr<MapSkinConfig>& doc,
                                        const std::vector<std::string>& zoneIds, const std::string& skinId);
  bool TryBuildTileOps(const MapSkinConfig& doc, const ZoneVariants& variants, Ops& tileOps,
                       KeptCells& keptCellsByZone);
  static void PaintZonesImmediate(MapSkinHelper& helper, const KeptCells& keptCellsByZone, const Ops& tileOps);

 private:
  static Runtime::Routine CoApplyFloorSkin(std::shared_ptr<MapFloorSkinRuntime> self, std::vector<std::string> zoneIds,
                                           std::string skinId, int columnIntervalMs,
                                           Runtime::Callback<void(bool)> onComplete);
  static Runtime::Routine CoLoadTileAssets(std::shared_ptr<MapFloorSkinRuntime> self,
                                           std::shared_ptr<MapSkinConfig> doc, ZoneVariants variants);
  static Runtime::Routine CoPaintColumnSweep(std::shared_ptr<MapFloorSkinRuntime> self, Ops ops,
                                             KeptCells keptCellsByZone, float columnIntervalSec);

  Runtime::Handle<MapEntity> m_Entity;
  std::unique_ptr<MapSkinHelper> m_SkinHelper;
  MapFloorSkinTileLoader m_TileLoader;
  Runtime::RoutineHandle m_Apply;
};

// The skin runtime of one map entity.
class MapSkinRuntime {
 public:
  explicit MapSkinRuntime(Runtime::Handle<MapEntity> entity) : m_Floor(std::make_shared<MapFloorSkinRuntime>(entity)) {}

  MapFloorSkinRuntime& Floor() const { return *m_Floor; }
  const std::shared_ptr<MapFloorSkinRuntime>& FloorRuntime() const { return m_Floor; }
  void Reset() const { m_Floor->Reset(); }

 private:
  std::shared_ptr<MapFloorSkinRuntime> m_Floor;
};

}  // namespace GamePlay
