#pragma once

#include <optional>
#include <string>

#include "client/foundation/singleton.h"
#include "runtime/core/callback.h"

namespace Framework {
struct ShowEntityFailureEventArgs;
struct ShowEntitySuccessEventArgs;
}  // namespace Framework

namespace GamePlay {

class MapEntity;

using MapLoadCallback = Runtime::Callback<void(Runtime::Handle<MapEntity>)>;

// Brings one map on screen: shows its template as a map entity in the group "Map", loads its information text and
// skin document beside it, and once a resource list that all maps share. When all four are in it hands the texts to
// the entity and calls back with it, or with null when the entity could not be shown (docs/formats/maps.md).
class MapLoader final : public Engine::Singleton<MapLoader> {
 public:
  static constexpr std::string_view DefaultGroup = "Map";
  static constexpr std::string_view ResourceList = "Assets/Main/Map/Common/ResourceList.json";

  static std::string TemplateAsset(int mapId);
  static std::string InfoAsset(int mapId);
  static std::string SkinAsset(int mapId);

  // Answers of an earlier load that come after this one are dropped.
  void LoadMap(int mapId, MapLoadCallback callback);
  void UnloadMap();
  void UnloadMap(int entityId);
  Runtime::Handle<MapEntity> GetCurrentMapEntity() const { return m_MapEntity; }
  const std::optional<std::string>& GetCurrentMapInfo() const { return m_MapInfo; }
  bool IsMapFullyLoaded() const;
  const std::optional<std::string>& ResourceInfo() const { return m_ResourceInfo; }
  int EntityId() const { return m_EntityId; }
  // Before the framework restarts: its events are subscribed again and the resource list loaded again.
  void OnRestart();

 private:
  friend Singleton;
  MapLoader() = default;

  void ResetMapState();
  void LoadResourceList();
  void LoadText(const std::string& assetName, std::optional<std::string> MapLoader::* slot, bool MapLoader::* arrived,
                bool logFailure);
  void OnShowSuccess(const Framework::ShowEntitySuccessEventArgs& event);
  void OnShowFailure(const Framework::ShowEntityFailureEventArgs& event);
  void CheckCompletion();
  void Complete(Runtime::Handle<MapEntity> entity);

  bool m_IsInitialized = false;
  int m_EntityId = -1;
  MapLoadCallback m_Callback;
  Runtime::Handle<MapEntity> m_MapEntity;
  std::optional<std::string> m_MapInfo;
  std::optional<std::string> m_MapSkinJson;
  std::optional<std::string> m_ResourceInfo;
  bool m_MapEntityLoaded = false;
  bool m_MapConfigLoaded = false;
  bool m_MapSkinLoaded = false;
  bool m_ResourceListLoaded = false;
  bool m_Finalized = false;
  // Tells the texts of this load from those of one it replaced.
  int m_Load = 0;
};

// The older loader: a template and an information text by asset path, without skins or the resource list.
class MapManager final : public Engine::Singleton<MapManager> {
 public:
  static constexpr std::string_view DefaultGroup = "Map";

  // `mapId` is an asset path without its ending.
  void LoadMap(const std::string& mapId, MapLoadCallback callback);
  void UnloadMap();
  void UnloadMap(int entityId);
  void OnRestart() { m_IsInitialized = false; }
  const std::optional<std::string>& MapInfo() const { return m_MapInfo; }

 private:
  friend Singleton;
  MapManager() = default;

  void OnShowSuccess(const Framework::ShowEntitySuccessEventArgs& event);
  void OnShowFailure(const Framework::ShowEntityFailureEventArgs& event);
  void Complete(Runtime::Handle<MapEntity> entity);

  bool m_IsInitialized = false;
  int m_EntityId = -1;
  MapLoadCallback m_Callback;
  Runtime::Handle<MapEntity> m_MapEntity;
  std::optional<std::string> m_MapInfo;
  int m_Load = 0;
};

}  // namespace GamePlay
