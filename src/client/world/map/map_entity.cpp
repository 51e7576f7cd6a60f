/*
 * Drives the main camera over one map and answers questions about the map's zones, cells and
 * skins. Touch events arrive through handlers that OnShow adds and OnHide removes; they move the
 * camera at once or leave a velocity or a target size that OnUpdate plays out frame by frame. Each
 * move or resize ends in ClampCamera, which holds the view to the bounds and takes the fling off
 * an axis that meets them. Zone and cell queries go through tilemaps and give null or zero values
 * when a piece is missing. The surface order and the skin document are worked out on first demand
 * and kept until they are invalidated.
 */
#include "client/world/map/map_entity.h"

#include "client/foundation/kiln_extensions.h"
#include "client/foundation/utils/coord.h"
#include "client/scripting/lua_component.h"
#include "client/services/cameras/camera_manager.h"
#include "client/services/touch/screen_touchable.h"
#include "client/services/touch/touch_component.h"
#include "client/services/touch/touch_manager.h"
#include "client/shell/game_main.h"
#include "client/world/map/grid_renderers.h"
#include "client/world/map/map_config.h"
#include "client/world/skins/map_floor_skin_runtime.h"
#include "client/world/skins/map_skin_config.h"
#include "framework/entities/entity_component.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/tilemaps/tilemap_renderer.h"
#include "runtime/scene/grid_layout.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"

namespace GamePlay {

using namespace Runtime;

namespace {

// The answer of GetMaxSurfaceSortingOrder when no surface has a tilemap renderer.
constexpr int kNoSurfaceSortingOrder = 10;
constexpr char kZones[] = "Zones";
constexpr char kSurfacePath[] = "Background/Surface";

// The approximate equality of floats that the engine's own comparisons use.
bool Near(float a, float b) { return Maths::Approximately(a, b); }

Vector3 Cell(float x, float y) { return {x, y, 0}; }

}  // namespace

// Hooks of the framework.

void MapEntity::OnInit(const Value& userData) {
  EntityLogic::OnInit(userData);
  m_TileMap = GetGameObject()->GetComponent<Tilemap>();
  const auto zones = GetTransform()->Find(kZones);
  // A map without this child still works, but every zone lookup that the cache can't answer then
  // gives null.
  m_Zones = zones ? zones->GetGameObject() : nullptr;
  GetTransform()->SetLocalPosition({0, 0, 1});
  m_SkinRuntime = std::make_shared<MapSkinRuntime>(Handle<MapEntity>(this));
  InvalidateSurfaceSortingCache();
  BindCamera();
}

void MapEntity::OnShow(const Value& userData) {
  EntityLogic::OnShow(userData);
  // Does nothing when a camera is already bound. It covers a camera that didn't exist yet in
  // OnInit, or that OnRecycle let go.
  BindCamera();
  Subscribe(true);
}

void MapEntity::OnHide(bool isShutdown, const Value& userData) {
  EntityLogic::OnHide(isShutdown, userData);
  StopInertia();
  Subscribe(false);
}

// Drops what belongs to one use of the map: found zones, the camera, the skin text with its parsed
// form, and the surface cache. The skin runtime object is reset but kept, and so are the handles
// to the tilemap and to the zones' parent.
void MapEntity::OnRecycle() {
  EntityLogic::OnRecycle();
  m_ZoneCache.clear();
  m_MainCamera = nullptr;
  if (m_SkinRuntime) m_SkinRuntime->Reset();
  m_SkinConfig = nullptr;
  m_SkinDocumentParsed = false;
  m_SkinRawData.clear();
  InvalidateSurfaceSortingCache();
}

// Removes each handler before adding it, so that a second Subscribe(true) doesn't make one gesture
// count twice. Without a touch manager nothing is subscribed, and the next chance is the next
// OnShow.
void MapEntity::Subscribe(bool subscribe) {
  const auto manager = GameMain::Touch ? GameMain::Touch->Manager() : nullptr;
  if (!manager) return;
  Engine::DragTappable& gestures = *manager->GetScreenTouchable()->DraggingAndTap();
  const std::pair<Engine::TouchEvent*, void (MapEntity::*)(const Value&, Engine::TouchEventArgs&)> handlers[] = {
      {&gestures.DraggingBegan, &MapEntity::OnDraggingBegan},
      {&gestures.Dragging, &MapEntity::OnDragging},
      {&gestures.DraggingEnded, &MapEntity::OnDraggingEnded},
      {&gestures.Tapped, &MapEntity::OnTapped}};
  for (const auto& [event, handler] : handlers) {
    event->Remove({this, handler});
    if (subscribe) event->Add({this, handler});
  }
  manager->OnZoomChanged.Remove({this, &MapEntity::OnZoom});
  if (subscribe) manager->OnZoomChanged.Add({this, &MapEntity::OnZoom});
}

void MapEntity::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  EntityLogic::OnUpdate(elapseSeconds, realElapseSeconds);
  // Comes first because both steps below clamp the camera with the aspect ratio cached here.
  RefreshScreenCache();
  if (m_EnableInertia && m_IsInertiaActive) StepInertia(elapseSeconds);
  // The target size must be above zero, which it isn't taken to be before a camera has been bound
  // or a zoom set. Once the size is approximately at the target, the smoothing rests.
  if (m_SmoothMovement && m_TargetZoomSize > 0 && m_MainCamera &&
      !Near(m_MainCamera->OrthographicSize(), m_TargetZoomSize)) {
    StepSmoothZoom(elapseSeconds);
  }
}

// The camera.

void MapEntity::BindCamera() {
  if (m_MainCamera) return;
  m_MainCamera = Engine::CameraManager::Instance()->GetMainCamera();
  if (!m_MainCamera) return;
  // Zeroing the cached size makes RefreshScreenCache see a change and compute the aspect ratio
  // again, even when the screen is the same as before.
  m_CachedScreenWidth = 0;
  m_CachedScreenHeight = 0;
  RefreshScreenCache();
  // Starting from the camera's own size keeps OnUpdate from gliding towards a target left over
  // from an earlier camera.
  m_TargetZoomSize = m_MainCamera->OrthographicSize();
}

void MapEntity::RefreshScreenCache() {
  const auto width = static_cast<float>(Screen::Width());
  const auto height = static_cast<float>(Screen::Height());
  if (Near(m_CachedScreenHeight, height) && Near(m_CachedScreenWidth, width)) return;
  // Stands before the cache is written: without a camera the old size stays, so the next call with
  // one still notices the change.
  if (!m_MainCamera) return;
  m_CachedScreenWidth = width;
  m_CachedScreenHeight = height;
  // A screen of 1920 by 1080 gives about 1.78; a height of zero gives 1 instead of a division by
  // zero.
  m_CachedAspectRatio = height > 0 ? width / height : 1;
}

float MapEntity::Now() const { return static_cast<float>(Time::Now()); }

Vector3 MapEntity::CameraPosition() const { return m_MainCamera->GetTransform()->LocalPosition(); }

void MapEntity::SetCameraPosition(Vector3 position) { m_MainCamera->GetTransform()->SetLocalPosition(position); }

// Keeps the whole view inside the bounds, not just its centre. The orthographic size is half the
// view's height, and times the aspect ratio it is half the width. With bounds from x = -10 to 10,
// a size of 5 and a ratio of 1.6, half the width is 8 and the camera's x may run from -2 to 2. It
// has to be called after any change of position, size or bounds, since each of them can push the
// view over an edge.
void MapEntity::ClampCamera() {
  if (!m_MainCamera) return;
  const float size = m_MainCamera->OrthographicSize();
  const float halfWidth = size * m_CachedAspectRatio;
  const Vector3 old = CameraPosition();
  // The lower limit is tested first, so that a view wider than the bounds takes it only when below it.
  const auto limit = [](float value, float low, float high) { return value < low ? low : value > high ? high : value; };
  const float x = limit(old.x, m_MapBounds.x + halfWidth, m_MapBounds.x + m_MapBounds.width - halfWidth);
  const float y = limit(old.y, m_MapBounds.y + size, m_MapBounds.y + m_MapBounds.height - size);
  // Only the axis that was held back loses its fling, so the camera slides on along an edge that
  // it meets at a slant.
  if (!Near(x, old.x)) m_InertiaVelocity.x = 0;
  if (!Near(y, old.y)) m_InertiaVelocity.y = 0;
  SetCameraPosition({x, y, old.z});
}

void MapEntity::OnDraggingBegan(const Value&, Engine::TouchEventArgs& arguments) {
  if (!m_MainCamera) return;
  m_IsDragging = true;
  // A new touch catches a running fling. The old velocity may stay in its field, because
  // StepInertia doesn't run while the flag is off and StartInertia overwrites it.
  m_IsInertiaActive = false;
  // A drag too short to have moved starts no fling of the one before.
  m_LastDragVelocity = {};
  m_LastTouchPosition = arguments.TouchPoint.Position;
  m_LastDragTime = Now();
}

void MapEntity::OnDragging(const Value&, Engine::TouchEventArgs& arguments) {
  if (!m_MainCamera || !m_IsDragging) return;
  const Vector3 touch = arguments.TouchPoint.Position;
  // World units per pixel: the screen's height shows twice the orthographic size. With a size of
  // 5, a height of 1000 pixels and a sensitivity of 1 that is 0.01, so a drag of 100 pixels is one
  // unit at this zoom.
  const float perPixel = m_DragSensitivity * 2 * m_MainCamera->OrthographicSize() / m_CachedScreenHeight;
  // Negative because the camera moves against the finger, which makes the map appear to follow it.
  const Vector3 movement{-(touch.x - m_LastTouchPosition.x) * perPixel, -(touch.y - m_LastTouchPosition.y) * perPixel,
                         0};
  SetCameraPosition(CameraPosition() + movement);
  const float now = Now();
  // When the clock hasn't advanced since the last event, the camera still moves, but the velocity
  // and its time stay as they were; dividing by zero elapsed time would spoil the fling.
  if (const float elapsed = now - m_LastDragTime; elapsed > 0) {
    m_LastDragVelocity = movement / elapsed;
    m_LastDragTime = now;
  }
  ClampCamera();
  m_LastTouchPosition = touch;
}

void MapEntity::OnDraggingEnded(const Value&, Engine::TouchEventArgs&) {
  m_IsDragging = false;
  // The threshold is the one at which StepInertia gives up, so a drag slower than that starts no
  // fling. A fling that begins at an edge is stopped on that axis by the clamp of its first step.
  if (m_EnableInertia && m_LastDragVelocity.Magnitude() > m_MinInertiaVelocity) StartInertia(m_LastDragVelocity);
}

void MapEntity::OnTapped(const Value&, Engine::TouchEventArgs& arguments) {
  if (!GameMain::Lua) return;
  if (const auto manager = GameMain::Lua->GetLuaManager()) {
    manager.OnTapScreen(arguments.TouchPoint.Position.x, arguments.TouchPoint.Position.y);
  }
}

void MapEntity::StartInertia(Vector3 velocity) {
  m_InertiaVelocity = velocity;
  m_IsInertiaActive = true;
  // Shortens a fast fling to the limit and keeps its direction. With a limit of 10, a velocity of
  // (30, 40) has length 50 and becomes (6, 8).
  if (velocity.Magnitude() > m_MaxInertiaVelocity) {
    const float length = velocity.Magnitude();
    m_InertiaVelocity = (length > 1e-5f ? velocity / length : Vector3()) * m_MaxInertiaVelocity;
  }
}

void MapEntity::StepInertia(float deltaTime) {
  if (!m_MainCamera) return;
  SetCameraPosition(CameraPosition() + m_InertiaVelocity * deltaTime);
  // The factor applies once a frame, whatever deltaTime is: at 0.9 a velocity of 10 goes to 9 and
  // then 8.1.
  m_InertiaVelocity = m_InertiaVelocity * m_InertiaFriction;
  // Before the speed test, so that a fling which the bounds have just stopped ends in this same
  // frame.
  ClampCamera();
  if (m_InertiaVelocity.Magnitude() < m_MinInertiaVelocity) StopInertia();
}

void MapEntity::StopInertia() {
  m_IsInertiaActive = false;
  m_InertiaVelocity = {};
}

// The size is divided by the rate, so a rate above 1 zooms in: a size of 5 at 1.25 becomes 4.
// Rates of zero or below are ignored, as they would give an infinite or negative size, and so is a
// rate of about 1, which changes nothing and would only cancel the fling.
void MapEntity::OnZoom(float, float rate) {
  if (rate <= 0 || Near(rate, 1) || !m_MainCamera) return;
  StopInertia();
  // The last touch position counts only while a drag is going on; otherwise it is left over from
  // an earlier gesture, and the middle of the screen is used.
  const bool aboutTouch = m_ZoomToTouchPoint && m_IsDragging;
  const Vector3 focus =
      aboutTouch ? m_LastTouchPosition
                 : Vector3(static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2, 0);
  const float depth = m_MainCamera->GetTransform()->Position().z;
  // Has to be read before the size changes. When the size is set at once, the difference from the
  // second reading is how far this world point slid away from the focus, and moving the camera by
  // it puts the point back.
  const Vector3 before = m_MainCamera->ScreenToWorldPoint({focus.x, focus.y, depth});
  const float size = std::clamp(m_MainCamera->OrthographicSize() / rate, m_MinZoom, m_MaxZoom);
  if (!m_SmoothMovement) m_MainCamera->SetOrthographicSize(size);
  m_TargetZoomSize = size;
  if (m_ZoomToTouchPoint) {
    const Vector3 after = m_MainCamera->ScreenToWorldPoint({focus.x, focus.y, depth});
    const auto transform = m_MainCamera->GetTransform();
    transform->SetPosition(transform->Position() + (before - after));
  }
  // Zooming out widens the view, so a position that was allowed before may now show what lies past
  // the bounds.
  ClampCamera();
}

// Moves one frame's share towards the target. The rate of change is carried from frame to frame in
// m_ZoomVelocity, which is what makes the motion ease in and out. The view grows or shrinks with
// each step, so each step is clamped.
void MapEntity::StepSmoothZoom(float deltaTime) {
  const float size = Maths::SmoothDamp(m_MainCamera->OrthographicSize(), m_TargetZoomSize, m_ZoomVelocity,
                                       m_ZoomSmoothTime, Maths::Infinity, deltaTime);
  m_MainCamera->SetOrthographicSize(size);
  ClampCamera();
}

void MapEntity::SetBounds(Rect bounds) {
  m_MapBounds = bounds;
  // New bounds take effect at once instead of at the next move; without a camera they are only
  // stored.
  if (m_MainCamera) ClampCamera();
}

void MapEntity::SetInertiaSettings(bool enable, float, float friction) {
  m_EnableInertia = enable;
  // A factor above 1 would make a fling faster with each frame, and a negative one would turn it
  // back and forth.
  m_InertiaFriction = std::clamp(friction, 0.0f, 1.0f);
}

void MapEntity::SetZoomSettings(float smoothTime, bool zoomToTouchPoint, float) {
  m_ZoomToTouchPoint = zoomToTouchPoint;
  m_ZoomSmoothTime = std::max(smoothTime, 0.01f);
}

// Mends the limits before using them: the lower one is at least 0.1, and the upper one is never
// below the lower, since std::clamp needs them in that order. SetZoom(5, 3, 4) gives 5 for both
// limits and a size of 5. Without a camera the limits are kept, but the initial zoom is dropped.
void MapEntity::SetZoom(float minZoom, float maxZoom, float initialZoom) {
  m_MinZoom = std::max(minZoom, 0.1f);
  m_MaxZoom = std::max(maxZoom, m_MinZoom);
  if (!m_MainCamera) return;
  const float size = std::clamp(initialZoom, m_MinZoom, m_MaxZoom);
  m_MainCamera->SetOrthographicSize(size);
  // Without this, smooth movement would glide back to the previous target in the following frames.
  m_TargetZoomSize = size;
  ClampCamera();
}

// Gives 0 at the smallest size, which is the closest view, and 1 at the widest: with limits of 2
// and 10, a size of 4 gives 0.25. Equal limits give 0 instead of dividing by zero. It reads the
// camera's present size, so during a smooth zoom the answer changes from frame to frame.
float MapEntity::GetZoomPercentage() const {
  if (!m_MainCamera || m_MaxZoom - m_MinZoom <= 0) return 0;
  return (m_MainCamera->OrthographicSize() - m_MinZoom) / (m_MaxZoom - m_MinZoom);
}

// Keeps the camera's own z and ignores that of the target. Unlike SmoothMoveTo and ResetCamera, it
// leaves a running fling going.
void MapEntity::MoveTo(Vector3 targetPosition) {
  if (!m_MainCamera) return;
  SetCameraPosition({targetPosition.x, targetPosition.y, CameraPosition().z});
  ClampCamera();
}

void MapEntity::SmoothMoveTo(Vector3 targetPosition, float duration) {
  if (!m_MainCamera) return;
  // Otherwise the fling and the routine would both move the camera in the same frames.
  StopInertia();
  StartRoutine(MoveSmoothly(targetPosition, duration));
}

// Each frame's place is computed from the fixed start, not from where the camera is, so a clamp in
// one frame doesn't carry over into the next. A duration of zero or less skips the loop and goes
// straight to the target.
Routine MapEntity::MoveSmoothly(Vector3 target, float duration) {
  const Vector3 start = CameraPosition();
  target.z = start.z;
  for (float elapsed = 0; elapsed < duration;) {
    elapsed += Time::Delta();
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    // Smoothstep, slow at both ends: a quarter of the time covers about 0.16 of the way, and half
    // the time covers half of it.
    const float eased = 3 * t * t - 2 * t * t * t;
    // The camera can disappear while the routine waits for a frame, so it is tested again after
    // every wait, here and below the loop.
    if (!m_MainCamera) co_return;
    SetCameraPosition(start + (target - start) * eased);
    ClampCamera();
    co_await Wait::NextFrame();
  }
  if (!m_MainCamera) co_return;
  // Sets the exact end position before the last clamp, and is the only move when the loop didn't
  // run.
  SetCameraPosition(target);
  ClampCamera();
}

void MapEntity::ResetCamera() {
  if (!m_MainCamera) return;
  StopInertia();
  SetCameraPosition({0, 0, CameraPosition().z});
  // The middle of the zoom limits, not the initial zoom: limits of 2 and 10 give 6. The clamp
  // below may then move the camera off (0, 0) if the bounds call for it.
  const float size = (m_MinZoom + m_MaxZoom) / 2;
  m_MainCamera->SetOrthographicSize(size);
  m_TargetZoomSize = size;
  ClampCamera();
}

// Zones and cells.

int MapEntity::EntityId() const {
  const auto entity = GetEntity();
  // Unload relies on -1 as the mark of a missing entity and hides nothing then.
  return entity ? entity->EntityId() : -1;
}

void MapEntity::Unload() {
  if (const int id = EntityId(); id != -1 && GameMain::Entity) GameMain::Entity->HideEntity(id);
}

// Looks in the cache first, then among the direct children of the zones' parent, where the first
// with this name wins. A cached handle is tested too, so a zone object that is gone is searched
// for again. A failed search isn't remembered, so a zone added later can still be found.
Handle<GameObject> MapEntity::GetZone(const std::string& zoneId) {
  if (zoneId.empty()) return nullptr;
  if (const auto cached = m_ZoneCache.find(zoneId); cached != m_ZoneCache.end() && cached->second) {
    return cached->second;
  }
  if (!m_Zones) return nullptr;
  Handle<GameObject> zone;
  for (const auto& child : m_Zones->GetTransform()->Children()) {
    if (child->GetGameObject()->Name() == zoneId) {
      zone = child->GetGameObject();
      break;
    }
  }
  if (!zone) return nullptr;
  m_ZoneCache[zoneId] = zone;
  // Done when a zone is found by search, so that ZoneGrid has a renderer to return even for a zone
  // that was built without one.
  Engine::KilnExtensions::AddMissingComponent<MapGridRenderer>(*zone);
  return zone;
}

Handle<Tilemap> MapEntity::TryGetZoneTilemap(const std::string& zoneId) {
  const auto zone = GetZone(zoneId);
  return zone ? zone->GetComponent<Tilemap>() : nullptr;
}

Handle<MapGridRenderer> MapEntity::ZoneGrid(const std::string& zoneId) {
  const auto zone = GetZone(zoneId);
  return zone ? zone->GetComponent<MapGridRenderer>() : nullptr;
}

// The added halves aim at the middle of the cell: cell (3, 4) is asked for as (3.5, 4.5). An
// unknown zone gives the zero vector, which a caller can't tell from a real position there.
Vector3 MapEntity::GetPosition(const std::string& zoneId, int gridX, int gridY) {
  const auto tilemap = TryGetZoneTilemap(zoneId);
  return tilemap ? tilemap->CellToWorldInterpolated(Cell(gridX + 0.5f, gridY + 0.5f)) : Vector3();
}

Vector3 MapEntity::GetPosition(int gridX, int gridY) const {
  return m_TileMap ? m_TileMap->CellToWorldInterpolated(Cell(gridX + 0.5f, gridY + 0.5f)) : Vector3();
}

Vector2Int MapEntity::GetGridPosition(const std::string& zoneId, float worldX, float worldY) {
  const auto tilemap = TryGetZoneTilemap(zoneId);
  // An unknown zone answers (0, 0), the same as the real cell (0, 0); check with GetZone where the
  // difference matters.
  if (!tilemap) return {};
  const Vector3Int cell = tilemap->WorldToCell({worldX, worldY, 0});
  return {cell.x, cell.y};
}

void MapEntity::SetZoneArea(const std::string& zoneId, int x, int y, int width, int height, int sortingOrder,
                            bool show) {
  const auto grid = ZoneGrid(zoneId);
  if (!grid) return;
  // The offset is set with its update flag off and the size with it on, so that both changes go
  // into one update.
  grid->SetGridOffset(x, y, false);
  grid->SetGridSize(width, height, true);
  grid->SetSortingOrder(sortingOrder);
  grid->SetShowGrid(show);
}

void MapEntity::ShowZoneGrid(const std::string& zoneId, bool show) {
  if (const auto grid = ZoneGrid(zoneId)) grid->SetShowGrid(show);
}

void MapEntity::SetGridSortingOrder(const std::string& zoneId, int sortingOrder) {
  if (const auto grid = ZoneGrid(zoneId)) grid->SetSortingOrder(sortingOrder);
}

Vector3Int MapEntity::ScreenToCell(float x, float y) const {
  // Without a layout grid, a tilemap or a camera the answer is cell (0, 0, 0), which is also a
  // valid cell.
  const auto grid = m_TileMap ? m_TileMap->LayoutGrid() : nullptr;
  if (!grid || !m_MainCamera) return {};
  return m_TileMap->WorldToCell(Engine::Utils::Coord::ScreenToWorld(*m_MainCamera, {x, y, 0}));
}

Vector3 MapEntity::ScreenToWorld(float x, float y) const {
  return m_MainCamera ? Engine::Utils::Coord::ScreenToWorld(*m_MainCamera, {x, y, 0}) : Vector3();
}

Vector3 MapEntity::WorldToScreen(float x, float y, float z) const {
  return m_MainCamera ? Vector3(Engine::Utils::Coord::WorldToScreen(*m_MainCamera, {x, y, z}), 0) : Vector3();
}

Vector3 MapEntity::CellToScreen(float x, float y) const {
  if (!m_MainCamera || !m_TileMap) return {};
  return {
      Engine::Utils::Coord::WorldToScreen(*m_MainCamera, m_TileMap->CellToWorldInterpolated(Cell(x + 0.5f, y + 0.5f))),
      0};
}

Vector3Int MapEntity::WorldToCell(float x, float y) const {
  return m_TileMap ? m_TileMap->WorldToCell({x, y, 0}) : Vector3Int();
}

// Leaves out the half cell that CellToWorldCenter adds, so the two differ for the same cell.
Vector3 MapEntity::CellToWorld(int x, int y) const { return m_TileMap ? m_TileMap->CellToWorld({x, y, 0}) : Vector3(); }

Vector3 MapEntity::CellToWorldCenter(float x, float y) const {
  return m_TileMap ? m_TileMap->CellToWorldInterpolated(Cell(x + 0.5f, y + 0.5f)) : Vector3();
}

int MapEntity::GetGridStep() { return MapConfig::Instance()->GetGridStep(); }

// Surfaces and skins.

Handle<GameObject> MapEntity::GetSurfaceRoot() {
  // The flag is set before the search, so a failed search is remembered as well. A surface root
  // that appears later is noticed only after InvalidateSurfaceSortingCache.
  if (!std::exchange(m_SurfaceRootResolved, true)) {
    const auto found = GetTransform()->Find(kSurfacePath);
    m_SurfaceRoot = found ? found->GetGameObject() : nullptr;
  }
  return m_SurfaceRoot;
}

// Finds the highest sorting order among the direct children of the surface root and keeps it. An
// order that changes afterwards isn't seen until the cache is invalidated.
int MapEntity::GetMaxSurfaceSortingOrder() {
  if (m_MaxSurfaceSortingOrderCached) return m_CachedMaxSurfaceSortingOrder;
  // Empty rather than 0, so that negative orders count: -5 and -3 give -3, and the fallback is
  // used only when there was no renderer at all.
  std::optional<int> highest;
  if (const auto root = GetSurfaceRoot()) {
    for (const auto& child : root->GetTransform()->Children()) {
      if (const auto renderer = child->GetGameObject()->GetComponent<TilemapRenderer>()) {
        highest = std::max(highest.value_or(renderer->SortingOrder()), renderer->SortingOrder());
      }
    }
  }
  m_CachedMaxSurfaceSortingOrder = highest.value_or(kNoSurfaceSortingOrder);
  m_MaxSurfaceSortingOrderCached = true;
  return m_CachedMaxSurfaceSortingOrder;
}

// The cached order was read from the root's children, so the two are always dropped together.
void MapEntity::InvalidateSurfaceSortingCache() {
  m_MaxSurfaceSortingOrderCached = false;
  m_SurfaceRoot = nullptr;
  m_SurfaceRootResolved = false;
}

// Only stores the text; parsing waits for GetSkinDocument. Everything derived from the old text
// has to go with it, or the old document would still be answered. No value counts as an empty
// text, which leaves the map without a document.
void MapEntity::SetSkinDocumentJson(std::optional<std::string> json) {
  m_SkinRawData = std::move(json).value_or("");
  m_SkinConfig = nullptr;
  m_SkinDocumentParsed = false;
  if (m_SkinRuntime) m_SkinRuntime->Reset();
  InvalidateSurfaceSortingCache();
}

std::shared_ptr<MapSkinConfig> MapEntity::GetSkinDocument() {
  // Marks the text as parsed before trying, so a text that fails is tried once and not again at
  // each question. Only a new text or OnRecycle clears the mark.
  if (std::exchange(m_SkinDocumentParsed, true)) return m_SkinConfig;
  if (!m_SkinRawData.empty()) MapSkinConfig::TryParse(m_SkinRawData, m_SkinConfig);
  return m_SkinConfig;
}

bool MapEntity::IsWallSkinVariant(const std::shared_ptr<MapZoneSkin>& variant) { return variant && variant->IsWall(); }

// Gives null both when there is no document and when the lookup leaves the variant unset.
std::shared_ptr<MapZoneSkin> MapEntity::GetZoneSkin(const std::string& zoneId, const std::string& skinId) {
  const auto document = GetSkinDocument();
  std::shared_ptr<MapZoneSkin> variant;
  if (document) document->TryGetVariant(zoneId, skinId, variant);
  return variant;
}

const std::shared_ptr<MapSkinRuntime>& MapEntity::GetSkinRuntime() {
  // OnInit normally creates it; this covers a call that comes earlier, so callers such as
  // FloorSkin can use the result without a test.
  if (!m_SkinRuntime) m_SkinRuntime = std::make_shared<MapSkinRuntime>(Handle<MapEntity>(this));
  return m_SkinRuntime;
}

MapFloorSkinRuntime& MapEntity::FloorSkin() { return GetSkinRuntime()->Floor(); }

bool MapEntity::ApplyFloorSkin(std::vector<std::string> zoneIds, std::string skinId, int columnIntervalMs,
                               Callback<void(bool)> onComplete) {
  return FloorSkin().ApplyFloorSkin(std::move(zoneIds), std::move(skinId), columnIntervalMs, std::move(onComplete));
}

REFLECT_OPEN_ENUM(TerrainType, None, Sand3D, Stone3D, Cloud3D)

REFLECT(MapTerrain, type) {
  type.SavedAndField("Layer", &MapTerrain::Layer);
  type.SavedAndField("Type", &MapTerrain::Type);
}

// Makes the map's settings and methods available by name. The saved fields are the tuning values
// of camera, zoom and inertia; running state such as the velocity or the target size isn't among
// them. Renaming a string here breaks whatever looks the member up by it.
REFLECT(MapEntity, type) {
  using Self = MapEntity;
  type.Saved("m_MapBounds", &Self::m_MapBounds);
  type.Saved("m_MinZoom", &Self::m_MinZoom);
  type.Saved("m_MaxZoom", &Self::m_MaxZoom);
  type.Saved("m_DragSensitivity", &Self::m_DragSensitivity);
  type.Saved("m_SmoothMovement", &Self::m_SmoothMovement);
  type.Saved("m_EnableInertia", &Self::m_EnableInertia);
  type.Saved("m_MinInertiaVelocity", &Self::m_MinInertiaVelocity);
  type.Saved("m_MaxInertiaVelocity", &Self::m_MaxInertiaVelocity);
  type.Saved("m_InertiaFriction", &Self::m_InertiaFriction);
  type.Saved("m_ZoomSmoothTime", &Self::m_ZoomSmoothTime);
  type.Saved("m_ZoomToTouchPoint", &Self::m_ZoomToTouchPoint);

  type.Property("MapInfo", &Self::MapInfo);
  type.Method("SetMapInfo", &Self::SetMapInfo);
  type.Property("SkinRawData", &Self::SkinRawData);
  type.Method("SetSkinDocumentJson", &Self::SetSkinDocumentJson);
  type.Static("IsWallSkinVariant", &Self::IsWallSkinVariant);
  type.Method("GetZoneSkin", &Self::GetZoneSkin);
  type.Property("EntityId", &Self::EntityId);
  type.Method("Unload", &Self::Unload);
  type.Method("GetZone", &Self::GetZone);
  type.Method("TryGetZoneTilemap", &Self::TryGetZoneTilemap);
  type.Method("GetTilemap", &Self::GetTilemap);
  // The references of the cell positions come back as results; scripts may leave them out.
  const auto inZone = [](Self& self, std::string zoneId, int x, int y) {
    const Vector3 p = self.GetPosition(zoneId, x, y);
    return std::tuple(p.x, p.y, p.z);
  };
  const auto inMap = [](Self& self, int x, int y) {
    const Vector3 p = self.GetPosition(x, y);
    return std::tuple(p.x, p.y, p.z);
  };
  type.Method("GetPosition", inZone);
  // Shares its name with the shorter form above and differs in the number of arguments. The three
  // trailing numbers are accepted and ignored; the position comes back only as the result.
  type.Method("GetPosition", [](Self& self, std::string zoneId, int x, int y, float, float, float) {
    const Vector3 p = self.GetPosition(zoneId, x, y);
    return std::tuple(p.x, p.y, p.z);
  });
  type.Method("GetPosition", inMap);
  type.Method("GetPosition", [](Self& self, int x, int y, float, float, float) {
    const Vector3 p = self.GetPosition(x, y);
    return std::tuple(p.x, p.y, p.z);
  });
  const auto gridPosition = [](Self& self, std::string zoneId, float x, float y) {
    const Vector2Int cell = self.GetGridPosition(zoneId, x, y);
    return std::tuple(cell.x, cell.y);
  };
  type.Method("GetGridPosition", gridPosition);
  type.Method("GetGridPosition", [](Self& self, std::string zoneId, float x, float y, int, int) {
    const Vector2Int cell = self.GetGridPosition(zoneId, x, y);
    return std::tuple(cell.x, cell.y);
  });
  type.Method("SetZoneArea", &Self::SetZoneArea);
  type.Method("ShowZoneGrid", &Self::ShowZoneGrid);
  type.Method("SetGridSortingOrder", &Self::SetGridSortingOrder);
  type.Method("ScreenToCell", &Self::ScreenToCell);
  type.Method("ScreenToWorld", &Self::ScreenToWorld);
  type.Method("WorldToScreen", &Self::WorldToScreen);
  type.Method("CellToScreen", &Self::CellToScreen);
  type.Method("WorldToCell", &Self::WorldToCell);
  type.Method("CellToWorld", &Self::CellToWorld);
  type.Method("CellToWorldCenter", &Self::CellToWorldCenter);
  type.Static("GetGridStep", &Self::GetGridStep);
  type.Method("GetMaxSurfaceSortingOrder", &Self::GetMaxSurfaceSortingOrder);
  type.Method("StopInertia", &Self::StopInertia);
  type.Method("SetBounds", &Self::SetBounds);
  // A second form that takes the rectangle as four plain numbers and builds it for the caller.
  type.Method("SetBounds",
              [](Self& self, float x, float y, float width, float height) { self.SetBounds({x, y, width, height}); });
  type.Method("SetDragSensitivity", &Self::SetDragSensitivity);
  type.Method("SetInertiaSettings", &Self::SetInertiaSettings);
  type.Method("SetZoomSettings", &Self::SetZoomSettings);
  type.Method("SetZoom", &Self::SetZoom);
  type.Method("GetZoomPercentage", &Self::GetZoomPercentage);
  type.Method("MoveTo", &Self::MoveTo);
  type.Method("SmoothMoveTo", &Self::SmoothMoveTo);
  type.Method("ResetCamera", &Self::ResetCamera);
  // Reads through GetSkinRuntime, so asking for this property creates the skin runtime if there is
  // none yet.
  type.Property("FloorSkin", [](Self& self) { return self.GetSkinRuntime()->FloorRuntime(); });
  type.Method("ApplyFloorSkin", &Self::ApplyFloorSkin);
}

}  // namespace GamePlay
