/*
 * Builds the grids of tiles that show where an object would stand on the floor or on a wall, and
 * colours them by which parts are blocked. SetArea runs Layout first, which sets the step and the
 * counts, clones missing tiles and has the subclass wire their touches; then it places the tiles.
 * Mark works on the counts that Layout left, so the area has to be set before the marks. A tile's
 * index is column + row * m_GridWidth wherever tiles are placed or marked. Touches reach the
 * scripts through Forward, which finds the delegate when the event fires.
 */
#include "client/world/map/placement_highlighters.h"

#include <cmath>

#include "client/foundation/kiln_extensions.h"
#include "client/services/cameras/camera_manager.h"
#include "client/world/map/map_config.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/renderers/sorting_group.h"
#include "runtime/render/renderers/sprite_renderer.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/template.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/canvas/canvas_scaler.h"

namespace GamePlay {

using namespace Runtime;

namespace {

// The reciprocal of the UI canvas's scale on each axis, which keeps a footprint at the size of the map under it.
Vector3 UnscaledByCanvas() {
  const auto scaler = Engine::CameraManager::Instance()->GetCanvasScaler();
  if (!scaler) return Vector3::One();
  const Vector3 scale = scaler->GetTransform()->LocalScale();
  // A zero scale gives 1 instead of a division by zero; a scale of 0.5 gives 2, so that the two
  // multiply to 1.
  const auto inverse = [](float value) { return value != 0 ? 1 / value : 1; };
  return {inverse(scale.x), inverse(scale.y), inverse(scale.z)};
}

Vector3 ToUI(Vector3 world) { return Engine::CameraManager::Instance()->WorldToUI(world); }

}  // namespace

// A step along x goes half a unit right and a quarter up, a step along y half a unit left and a
// quarter up: (2, 1) gives (0.5, 0.75). The mapping is linear, so the SetArea methods may add a
// tile's offset to the position of the first cell.
Vector2 PlacementHighlighter::GetPos(float x, float y, float mul) {
  return {(x * 0.5f - y * 0.5f) * mul, (x * 0.25f + y * 0.25f) * mul};
}

void PlacementHighlighter::Forward(const Engine::TouchCallback& delegate, Engine::TouchEventArgs& arguments) {
  if (delegate) delegate(arguments);
}

// Stores the current order as the base that Mark adds to and returns to, so it has to run before
// Mark raises the order.
void PlacementHighlighter::TakeSorting() {
  m_SortingGroup = GetGameObject()->GetComponent<SortingGroup>();
  m_DefaultSorting = m_SortingGroup ? m_SortingGroup->SortingOrder() : 0;
}

void PlacementHighlighter::Layout(int width, int height, const Handle<GameObject>& tileTemplate) {
  m_GridStep = MapConfig::Instance()->GetTileStep();
  // The division drops a remainder, and an area smaller than a step still gets one tile: with a
  // step of 2, a width of 5 gives 2 columns and a width of 1 gives 1. The step must not be zero.
  m_GridWidth = std::max(width / m_GridStep, 1);
  m_GridHeight = std::max(height / m_GridStep, 1);
  m_TileCount = m_GridWidth * m_GridHeight;
  // The list only grows. Without a template it may stay shorter than m_TileCount, which is why the
  // loops over tiles check both bounds.
  while (tileTemplate && std::ssize(m_Children) < m_TileCount) {
    const auto clone = Instantiate(tileTemplate, GetTransform());
    auto renderer = clone->GetComponent<SpriteRenderer>();
    if (!renderer) renderer = clone->AddComponent<SpriteRenderer>();
    m_Children.push_back(renderer);
  }
  for (int i = 0; i < std::ssize(m_Children); ++i) {
    const auto& renderer = m_Children[i];
    if (!renderer) continue;
    renderer->GetGameObject()->SetActive(i < m_TileCount);
    // Runs for every tile on every layout, hidden ones included, so Wire assigns its handlers and
    // does not count on being called once.
    Wire(*Engine::KilnExtensions::AddMissingComponent<Engine::LongPressDraggable>(*renderer->GetGameObject()));
  }
}

void PlacementHighlighter::Mark(const std::optional<std::vector<int>>& indices, const Handle<Sprite>& green,
                                const Handle<Sprite>& red) {
  // Every tile in use is repainted first, which removes the red left by an earlier call.
  for (int i = 0; i < std::min<int>(m_TileCount, std::ssize(m_Children)); ++i) {
    if (m_Children[i]) m_Children[i]->SetSprite(indices ? green : red);
  }
  const bool raised = !indices || !indices->empty();
  // The order is computed from the stored base, so repeated calls don't add up: a base of 3 gives
  // 13 each time. The test is whether the list has entries, not whether they hit a tile, so a list
  // of just -1 raises it too.
  if (m_SortingGroup) m_SortingGroup->SetSortingOrder(m_DefaultSorting + (raised ? TileBottom::kRaisedSorting : 0));
  if (!indices) return;
  for (const int index : *indices) {
    if (index >= 0 && index < m_TileCount && index < std::ssize(m_Children) && m_Children[index]) {
      m_Children[index]->SetSprite(red);
    }
  }
}

// TileBottom.

void TileBottom::FirstUse() {
  // The template handle doubles as the "done" flag. Awake and SetArea both come through here, so
  // whichever is first does the setup, and the sorting base is not taken again once it may be
  // raised. Without a "Tile" child nothing is set, and the next call tries again.
  if (m_TileTemplete) return;
  const auto tile = GetTransform()->Find("Tile");
  if (!tile) return;
  m_TileTemplete = tile->GetGameObject();
  m_TileTemplete->SetActive(false);
  TakeSorting();
  if (m_Animation) m_Animation->SetLocalScale(UnscaledByCanvas());
}

void TileBottom::OnDestroy() {
  // With the delegates empty, Forward drops any drag event that still comes from a tile.
  OnDragStarted = nullptr;
  OnDragMoved = nullptr;
  OnDragEnded = nullptr;
}

void TileBottom::Wire(Engine::LongPressDraggable& touchable) {
  // The lambda reads the member when the event fires, so a delegate set or replaced after the
  // layout still takes effect.
  touchable.OnDragStarted = {this, [this](Engine::TouchEventArgs& arguments) { Forward(OnDragStarted, arguments); }};
  touchable.OnDragMoved = {this, [this](Engine::TouchEventArgs& arguments) { Forward(OnDragMoved, arguments); }};
  touchable.OnDragEnded = {this, [this](Engine::TouchEventArgs& arguments) { Forward(OnDragEnded, arguments); }};
}

void TileBottom::SetArea(int posX, int posY, int width, int height) {
  FirstUse();
  Layout(width, height, m_TileTemplete);
  const auto step = static_cast<float>(m_GridStep);
  // The halves aim at the centre of the area's first cell: for (0, 0) that is (0, 0.25).
  const Vector2 c = GetPos(posX + 0.5f, posY + 0.5f, 1);
  for (int i = 0; i < m_GridHeight; ++i) {
    for (int j = 0; j < m_GridWidth; ++j) {
      const int index = j + i * m_GridWidth;
      if (index >= std::ssize(m_Children) || !m_Children[index]) continue;
      m_Children[index]->GetTransform()->SetLocalPosition(Vector3(c + GetPos(j, i, step), 0));
    }
  }
  const float w = static_cast<float>(m_GridWidth);
  const float h = static_cast<float>(m_GridHeight);
  // The mean of the tile positions. With 3 columns, 1 row and a step of 2 it is c + (1, 0.5),
  // exactly where the second tile lies.
  const Vector2 middle = c + Vector2((w - 1) * 0.25f - (h - 1) * 0.25f, (w - 1) * 0.125f + (h - 1) * 0.125f) * step;
  const Vector2 ex(0.5f, 0.25f);
  const Vector2 ey(-0.5f, 0.25f);
  const float reach = 0.75f;
  // Half the footprint is w * step / 2 cells along an axis, and `reach` pushes the arrow a little
  // past that edge: 2 columns at a step of 2 put it 2.75 cells from the middle, with the edge at
  // 2.
  const std::pair<const Handle<Transform>*, Vector2> arrows[] = {{&m_Arrow1, middle - ex * ((w + reach) * step / 2)},
                                                                 {&m_Arrow2, middle - ey * ((h + reach) * step / 2)},
                                                                 {&m_Arrow3, middle + ex * ((w + reach) * step / 2)},
                                                                 {&m_Arrow4, middle + ey * ((h + reach) * step / 2)}};
  for (const auto& [arrow, place] : arrows) {
    if (*arrow) (*arrow)->SetLocalPosition(Vector3(place, 0));
  }
  if (m_Shadow) {
    m_Shadow->SetLocalPosition(Vector3(middle, 0));
    // The scale counts tiles, not cells: an area of 4 by 2 at a step of 2 scales the shadow to (2,
    // 1).
    m_Shadow->SetLocalScale({w, h, 1});
  }
}

void TileBottom::SetEnable(const std::optional<std::vector<Vector2Int>>& blocks) {
  if (!blocks) return Mark(std::nullopt, m_GreenTile, m_RedTile);
  std::vector<int> indices;
  indices.reserve(blocks->size());
  const auto step = static_cast<float>(m_GridStep);
  for (const Vector2Int cell : *blocks) {
    // Cells are relative to the footprint's corner. The floor matters below zero: -1 at a step of
    // 2 gives -1 and is rejected, where integer division would give 0 and mark the first column.
    // Cell (3, 1) in a grid 3 tiles wide gives tile 1.
    const auto tx = static_cast<int>(std::floor(static_cast<float>(cell.x) / step));
    const auto ty = static_cast<int>(std::floor(static_cast<float>(cell.y) / step));
    // Off the footprint: it marks nothing, yet the sorting is raised as for a mark.
    indices.push_back(tx < 0 || ty < 0 || tx >= m_GridWidth || ty >= m_GridHeight ? -1 : tx + ty * m_GridWidth);
  }
  Mark(indices, m_GreenTile, m_RedTile);
}

// True becomes an empty list, which paints all green at the base sorting; false becomes no list,
// which paints all red and raises it.
void TileBottom::SetEnable(bool enable) {
  if (enable) return SetEnable(std::optional(std::vector<Vector2Int>()));
  SetEnable(std::optional<std::vector<Vector2Int>>());
}

// Takes tile indices as Mark does, unlike SetEnable, which takes cells and converts them.
void TileBottom::Disable(const std::optional<std::vector<int>>& blocks) { Mark(blocks, m_GreenTile, m_RedTile); }

// Averages the tiles that are visible in the hierarchy. With none, as when a parent is inactive,
// it falls back to the object's own position, which also avoids dividing by zero.
Vector3 TileBottom::GetUIPos() const {
  Vector3 sum;
  int active = 0;
  for (int i = 0; i < std::min<int>(m_TileCount, std::ssize(m_Children)); ++i) {
    if (m_Children[i] && m_Children[i]->GetGameObject()->IsActiveInHierarchy()) {
      sum += m_Children[i]->GetTransform()->Position();
      ++active;
    }
  }
  return ToUI(active > 0 ? sum / static_cast<float>(active) : GetTransform()->Position());
}

// TileUp.

void TileUp::Awake() { GetTransform()->SetLocalScale(UnscaledByCanvas()); }

void TileUp::Wire(Engine::LongPressDraggable& touchable) {
  touchable.OnClicked = {this, [this](Engine::TouchEventArgs& arguments) { Forward(OnClicked, arguments); }};
}

void TileUp::SetArea(int posX, int posY, int width, int height, float offsetX, float offsetY) {
  if (m_TileTemplate) m_TileTemplate->SetActive(false);
  Layout(width, height, m_TileTemplate);
  const auto step = static_cast<float>(m_GridStep);
  // The offsets are in cells and are added before the projection, so an offsetX of 1 moves the
  // tiles by (0.5, 0.25).
  const Vector2 base = GetPos(posX + 0.5f + offsetX, posY + 0.5f + offsetY, 1);
  for (int i = 0; i < m_GridHeight; ++i) {
    for (int j = 0; j < m_GridWidth; ++j) {
      const int index = j + i * m_GridWidth;
      if (index >= std::ssize(m_Children) || !m_Children[index]) continue;
      m_Children[index]->GetTransform()->SetLocalPosition(Vector3(base + GetPos(j, i, step), 0));
    }
  }
}

// Hidden tiles are tinted too, so one that a larger area brings back already has the colour.
void TileUp::SetColor(Color color) {
  for (const auto& renderer : m_Children) {
    if (renderer) renderer->SetColor(color);
  }
}

// TileWall.

void TileWall::Awake() {
  // SetArea and the grid conversions use m_Grid without a check, so Awake has to run before them.
  m_Grid = Engine::KilnExtensions::AddMissingComponent<WallGridSystem>(*GetGameObject());
  TakeSorting();
}

void TileWall::Wire(Engine::LongPressDraggable& touchable) {
  touchable.OnClicked = {this, [this](Engine::TouchEventArgs& arguments) { Forward(OnClicked, arguments); }};
}

void TileWall::SetArea(int posX, int posY, int width, int height, WallDirection direction, float offsetX, float) {
  if (m_TileTemplate) m_TileTemplate->SetActive(false);
  Layout(width, height, m_TileTemplate);
  const bool mirrored = direction == WallDirection::NorthWest || direction == WallDirection::SouthWest;
  for (const auto& renderer : m_Children) {
    if (!renderer) continue;
    const Vector3 scale = renderer->GetTransform()->LocalScale();
    // The x scale is set outright instead of being negated, so repeated calls with the same
    // direction don't flip the tile back.
    renderer->GetTransform()->SetLocalScale({mirrored ? -1.0f : 1.0f, scale.y, scale.z});
  }
  m_AreaWidth = width;
  // The grid must have its origin, direction, offset and size before the GridToLocal calls below,
  // which place the tiles by it.
  m_Grid->SetGridOrigin({offsetX, -0.25f, 0});
  m_Grid->SetWallDirection(direction);
  m_Grid->SetGridOffset(posX, posY, false);
  m_Grid->SetGridSize(width, height, true);
  // Moves each tile from its first cell towards the middle of its block. Taking a difference
  // leaves just the displacement; at a step of 2 it is one cell on each axis, at a step of 1 it is
  // zero.
  const Vector3 shift = m_Grid->GridToLocal(m_GridStep / 2, m_GridStep / 2) - m_Grid->GridToLocal(0, 0);
  for (int i = 0; i < m_GridHeight; ++i) {
    for (int j = 0; j < m_GridWidth; ++j) {
      const int index = j + i * m_GridWidth;
      if (index >= std::ssize(m_Children) || !m_Children[index]) continue;
      m_Children[index]->GetTransform()->SetLocalPosition(shift + m_Grid->GridToLocal(j * m_GridStep, i * m_GridStep));
    }
  }
}

void TileWall::SetColor(Color color) {
  for (const auto& renderer : m_Children) {
    if (renderer) renderer->SetColor(color);
  }
}

void TileWall::Disable(const std::optional<std::vector<int>>& blocks) { Mark(blocks, m_GreenTile, m_RedTile); }

Vector3 TileWall::GetUIPos() const {
  if (m_Children.empty()) return ToUI(GetTransform()->Position());
  // m_AreaWidth is in cells, not tiles, and its half is rounded up: widths 3 and 4 both give
  // column 2 of the bottom row, row 0.
  return ToUI(m_Grid->GridToLocal((m_AreaWidth + 1) / 2, 0) + GetTransform()->Position());
}

const std::vector<Vector3>& TileWall::GetWorldPositions() {
  m_Positions.clear();
  for (int i = 0; i < std::min<int>(m_TileCount, std::ssize(m_Children)); ++i) {
    // Tests the tile's own flag, so positions are still returned while a parent is inactive,
    // unlike in TileBottom::GetUIPos.
    if (m_Children[i] && m_Children[i]->GetGameObject()->IsActiveSelf()) {
      m_Positions.push_back(m_Children[i]->GetTransform()->Position());
    }
  }
  return m_Positions;
}

REFLECT(PlacementHighlighter, type) {
  // The saved step holds only until the first Layout, which replaces it with the one from
  // MapConfig.
  type.Saved("m_GridStep", &PlacementHighlighter::m_GridStep);
  type.Static("GetPos", &PlacementHighlighter::GetPos);
  type.Property("TileCount", &PlacementHighlighter::TileCount);
}

// No template is saved here, because FirstUse finds it by the child's name.
REFLECT(TileBottom, type) {
  using Self = TileBottom;
  type.Saved("m_GreenTile", &Self::m_GreenTile);
  type.Saved("m_RedTile", &Self::m_RedTile);
  type.Saved("m_Arrow1", &Self::m_Arrow1);
  type.Saved("m_Arrow2", &Self::m_Arrow2);
  type.Saved("m_Arrow3", &Self::m_Arrow3);
  type.Saved("m_Arrow4", &Self::m_Arrow4);
  type.Saved("m_Shadow", &Self::m_Shadow);
  type.Saved("m_Animation", &Self::m_Animation);
  type.Method("SetArea", &Self::SetArea);
  // Both overloads share one name, so each address has to be picked by its parameter type.
  type.Method("SetEnable", Overloaded<bool>(&Self::SetEnable));
  type.Method("SetEnable", Overloaded<const std::optional<std::vector<Vector2Int>>&>(&Self::SetEnable));
  type.Method("Disable", &Self::Disable);
  type.Method("GetUIPos", &Self::GetUIPos);
  type.Field("OnDragStarted", &Self::OnDragStarted);
  type.Field("OnDragMoved", &Self::OnDragMoved);
  type.Field("OnDragEnded", &Self::OnDragEnded);
}

REFLECT(TileUp, type) {
  type.Saved("m_TileTemplate", &TileUp::m_TileTemplate);
  type.Method("SetArea", &TileUp::SetArea);
  type.Method("SetColor", &TileUp::SetColor);
  type.Field("OnClicked", &TileUp::OnClicked);
}

REFLECT(TileWall, type) {
  using Self = TileWall;
  type.Saved("m_GreenTile", &Self::m_GreenTile);
  type.Saved("m_RedTile", &Self::m_RedTile);
  type.SavedAndField("m_TileTemplate", &Self::m_TileTemplate);
  type.Method("SetArea", &Self::SetArea);
  type.Method("SetColor", &Self::SetColor);
  type.Method("Disable", &Self::Disable);
  type.Method("GetUIPos", &Self::GetUIPos);
  type.Method("GridToWorld", &Self::GridToWorld);
  type.Method("GridToLocal", &Self::GridToLocal);
  type.Method("GetWorldPositions", &Self::GetWorldPositions);
  type.Field("OnClicked", &Self::OnClicked);
}

}  // namespace GamePlay
