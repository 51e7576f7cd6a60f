/*
 * Declares the logic of a shown home map, with its camera control, zone lookup and skin access in
 * one object. The touch handlers and the update step are separate calls, so the drag, inertia and
 * zoom state they need sits in members. Both loaders obtain the entity from the show event;
 * MapLoader then passes in the information text and the skin document, so neither is present right
 * after showing. Lookup results and the parsed skin document have cache members, several of them
 * paired with a flag that tells "not looked up yet" from "nothing there".
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/entities/entity.h"
#include "runtime/core/maths/shapes.h"

namespace Runtime {
class Camera;
class Tilemap;
class TilemapRenderer;
}  // namespace Runtime

namespace Engine {
class TouchEventArgs;
}

namespace GamePlay {

// Forward declarations are enough here, because the class only holds these through shared pointers
// and handles or returns them by reference. A source file that uses their members has to include
// the skin headers itself.
class MapFloorSkinRuntime;
class MapGridRenderer;
class MapSkinConfig;
class MapSkinRuntime;
class MapZoneSkin;

// The values are written out, so a stored number keeps its meaning when enumerators are reordered.
enum class TerrainType { None = 0, Sand3D = 1, Stone3D = 2, Cloud3D = 3 };

// Marks a terrain object of a map template. Nothing reads it.
class MapTerrain final : public Runtime::Behaviour {
 public:
  std::string Layer;
  TerrainType Type = TerrainType::None;

 private:
  REFLECTED(MapTerrain);
};

// The home map while it is shown: its tilemaps and named zones, the main camera's pan, fling and pinch within the
// bounds, the tap on the bare map that goes to the scripts, and the skin document that the floor skins paint from.
// The template's root carries it and a tilemap, with the zones under "Zones" and the surface layers under
// "Background/Surface" (docs/formats/maps.md). The camera belongs to the camera registry and is only borrowed.
class MapEntity final : public Framework::EntityLogic {
 public:
  // Absent when the map has no information text.
  const std::optional<std::string>& MapInfo() const { return m_MapInfo; }
  // Replaces the whole text; passing nullopt clears it, which is what MapLoader does when the
  // information text failed to load.
  void SetMapInfo(std::optional<std::string> mapInfo) { m_MapInfo = std::move(mapInfo); }
  const std::string& SkinRawData() const { return m_SkinRawData; }
  void SetSkinDocumentJson(std::optional<std::string> json);
  static bool IsWallSkinVariant(const std::shared_ptr<MapZoneSkin>& variant);
  std::shared_ptr<MapZoneSkin> GetZoneSkin(const std::string& zoneId, const std::string& skinId);
  int EntityId() const;
  void Unload();

  Runtime::Handle<Runtime::GameObject> GetZone(const std::string& zoneId);
  Runtime::Handle<Runtime::Tilemap> TryGetZoneTilemap(const std::string& zoneId);
  // Forwards to TryGetZoneTilemap, so both names give the same answer, also for a zone that is not
  // found.
  Runtime::Handle<Runtime::Tilemap> GetTilemap(const std::string& zoneId) { return TryGetZoneTilemap(zoneId); }
  Runtime::Handle<Runtime::Tilemap> MapTilemap() const { return m_TileMap; }
  Runtime::Vector3 GetPosition(const std::string& zoneId, int gridX, int gridY);
  Runtime::Vector3 GetPosition(int gridX, int gridY) const;
  Runtime::Vector2Int GetGridPosition(const std::string& zoneId, float worldX, float worldY);
  void SetZoneArea(const std::string& zoneId, int x, int y, int width, int height, int sortingOrder, bool show);
  void ShowZoneGrid(const std::string& zoneId, bool show);
  void SetGridSortingOrder(const std::string& zoneId, int sortingOrder);

  Runtime::Vector3Int ScreenToCell(float x, float y) const;
  Runtime::Vector3 ScreenToWorld(float x, float y) const;
  Runtime::Vector3 WorldToScreen(float x, float y, float z) const;
  Runtime::Vector3 CellToScreen(float x, float y) const;
  Runtime::Vector3Int WorldToCell(float x, float y) const;
  Runtime::Vector3 CellToWorld(int x, int y) const;
  Runtime::Vector3 CellToWorldCenter(float x, float y) const;
  static int GetGridStep();
  int GetMaxSurfaceSortingOrder();

  void StopInertia();
  void SetBounds(Runtime::Rect bounds);
  // Out-of-range input is clamped, not rejected: 1.5 is stored as 1 and -0.2 as 0.
  void SetDragSensitivity(float sensitivity) { m_DragSensitivity = std::clamp(sensitivity, 0.0f, 1.0f); }
  void SetInertiaSettings(bool enable, float decay, float friction);
  void SetZoomSettings(float smoothTime, bool zoomToTouchPoint, float speedMultiplier);
  void SetZoom(float minZoom, float maxZoom, float initialZoom);
  float GetZoomPercentage() const;
  void MoveTo(Runtime::Vector3 targetPosition);
  void SmoothMoveTo(Runtime::Vector3 targetPosition, float duration);
  void ResetCamera();

  // For the skins.
  std::shared_ptr<MapSkinConfig> GetSkinDocument();
  Runtime::Handle<Runtime::GameObject> GetSurfaceRoot();
  // Belongs after a change to the sorting orders under the surface root, since
  // GetMaxSurfaceSortingOrder has a cached maximum behind it.
  void InvalidateSurfaceSortingCache();
  const std::shared_ptr<MapSkinRuntime>& GetSkinRuntime();
  // Returns a reference, so unlike GetSkinRuntime it has no way to report a missing runtime.
  MapFloorSkinRuntime& FloorSkin();
  bool ApplyFloorSkin(std::vector<std::string> zoneIds, std::string skinId, int columnIntervalMs,
                      Runtime::Callback<void(bool)> onComplete);

  // Read by tests and scripts.
  Runtime::Handle<Runtime::Camera> MainCamera() const { return m_MainCamera; }
  Runtime::Rect MapBounds() const { return m_MapBounds; }
  float MinZoom() const { return m_MinZoom; }
  float MaxZoom() const { return m_MaxZoom; }
  float DragSensitivity() const { return m_DragSensitivity; }
  float ZoomSmoothTime() const { return m_ZoomSmoothTime; }
  float InertiaFriction() const { return m_InertiaFriction; }
  bool IsInertiaActive() const { return m_IsInertiaActive; }
  // Returns the stored vector whether or not inertia is running, so check IsInertiaActive() before
  // taking it for actual movement.
  Runtime::Vector3 InertiaVelocity() const { return m_InertiaVelocity; }

  void OnDraggingBegan(const Runtime::Value& sender, Engine::TouchEventArgs& arguments);
  void OnDragging(const Runtime::Value& sender, Engine::TouchEventArgs& arguments);
  void OnDraggingEnded(const Runtime::Value& sender, Engine::TouchEventArgs& arguments);
  void OnTapped(const Runtime::Value& sender, Engine::TouchEventArgs& arguments);
  void OnZoom(float zoom, float rate);

 private:
  REFLECTED(MapEntity);

  // The life cycle overrides are private: the framework still reaches them through the virtual
  // functions of the base class, while code holding a MapEntity can't call them out of turn.
  void OnInit(const Runtime::Value& userData) override;
  void OnShow(const Runtime::Value& userData) override;
  void OnHide(bool isShutdown, const Runtime::Value& userData) override;
  void OnRecycle() override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

  void BindCamera();
  void Subscribe(bool subscribe);
  void RefreshScreenCache();
  void StartInertia(Runtime::Vector3 velocity);
  void StepInertia(float deltaTime);
  void StepSmoothZoom(float deltaTime);
  void ClampCamera();
  Runtime::Vector3 CameraPosition() const;
  void SetCameraPosition(Runtime::Vector3 position);
  Runtime::Handle<MapGridRenderer> ZoneGrid(const std::string& zoneId);
  Runtime::Routine MoveSmoothly(Runtime::Vector3 target, float duration);
  float Now() const;

  // Read as x, y, width and height, the default reaches from -250 to 250 across and from 0 to 250
  // upwards, so it is centred on the origin only horizontally.
  Runtime::Rect m_MapBounds{-250, 0, 500, 250};
  float m_MinZoom = 6;
  float m_MaxZoom = 15;
  float m_DragSensitivity = 1;
  bool m_SmoothMovement = true;
  bool m_EnableInertia = true;
  float m_MinInertiaVelocity = 0.1f;
  float m_MaxInertiaVelocity = 50;
  float m_InertiaFriction = 0.98f;
  float m_ZoomSmoothTime = 0.01f;
  bool m_ZoomToTouchPoint = false;

  Runtime::Handle<Runtime::Camera> m_MainCamera;
  bool m_IsDragging = false;
  // Kept between calls, because the start, the moves and the end of a drag arrive as separate
  // events.
  Runtime::Vector3 m_LastTouchPosition;
  float m_LastDragTime = 0;
  Runtime::Vector3 m_LastDragVelocity;
  bool m_IsInertiaActive = false;
  Runtime::Vector3 m_InertiaVelocity;
  float m_CachedScreenWidth = 0;
  float m_CachedScreenHeight = 0;
  // Starts at 1 while width and height start at 0, so a use before the first refresh neither
  // divides by zero nor shrinks a size to nothing.
  float m_CachedAspectRatio = 1;
  // The initial 0 lies below the default minimum zoom of 6, so it is no usable zoom until a target
  // has been set.
  float m_TargetZoomSize = 0;
  float m_ZoomVelocity = 0;

  Runtime::Handle<Runtime::Tilemap> m_TileMap;
  Runtime::Handle<Runtime::GameObject> m_Zones;
  // The transparent comparator std::less<> lets a lookup take a string view or a literal without
  // building a std::string first.
  std::map<std::string, Runtime::Handle<Runtime::GameObject>, std::less<>> m_ZoneCache;
  std::optional<std::string> m_MapInfo;
  // A plain string, unlike m_MapInfo, so readers of SkinRawData() can't tell a missing document
  // from an empty one.
  std::string m_SkinRawData;
  std::shared_ptr<MapSkinConfig> m_SkinConfig;
  // Needed beside the pointer: a null m_SkinConfig alone could mean either "not parsed yet" or
  // "parsed without a result". It must go back to false whenever the document is replaced, or the
  // old parse would stay in use.
  bool m_SkinDocumentParsed = false;
  std::shared_ptr<MapSkinRuntime> m_SkinRuntime;
  Runtime::Handle<Runtime::GameObject> m_SurfaceRoot;
  // Separates "not searched yet" from "searched and not found", so a map without a surface root
  // need not be searched at each request.
  bool m_SurfaceRootResolved = false;
  int m_CachedMaxSurfaceSortingOrder = 0;
  // 0 is itself a possible sorting order, so the number can't show whether the maximum has been
  // computed; this flag does.
  bool m_MaxSurfaceSortingOrderCached = false;
};

}  // namespace GamePlay
