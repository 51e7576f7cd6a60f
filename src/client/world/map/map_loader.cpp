/*
 * Loads maps asynchronously and reports each result through a callback. MapLoader waits for four
 * answers that may come in any order: the show event of the entity, two texts of the map and the
 * shared resource list. Each arrival sets its flag and calls CheckCompletion, and the last one
 * finishes the load. Answers to a replaced load are told apart by entity id for events and by the
 * m_Load number for texts. MapManager uses the same helpers but finishes on the show event alone.
 * The tables at the end expose both classes by name.
 */
#include "client/world/map/map_loader.h"

#include "client/shell/default_id_issuer.h"
#include "client/shell/game_main.h"
#include "client/world/map/map_entity.h"
#include "framework/base/log.h"
#include "framework/entities/entity_component.h"
#include "framework/events/event_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
using namespace Framework;

namespace {

// Gives an empty string for an asset of another kind as well as for an empty text, so callers that
// must tell these apart ask IsText first.
std::string TextOf(const Value& asset) {
  const auto text = asset.AsObject<TextAsset>();
  return text ? std::string(text->Text()) : std::string();
}

bool IsText(const Value& asset) { return bool(asset.AsObject<TextAsset>()); }

// Loads a text asset and hands over its text, or nothing when it failed or is no text, while its owner lives.
template <class Owner>
void LoadTextAsset(const std::shared_ptr<Owner>& owner, const std::string& name, int load,
                   void (*deliver)(Owner&, int load, const std::string& name, const std::optional<std::string>& text)) {
  // Without a resource component the answer comes before this function returns, so a caller must
  // have its load number and callback in place before calling.
  if (!GameMain::Resource) return deliver(*owner, load, name, std::nullopt);
  LoadAssetCallbacks callbacks;
  // The lambda keeps only a weak reference, so a pending load does not itself prolong the owner's
  // life through the capture.
  callbacks.onSuccess = {owner, [owner = std::weak_ptr(owner), load, deliver](
                                    const std::string& asset, const Value& loaded, float, const Value&) {
                           // The text is copied into a string of its own before the asset is
                           // unloaded below. An asset that loaded but is no text becomes nullopt
                           // and is then handled like a failed load.
                           const auto text = IsText(loaded) ? std::optional(TextOf(loaded)) : std::nullopt;
                           // Only the text is kept.
                           if (GameMain::Resource) GameMain::Resource->UnloadAsset(loaded);
                           deliver(*owner.lock(), load, asset, text);
                         }};
  callbacks.onFailure = {owner, [owner = std::weak_ptr(owner), load, deliver](
                                    const std::string& asset, LoadResourceStatus, const std::string&, const Value&) {
                           deliver(*owner.lock(), load, asset, std::nullopt);
                         }};
  GameMain::Resource->LoadAsset(name, callbacks);
}

// A loader that was reset without a restart of the framework finds its handlers still there.
template <class Loader>
void SubscribeOnce(const std::shared_ptr<Loader>& loader, void (Loader::*success)(const ShowEntitySuccessEventArgs&),
                   void (Loader::*failure)(const ShowEntityFailureEventArgs&)) {
  if (!GameMain::Event) return;
  // Success and failure are checked separately, so when only one handler is missing only that one
  // is added and neither is called twice for an event.
  if (!GameMain::Event->Check(loader, success)) GameMain::Event->Subscribe(loader, success);
  if (!GameMain::Event->Check(loader, failure)) GameMain::Event->Subscribe(loader, failure);
}

// One that is neither shown nor loading is gone already.
void HideMapEntity(int entityId) {
  // -1 is the id the loaders hold while they have no map.
  if (entityId == -1 || !GameMain::Entity) return;
  // An entity still loading counts too, because a map can be unloaded before its template has
  // appeared.
  if (GameMain::Entity->HasEntity(entityId) || GameMain::Entity->IsLoadingEntity(entityId)) {
    GameMain::Entity->HideEntity(entityId);
  }
}

}  // namespace

// Map 7 gives Assets/Main/Map/Maps/7/map_7.prefab; the id names both the folder and the file.
std::string MapLoader::TemplateAsset(int mapId) {
  return fmt::format("Assets/Main/Map/Maps/{0}/map_{0}.prefab", mapId);
}

std::string MapLoader::InfoAsset(int mapId) { return fmt::format("Assets/Main/Map/Maps/{0}/map_{0}.bytes", mapId); }

// The file name starts with the id here, without the "map_" of the other two: map 7 gives
// Maps/7/7_skin.json.
std::string MapLoader::SkinAsset(int mapId) { return fmt::format("Assets/Main/Map/Maps/{0}/{0}_skin.json", mapId); }

void MapLoader::LoadMap(int mapId, MapLoadCallback callback) {
  // Has to come before ShowEntity, so that the handlers are in place when the show event is
  // raised. It runs again only after OnRestart.
  if (!m_IsInitialized) {
    SubscribeOnce(Instance(), &MapLoader::OnShowSuccess, &MapLoader::OnShowFailure);
    // The list serves all maps, so later loads skip it once an answer has arrived.
    if (!m_ResourceListLoaded) LoadResourceList();
    m_IsInitialized = true;
  }
  ResetMapState();
  const int load = ++m_Load;
  const int entityId = Engine::DefaultIdIssuer::GetNewId();
  // Callback and id are stored before ShowEntity, so an event raised during that call already
  // finds its match. A callback still waiting from an earlier load is replaced here without being
  // called.
  m_Callback = std::move(callback);
  m_EntityId = entityId;
  if (GameMain::Entity)
    GameMain::Entity->ShowEntity<MapEntity>(entityId, TemplateAsset(mapId), std::string(DefaultGroup));

  LoadTextAsset<MapLoader>(
      Instance(), InfoAsset(mapId), load,
      [](MapLoader& self, int from, const std::string& name, const std::optional<std::string>& text) {
        // If load 3 was replaced by load 4, a late text carries 3, differs from m_Load and is
        // ignored.
        if (from != self.m_Load) return;
        if (!text) Log::Error("Load Map Config Failed: {}", name);
        self.m_MapInfo = text;
        // Set on failure as well: a map without its information text still completes, with a null
        // text and a logged error.
        self.m_MapConfigLoaded = true;
        self.CheckCompletion();
      });
  LoadTextAsset<MapLoader>(Instance(), SkinAsset(mapId), load,
                           [](MapLoader& self, int from, const std::string&, const std::optional<std::string>& text) {
                             if (from != self.m_Load) return;
                             // A missing skin document is not logged and does not hold up the map.
                             self.m_MapSkinJson = text.value_or("");
                             self.m_MapSkinLoaded = true;
                             self.CheckCompletion();
                           });
}

void MapLoader::LoadResourceList() {
  // The load number is a plain 0 that the handler ignores, because the list stays valid whichever
  // map is being loaded.
  LoadTextAsset<MapLoader>(Instance(), std::string(ResourceList), 0,
                           [](MapLoader& self, int, const std::string&, const std::optional<std::string>& text) {
                             if (text) {
                               self.m_ResourceInfo = text;
                             } else {
                               Log::Error("Load ResourceList Failed: {}", ResourceList);
                             }
                             // Also set after a failure, so a missing list can't block maps; it is
                             // not requested again until OnRestart.
                             self.m_ResourceListLoaded = true;
                             self.CheckCompletion();
                           });
}

// Clears what belongs to one map. The resource list, the entity id and the callback stay, and the
// entity itself is not hidden, only its handle dropped.
void MapLoader::ResetMapState() {
  m_MapEntityLoaded = m_MapConfigLoaded = m_MapSkinLoaded = m_Finalized = false;
  m_MapEntity = nullptr;
  m_MapInfo.reset();
  m_MapSkinJson.reset();
}

void MapLoader::UnloadMap() {
  if (m_EntityId != -1) UnloadMap(m_EntityId);
  m_EntityId = -1;
  // Moving the number on makes texts still under way fail the check in their handlers, so they
  // can't fill the state cleared below.
  ++m_Load;
  ResetMapState();
}

// Hides the entity only; the loader's own state stays as it is, even when the id is that of the
// current map.
void MapLoader::UnloadMap(int entityId) { HideMapEntity(entityId); }

bool MapLoader::IsMapFullyLoaded() const {
  // m_Finalized alone is not enough, since a failed show sets it too; m_MapEntityLoaded is still
  // false in that case.
  return m_Finalized && m_MapEntityLoaded && m_MapConfigLoaded && m_MapSkinLoaded && m_ResourceListLoaded;
}

void MapLoader::OnRestart() {
  m_IsInitialized = false;
  ++m_Load;
  ResetMapState();
  m_ResourceListLoaded = false;
}

void MapLoader::OnShowSuccess(const ShowEntitySuccessEventArgs& event) {
  // Show events arrive for other entities as well, so the id picks out the one this loader asked
  // for.
  if (event.entityId != m_EntityId) return;
  m_MapEntity = event.entity ? event.entity->Logic().As<MapEntity>() : nullptr;
  m_MapEntityLoaded = true;
  CheckCompletion();
}

void MapLoader::OnShowFailure(const ShowEntityFailureEventArgs& event) {
  if (event.entityId != m_EntityId) return;
  // Reports the failure at once instead of waiting for the texts, which are of no use without an
  // entity.
  Complete(nullptr);
}

void MapLoader::CheckCompletion() {
  if (!m_MapEntityLoaded || !m_MapConfigLoaded || !m_MapSkinLoaded || !m_ResourceListLoaded || m_Finalized) return;
  if (!m_MapEntity) return Complete(nullptr);
  // Both texts are handed over before Complete, so the callback receives an entity that already
  // has them.
  m_MapEntity->SetMapInfo(m_MapInfo);
  m_MapEntity->SetSkinDocumentJson(m_MapSkinJson.value_or(""));
  Complete(m_MapEntity);
}

void MapLoader::Complete(Handle<MapEntity> entity) {
  if (m_Finalized) return;
  // Set before the callback runs: if the callback starts another load, that load resets the flag,
  // and setting it afterwards would mark the new load as finished.
  m_Finalized = true;
  // Taken out first: the callback may load again.
  if (const auto callback = std::exchange(m_Callback, {})) callback(entity);
}

void MapManager::LoadMap(const std::string& mapId, MapLoadCallback callback) {
  if (!m_IsInitialized) {
    SubscribeOnce(Instance(), &MapManager::OnShowSuccess, &MapManager::OnShowFailure);
    m_IsInitialized = true;
  }
  const int entityId = Engine::DefaultIdIssuer::GetNewId();
  // The path is extended by plain appending: "Maps/a" loads "Maps/a.prefab" here and
  // "Maps/a.bytes" below.
  if (GameMain::Entity) GameMain::Entity->ShowEntity<MapEntity>(entityId, mapId + ".prefab", std::string(DefaultGroup));
  m_Callback = std::move(callback);
  m_EntityId = entityId;
  const int load = ++m_Load;
  LoadTextAsset<MapManager>(
      Instance(), mapId + ".bytes", load,
      [](MapManager& self, int from, const std::string& name, const std::optional<std::string>& text) {
        if (from != self.m_Load) return;
        if (!text) Log::Error("Load Map Config Failed: {}", name);
        // Only stored; nothing waits for this text, so it may arrive before or after the callback
        // has run.
        self.m_MapInfo = text;
      });
}

void MapManager::UnloadMap() {
  if (m_EntityId != -1) UnloadMap(m_EntityId);
  m_EntityId = -1;
  m_MapEntity = nullptr;
}

void MapManager::UnloadMap(int entityId) { HideMapEntity(entityId); }

void MapManager::OnShowSuccess(const ShowEntitySuccessEventArgs& event) {
  if (event.entityId != m_EntityId) return;
  m_MapEntity = event.entity ? event.entity->Logic().As<MapEntity>() : nullptr;
  // Completes without waiting for the information text, so a callback can't count on MapInfo()
  // being that of the new map.
  Complete(m_MapEntity);
}

void MapManager::OnShowFailure(const ShowEntityFailureEventArgs& event) {
  if (event.entityId == m_EntityId) Complete(nullptr);
}

void MapManager::Complete(Handle<MapEntity> entity) {
  // Emptying the member before the call lets the callback load again, and makes a second Complete
  // do nothing, which is why no finished flag is needed here.
  if (const auto callback = std::exchange(m_Callback, {})) callback(entity);
}

// Names given as strings are what reflection users look up, so renaming a C++ method does not
// rename it for them.
REFLECT(MapLoader, type) {
  using Self = MapLoader;
  type.StaticProperty("Instance", &Self::Instance);
  type.Constant("DefaultGroup", std::string(Self::DefaultGroup));
  type.Constant("ResourceList", std::string(Self::ResourceList));
  type.Method("LoadMap", &Self::LoadMap);
  // The two UnloadMap overloads share a name, so Overloaded has to pick one by its parameter
  // types; a bare member pointer would be ambiguous.
  type.Method("UnloadMap", Overloaded<>(&Self::UnloadMap));
  type.Method("UnloadMap", Overloaded<int>(&Self::UnloadMap));
  type.Method("GetCurrentMapEntity", &Self::GetCurrentMapEntity);
  type.Method("GetCurrentMapInfo", &Self::GetCurrentMapInfo);
  type.Method("IsMapFullyLoaded", &Self::IsMapFullyLoaded);
  type.Property("ResourceInfo", &Self::ResourceInfo);
  type.Method("OnRestart", &Self::OnRestart);
}

REFLECT(MapManager, type) {
  using Self = MapManager;
  type.StaticProperty("Instance", &Self::Instance);
  type.Constant("DefaultGroup", std::string(Self::DefaultGroup));
  type.Method("LoadMap", &Self::LoadMap);
  type.Method("UnloadMap", Overloaded<>(&Self::UnloadMap));
  type.Method("UnloadMap", Overloaded<int>(&Self::UnloadMap));
  type.Method("OnRestart", &Self::OnRestart);
}

}  // namespace GamePlay
