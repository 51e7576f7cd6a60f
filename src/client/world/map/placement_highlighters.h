#pragma once

#include <optional>
#include <vector>

#include "client/services/touch/touch_point.h"
#include "client/services/touch/touchable.h"
#include "client/world/map/grid_systems.h"
#include "runtime/core/maths/color.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class SortingGroup;
class Sprite;
class SpriteRenderer;
}  // namespace Runtime

namespace GamePlay {

// What the footprints share: one clone of a tile template for each grid step of an area, kept and reused, each with a
// long-press-drag touchable whose events go to the delegates that the scripts set.
class PlacementHighlighter : public Runtime::Behaviour {
 public:
  // ((x - y) / 2, (x + y) / 4), times `mul`.
  static Runtime::Vector2 GetPos(float x, float y, float mul);
  int TileCount() const { return m_TileCount; }
  int GridStep() const { return m_GridStep; }
  const std::vector<Runtime::Handle<Runtime::SpriteRenderer>>& Tiles() const { return m_Children; }

 protected:
  PlacementHighlighter() = default;
  // Sets the counts for an area and makes the tiles it needs; the others are kept, inactive.
  void Layout(int width, int height, const Runtime::Handle<Runtime::GameObject>& tileTemplate);
  virtual void Wire(Engine::LongPressDraggable& touchable) = 0;
  // Marks the tiles by the list, or all red without one, and raises the sorting while any is red.
  void Mark(const std::optional<std::vector<int>>& indices, const Runtime::Handle<Runtime::Sprite>& green,
            const Runtime::Handle<Runtime::Sprite>& red);
  void TakeSorting();
  static void Forward(const Engine::TouchCallback& delegate, Engine::TouchEventArgs& arguments);

  int m_GridStep = 2;
  int m_GridWidth = 0;
  int m_GridHeight = 0;
  int m_TileCount = 0;
  std::vector<Runtime::Handle<Runtime::SpriteRenderer>> m_Children;
  Runtime::Handle<Runtime::SortingGroup> m_SortingGroup;
  int m_DefaultSorting = 0;

 private:
  REFLECTED(PlacementHighlighter);
};

// The floor footprint of an object: green and red diamonds, four arrows, a shadow, and drags.
class TileBottom final : public PlacementHighlighter {
 public:
  static constexpr int kRaisedSorting = 10;

  void SetArea(int posX, int posY, int width, int height);
  // Green, with the tiles under the listed cells red; all red without a list.
  void SetEnable(const std::optional<std::vector<Runtime::Vector2Int>>& blocks);
  void SetEnable(bool enable);
  void Disable(const std::optional<std::vector<int>>& blocks);
  Runtime::Vector3 GetUIPos() const;

  Engine::TouchCallback OnDragStarted;
  Engine::TouchCallback OnDragMoved;
  Engine::TouchCallback OnDragEnded;

 private:
  REFLECTED(TileBottom);

  void Awake() override { FirstUse(); }
  void OnDestroy() override;
  void FirstUse();
  void Wire(Engine::LongPressDraggable& touchable) override;

  Runtime::Handle<Runtime::Sprite> m_GreenTile;
  Runtime::Handle<Runtime::Sprite> m_RedTile;
  Runtime::Handle<Runtime::Transform> m_Arrow1;
  Runtime::Handle<Runtime::Transform> m_Arrow2;
  Runtime::Handle<Runtime::Transform> m_Arrow3;
  Runtime::Handle<Runtime::Transform> m_Arrow4;
  Runtime::Handle<Runtime::Transform> m_Shadow;
  Runtime::Handle<Runtime::Transform> m_Animation;
  Runtime::Handle<Runtime::GameObject> m_TileTemplete;
};

// A plain footprint of clickable tiles, tinted as a whole.
class TileUp final : public PlacementHighlighter {
 public:
  void SetArea(int posX, int posY, int width, int height, float offsetX, float offsetY);
  void SetColor(Runtime::Color color);

  Engine::TouchCallback OnClicked;

 private:
  REFLECTED(TileUp);

  void Awake() override;
  void Wire(Engine::LongPressDraggable& touchable) override;

  Runtime::Handle<Runtime::GameObject> m_TileTemplate;
};

// The footprint of an object on a wall, laid out on a wall grid in one of four directions.
class TileWall final : public PlacementHighlighter {
 public:
  void SetArea(int posX, int posY, int width, int height, WallDirection direction, float offsetX, float offsetY);
  void SetColor(Runtime::Color color);
  void Disable(const std::optional<std::vector<int>>& blocks);
  Runtime::Vector3 GetUIPos() const;
  Runtime::Vector3 GridToWorld(int gridX, int gridY) const { return m_Grid->GridToWorld(gridX, gridY); }
  Runtime::Vector3 GridToLocal(int gridX, int gridY) const { return m_Grid->GridToLocal(gridX, gridY); }
  // The same list on every call, refilled.
  const std::vector<Runtime::Vector3>& GetWorldPositions();

  Engine::TouchCallback OnClicked;
  Runtime::Handle<Runtime::GameObject> m_TileTemplate;

 private:
  REFLECTED(TileWall);

  void Awake() override;
  void Wire(Engine::LongPressDraggable& touchable) override;

  Runtime::Handle<Runtime::Sprite> m_GreenTile;
  Runtime::Handle<Runtime::Sprite> m_RedTile;
  Runtime::Handle<WallGridSystem> m_Grid;
  std::vector<Runtime::Vector3> m_Positions;
  int m_AreaWidth = 0;
};

}  // namespace GamePlay
