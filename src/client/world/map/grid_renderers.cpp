/*
 * Turns grid dimensions into the points of line renderers. The base's Awake builds the child root
 * that the lines hang under, so the derived Awake methods call it first. GridRenderer takes size
 * and corner positions from a BaseGridSystem and rebuilds its lines from scratch, while
 * MapGridRenderer asks a Tilemap for corners, keeps its renderers between redraws and puts off
 * drawing while hidden. Both reverse every second line, so that one continuous strip covers an
 * axis.
 */
#include "client/world/map/grid_renderers.h"

#include "client/services/cameras/camera_manager.h"
#include "client/world/map/grid_systems.h"
#include "client/world/map/map_config.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/render/renderers/line_renderer.h"
#include "runtime/render/renderers/sorting_group.h"
#include "runtime/render/tilemaps/tilemap.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

namespace GamePlay {

using namespace Runtime;

namespace {

constexpr int kRootSortingOrder = 30000;
constexpr char kTerrainLayer[] = "Terrain";
constexpr int kZoneLinesOrder = 8;
constexpr int kZoneBoundsOrder = 9;

// The number of lines after the first along an axis: none for a step of 0, and none at all for a negative count.
int LinesAfterFirst(int size, int step) { return step == 0 ? 0 : size / step; }

}  // namespace

void GridRendererBase::Awake() {
  m_Root = GameObject::Make("GridRenderer", GetTransform());
  m_Root->GetTransform()->SetLocalScale({1, 1, 1});
  m_Root->GetTransform()->SetLocalPosition({});
  m_SortingGroup = m_Root->AddComponent<SortingGroup>();
  m_SortingGroup->SetSortingOrder(kRootSortingOrder);
  m_SortingGroup->SetSortingLayerName(kTerrainLayer);
}

Handle<LineRenderer> GridRendererBase::CreateLineRenderer(const std::string& name, Color color, float width,
                                                          int sortingOrder, const std::string& sortingLayerName) {
  // With no root, before Awake or after DisposeGridVisuals, the line hangs directly under this
  // object.
  const auto object = GameObject::Make(name, m_Root ? m_Root->GetTransform() : GetTransform());
  object->GetTransform()->SetLocalPosition({});
  const auto line = object->AddComponent<LineRenderer>();
  if (m_Material) line->SetSharedMaterial(m_Material);
  line->SetWidths(width, width);
  line->SetColors(color, color);
  // The points are read relative to the line's object, so the drawn grid follows when a parent
  // moves.
  line->SetUsesWorldSpace(false);
  line->SetSortingLayerName(sortingLayerName);
  line->SetSortingOrder(sortingOrder);
  return line;
}

// The points are passed on as they come; reversing every second segment is left to the callers.
void GridRendererBase::SetStrip(LineRenderer& strip, const std::vector<Vector3>& points) { strip.SetPositions(points); }

void GridRendererBase::ClearGridLines() {
  // Destroyed at once, since CreateGridLines may make new objects with the same names right after.
  // The handles are then nulled, because its null checks decide whether to create a renderer.
  if (m_VerticalGridRenderer) DestroyImmediate(m_VerticalGridRenderer->GetGameObject());
  if (m_HorizontalGridRenderer) DestroyImmediate(m_HorizontalGridRenderer->GetGameObject());
  m_VerticalGridRenderer = nullptr;
  m_HorizontalGridRenderer = nullptr;
}

// Only the group changes at once. GridRenderer gives the stored order to the lines it creates
// later, while MapGridRenderer creates its lines with fixed orders.
void GridRendererBase::SetSortingOrder(int order) {
  m_SortingOrder = order;
  if (m_SortingGroup) m_SortingGroup->SetSortingOrder(order);
}

void GridRendererBase::SetSortingLayer(const std::string& layerName) {
  if (m_SortingGroup) m_SortingGroup->SetSortingLayerName(layerName);
}

// Nothing is redrawn here; UpdateGridLines has to follow. MapGridRenderer does not use these steps
// but reads its step from MapConfig.
void GridRendererBase::SetGridStep(int x, int y) {
  m_GridStepX = x;
  m_GridStepY = y;
}

void GridRendererBase::SetGridSize(int width, int height, bool update) {
  m_GridSizeX = width;
  m_GridSizeY = height;
  if (update) CreateGridLines();
}

void GridRendererBase::SetGridOffset(int offsetX, int offsetY, bool update) {
  m_GridOffsetX = offsetX;
  m_GridOffsetY = offsetY;
  if (update) CreateGridLines();
}

void GridRendererBase::UpdateGridVisibility() {
  if (m_VerticalGridRenderer) m_VerticalGridRenderer->SetEnabled(m_ShowGrid);
  if (m_HorizontalGridRenderer) m_HorizontalGridRenderer->SetEnabled(m_ShowGrid);
}

void GridRendererBase::SetShowGrid(bool show) {
  m_ShowGrid = show;
  UpdateGridVisibility();
}

void GridRendererBase::DisposeGridVisuals() {
  // The call is virtual, so the outline of a MapGridRenderer goes too. All handles end up null, so
  // a second call, such as OnDestroy after Release, finds nothing left to destroy.
  ClearGridLines();
  if (m_Root) DestroyImmediate(m_Root);
  m_Root = nullptr;
  m_SortingGroup = nullptr;
}

void GridRenderer::Awake() {
  GridRendererBase::Awake();
  m_GridSystem = GetGameObject()->GetComponentInParent<BaseGridSystem>(true);
  if (m_GridSystem && m_AutoRender) CreateGridLines();
}

void GridRenderer::CreateGridLines() {
  if (!m_GridSystem) return;
  // Cleared before the size is checked, so that a grid shrunk to nothing leaves no old lines
  // behind.
  ClearGridLines();
  const int width = m_GridSystem->Width();
  const int height = m_GridSystem->Height();
  if (width == 0 || height == 0) return;
  if (!m_VerticalGridRenderer) {
    m_VerticalGridRenderer =
        CreateLineRenderer("VerticalGridRenderer", m_Color, m_LineWidth, m_SortingOrder, kTerrainLayer);
  }
  if (!m_HorizontalGridRenderer) {
    m_HorizontalGridRenderer =
        CreateLineRenderer("HorizontalGridRenderer", m_Color, m_LineWidth, m_SortingOrder, kTerrainLayer);
  }
  // Only whole steps count: width 126 with step 5 gives 25, hence 26 lines at columns 0 to 125,
  // and none at 126. A step of 0 leaves a single line at 0.
  const int nx = LinesAfterFirst(width, m_GridStepX);
  const int ny = LinesAfterFirst(height, m_GridStepY);
  std::vector<Vector3> points;
  points.reserve(2 * std::max(nx + 1, 0));
  for (int i = 0; i <= nx; ++i) {
    Vector3 from = m_GridSystem->GridToLocal(i * m_GridStepX, 0);
    // Lines end at the last line of the other axis, not at the grid's edge: height 81 with step 10
    // ends them at row 80.
    Vector3 to = m_GridSystem->GridToLocal(i * m_GridStepX, m_GridStepY * ny);
    // Odd lines run backwards, so the strip's joining pieces lie along the edge: with step 1 and
    // height 4 it goes (0,0), (0,4), (1,4), (1,0), (2,0), (2,4). Without the swap each join would
    // cut diagonally across the grid.
    if (i % 2 != 0) std::swap(from, to);
    points.insert(points.end(), {from, to});
  }
  SetStrip(*m_VerticalGridRenderer, points);
  points.clear();
  points.reserve(2 * std::max(ny + 1, 0));
  for (int j = 0; j <= ny; ++j) {
    Vector3 from = m_GridSystem->GridToLocal(0, j * m_GridStepY);
    Vector3 to = m_GridSystem->GridToLocal(m_GridStepX * nx, j * m_GridStepY);
    if (j % 2 != 0) std::swap(from, to);
    points.insert(points.end(), {from, to});
  }
  SetStrip(*m_HorizontalGridRenderer, points);
}

void GridRenderer::SetOffset(float offsetX, float offsetY) {
  // Moves the system's origin only; no redraw is asked for here, so CreateGridLines has to follow
  // for the lines to move with it.
  if (m_GridSystem) m_GridSystem->SetGridOrigin({offsetX, offsetY, 0});
}

void GridRenderer::SetGridSize(int width, int height, bool update) {
  // The system comes first because CreateGridLines reads the size from it, not from the base's
  // fields. The same order holds in SetGridOffset, where the offset reaches the lines through
  // GridToLocal.
  if (m_GridSystem) m_GridSystem->SetGridSize(width, height, true);
  GridRendererBase::SetGridSize(width, height, update);
}

void GridRenderer::SetGridOffset(int offsetX, int offsetY, bool update) {
  if (m_GridSystem) m_GridSystem->SetGridOffset(offsetX, offsetY, true);
  GridRendererBase::SetGridOffset(offsetX, offsetY, update);
}

void GridRenderer::SetWallDirection(WallDirection direction, bool update) {
  // On a system that is not a wall the cast gives null and the direction is dropped, but the
  // redraw still happens if asked for.
  if (const auto wall = m_GridSystem.As<WallGridSystem>()) wall->SetWallDirection(direction);
  if (update) CreateGridLines();
}

// Needs the grid system that Awake looked up, as do GridToWorld and GridToScreen.
std::pair<int, int> GridRenderer::WorldToGrid(Vector3 worldPosition) const {
  return m_GridSystem->WorldToGrid(worldPosition);
}

Vector3 GridRenderer::GridToWorld(int x, int y) const { return m_GridSystem->GridToWorld(x, y); }

Vector3 GridRenderer::GridToScreen(int x, int y) const {
  return Engine::CameraManager::Instance()->WorldToScreen(GridToWorld(x, y));
}

void GridRenderer::Release() {
  // Only a wall system on this very object is destroyed; one that Awake found on a parent stays.
  if (const auto wall = GetGameObject()->GetComponent<WallGridSystem>()) Destroy(wall);
  DisposeGridVisuals();
  Destroy(Handle<GridRenderer>(this));
}

void MapGridRenderer::Awake() {
  GridRendererBase::Awake();
  m_Tilemap = GetGameObject()->GetComponent<Tilemap>();
}

Vector3 MapGridRenderer::CornerOf(int x, int y) const { return m_Tilemap->CellToWorld({x, y, 0}); }

void MapGridRenderer::CreateGridLines() {
  if (!m_Tilemap) return;
  if (!m_VerticalGridRenderer) {
    m_VerticalGridRenderer =
        CreateLineRenderer("VerticalGridRenderer", m_Color, m_LineWidth, kZoneLinesOrder, kTerrainLayer);
  }
  if (!m_HorizontalGridRenderer) {
    m_HorizontalGridRenderer =
        CreateLineRenderer("HorizontalGridRenderer", m_Color, m_LineWidth, kZoneLinesOrder, kTerrainLayer);
  }
  if (!m_BoundsLineRenderer) {
    m_BoundsLineRenderer =
        CreateLineRenderer("BoundsLineRenderer", m_BoundsColor, m_BoundsLineWidth, kZoneBoundsOrder, kTerrainLayer);
  }
  // While hidden, the renderers are created but get no new points; SetShowGrid(true) makes up for
  // it.
  m_RedrawPending = !m_ShowGrid;
  if (m_RedrawPending) return;

  // The walk needs a positive step; a custom one below 1 draws every cell.
  const int step = std::max(MapConfig::Instance()->GetGridStep(), 1);
  // The far corner of the last cell, which the loops include: size 126 with step 1 gives 127
  // lines. With step 5 the last line is 125 from the offset, yet the lines of the other axis still
  // run the full length to lastX.
  const int lastX = m_GridOffsetX + m_GridSizeX;
  const int lastY = m_GridOffsetY + m_GridSizeY;
  std::vector<Vector3> points;
  points.reserve(2 * (std::max(m_GridSizeX, 0) / step + 1) + 2);
  for (int x = m_GridOffsetX; x <= lastX; x += step) {
    Vector3 from = CornerOf(x, m_GridOffsetY);
    Vector3 to = CornerOf(x, lastY);
    if ((x - m_GridOffsetX) / step % 2 != 0) std::swap(from, to);
    points.insert(points.end(), {from, to});
  }
  SetStrip(*m_VerticalGridRenderer, points);
  points.clear();
  points.reserve(2 * (std::max(m_GridSizeY, 0) / step + 1) + 2);
  for (int y = m_GridOffsetY; y <= lastY; y += step) {
    Vector3 from = CornerOf(m_GridOffsetX, y);
    Vector3 to = CornerOf(lastX, y);
    if ((y - m_GridOffsetY) / step % 2 != 0) std::swap(from, to);
    points.insert(points.end(), {from, to});
  }
  SetStrip(*m_HorizontalGridRenderer, points);
  if (m_ShowBounds) GenerateBounds();
}

void MapGridRenderer::GenerateBounds() {
  if (!m_Tilemap || !m_BoundsLineRenderer) return;
  const int lastX = m_GridOffsetX + m_GridSizeX;
  const int lastY = m_GridOffsetY + m_GridSizeY;
  // The first corner is repeated as a fifth point to close the outline.
  m_BoundsLineRenderer->SetPositions({CornerOf(m_GridOffsetX, m_GridOffsetY), CornerOf(lastX, m_GridOffsetY),
                                      CornerOf(lastX, lastY), CornerOf(m_GridOffsetX, lastY),
                                      CornerOf(m_GridOffsetX, m_GridOffsetY)});
}

void MapGridRenderer::ClearGridLines() {
  GridRendererBase::ClearGridLines();
  if (m_BoundsLineRenderer) DestroyImmediate(m_BoundsLineRenderer->GetGameObject());
  m_BoundsLineRenderer = nullptr;
}

void MapGridRenderer::SetSortingOrder(int order) {
  GridRendererBase::SetSortingOrder(order);
  if (m_BoundsLineRenderer) m_BoundsLineRenderer->SetSortingOrder(order + 1);
}

void MapGridRenderer::UpdateGridVisibility() {
  GridRendererBase::UpdateGridVisibility();
  // The outline needs both flags: hiding the grid hides it too, while m_ShowBounds keeps the
  // choice for the next showing.
  if (m_BoundsLineRenderer) m_BoundsLineRenderer->SetEnabled(m_ShowGrid && m_ShowBounds);
}

void MapGridRenderer::SetShowGrid(bool show) {
  // Set before CreateGridLines, which would otherwise still see a hidden grid and put the drawing
  // off again.
  m_ShowGrid = show;
  if (show && m_RedrawPending) CreateGridLines();
  UpdateGridVisibility();
}

void MapGridRenderer::SetShowBounds(bool show) {
  m_ShowBounds = show;
  // Draws the outline, or only marks a pending redraw while the grid is hidden. Visibility is
  // applied afterwards, because this call may just have created renderers and does not set their
  // enabled state.
  CreateGridLines();
  UpdateGridVisibility();
}

REFLECT(GridRendererBase, type) {
  using Self = GridRendererBase;
  type.Saved("m_AutoRender", &Self::m_AutoRender);
  type.Saved("m_LineWidth", &Self::m_LineWidth);
  type.Saved("m_Color", &Self::m_Color);
  type.Saved("m_Material", &Self::m_Material);
  type.Saved("m_SortingOrder", &Self::m_SortingOrder);
  type.Saved("m_GridStepX", &Self::m_GridStepX);
  type.Saved("m_GridStepY", &Self::m_GridStepY);
  type.Saved("m_GridSizeX", &Self::m_GridSizeX);
  type.Saved("m_GridSizeY", &Self::m_GridSizeY);
  type.Saved("m_GridOffsetX", &Self::m_GridOffsetX);
  type.Saved("m_GridOffsetY", &Self::m_GridOffsetY);
  type.Saved("m_ShowGrid", &Self::m_ShowGrid);
  type.Property("GridOffsetX", &Self::GridOffsetX);
  type.Property("GridOffsetY", &Self::GridOffsetY);
  type.Property("GridSizeX", &Self::GridSizeX);
  type.Property("GridSizeY", &Self::GridSizeY);
  // Pointers to virtual members dispatch on the object, so the names below reach the overrides of
  // derived renderers. UpdateGridLines likewise ends in the CreateGridLines of the actual class.
  type.Method("UpdateGridLines", &Self::UpdateGridLines);
  type.Method("ClearGridLines", &Self::ClearGridLines);
  type.Method("SetSortingOrder", &Self::SetSortingOrder);
  type.Method("SetSortingLayer", &Self::SetSortingLayer);
  type.Method("SetGridStep", &Self::SetGridStep);
  type.Method("UpdateGridVisibility", &Self::UpdateGridVisibility);
  type.Method("StopDraw", &Self::StopDraw);
  type.Method("ToggleGrid", &Self::ToggleGrid);
  type.Method("SetShowGrid", &Self::SetShowGrid);
  type.Method("DisposeGridVisuals", &Self::DisposeGridVisuals);
}

REFLECT(GridRenderer, type) {
  type.Method("SetOffset", &GridRenderer::SetOffset);
  type.Method("SetGridSize", &GridRenderer::SetGridSize);
  type.Method("SetGridOffset", &GridRenderer::SetGridOffset);
  type.Method("SetWallDirection", &GridRenderer::SetWallDirection);
  type.Method("CreateGridLines", &GridRenderer::CreateGridLines);
  type.Method("WorldToGrid", &GridRenderer::WorldToGrid);
  type.Method("GridToWorld", &GridRenderer::GridToWorld);
  type.Method("GridToScreen", &GridRenderer::GridToScreen);
  type.Method("Release", &GridRenderer::Release);
}

REFLECT(MapGridRenderer, type) {
  type.Saved("m_BoundsColor", &MapGridRenderer::m_BoundsColor);
  type.Saved("m_BoundsLineWidth", &MapGridRenderer::m_BoundsLineWidth);
  type.Saved("m_ShowBounds", &MapGridRenderer::m_ShowBounds);
  type.Method("SetShowBounds", &MapGridRenderer::SetShowBounds);
  type.Method("GenerateBounds", &MapGridRenderer::GenerateBounds);
}

}  // namespace GamePlay
