/*
 * Checks the arithmetic that places grid cells and the line strips drawn from it, without loading
 * a map. The first tests cover the isometric helper, the floor and wall grid systems, the display
 * mode in MapConfig and the surface materials. The strip tests then compare renderer points with
 * cell positions, either through the grid system or back through the tilemap's layout. The display
 * mode lives in a singleton and decides how many lines a zone grid draws, so each test has to
 * leave it at its usual value.
 */
#include <gmock/gmock.h>

#include <climits>

#include "client/world/map/grid_renderers.h"
#include "client/world/map/grid_systems.h"
#include "client/world/map/isometric.h"
#include "client/world/map/map_config.h"
#include "runtime/render/renderers/line_renderer.h"
#include "runtime/render/renderers/sorting_group.h"
#include "runtime/render/tilemaps/tilemap.h"
#include "runtime/scene/grid_layout.h"
#include "runtime/scene/transform.h"
#include "tests/support/test_app.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using testing::ElementsAre;

MATCHER_P2(Near, expected, tolerance, "") {
  return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance &&
         std::abs(arg.z - expected.z) <= tolerance;
}

class MapGridsTest : public testing::Test {
 protected:
  // MapConfig outlives the test, so a mode set in one test would change the line counts of the
  // next.
  void TearDown() override { MapConfig::Instance()->SetGridDisplayMode(GridDisplayMode::EveryTwoCells, 1); }

  template <class T>
  static Handle<T> Make() {
    return GameObject::Make("grid")->AddComponent<T>();
  }

  // The cell corners of a zone grid's strip, in the map's cells.
  static std::vector<Vector3Int> CellsOf(const LineRenderer& strip, const Tilemap& tilemap) {
    // The points are expected on cell corners, so the cell coordinates are whole numbers apart
    // from float error. Rounding to the nearest keeps 1.9999 at 2, where a plain cast would give
    // 1.
    std::vector<Vector3Int> cells;
    for (const Vector3 point : strip.Positions()) {
      const Vector3 cell = tilemap.LayoutGrid()->LocalToCellInterpolated(point);
      cells.push_back({static_cast<int>(std::lround(cell.x)), static_cast<int>(std::lround(cell.y)), 0});
    }
    return cells;
  }

  Testing::TestApp app{{.settings = {{"render.sortingLayers", "Terrain,Default"}}}};
};

TEST_F(MapGridsTest, IsometricStepsAreHalfATileAcrossAndAQuarterUp) {
  // Across is (3 - 1) / 2 = 1 and up is (3 + 1) / 4 = 1. The UI form below gives 100 to the unit,
  // times the scale of 2.
  EXPECT_EQ(IsometricGrid::ToLocal(3, 1), Vector2(1, 1));
  EXPECT_EQ(IsometricGrid::ToUiLocal(3, 1, 2), Vector2(200, 200));
  EXPECT_EQ(IsometricGrid::AxesToLocal(1, 1), Vector2(0, 0.5f));
}

TEST_F(MapGridsTest, GridSystemsConvertByTheirBasis) {
  const auto floor = Make<MapGridSystem>();
  // Two steps of the right vector (50, 25) from cell (0, 0) end at the object's origin, so by
  // default cell (0, 0) lies at (-100, -50).
  EXPECT_EQ(floor->GridToLocal(2, 0), Vector3());
  EXPECT_EQ(floor->LocalRight(), Vector3(50, 25, 0));
  EXPECT_EQ(floor->LocalUp(), Vector3(-50, 25, 0));
  for (const auto& [x, y, valid] :
       {std::tuple{24, 10, true}, {0, 0, true}, {-1, 0, false}, {25, 0, false}, {0, 11, false}}) {
    EXPECT_EQ(floor->IsValidGridPosition(x, y), valid) << x << ", " << y;
  }

  const auto wall = Make<WallGridSystem>();
  wall->SetWallDirection(WallDirection::SouthWest);
  EXPECT_THAT(wall->LocalRight(), Near(Vector3(-0.894f, -0.447f, 0), 1e-3f));
  EXPECT_EQ(wall->LocalUp(), Vector3(0, 1, 0));
  wall->SetWallDirection(WallDirection::NorthEast);
  wall->SetGridOffset(0, 0, true);
  wall->GetTransform()->SetPosition({1, 2, 0});
  // The walls' up vector is straight, so that the way back is exact.
  const Vector3 world = wall->GetTransform()->TransformPoint(wall->GridToLocal(3, 4));
  // The small push moves the point off the cell's corner, so a rounding error cannot land it in
  // cell 2 or 3 instead.
  EXPECT_EQ(wall->WorldToGrid(world + Vector3(0.01f, 0.01f, 0)), std::pair(3, 4));
  // The raised part works out at (0.25 + 0.56 - 0.25) * 0.5, about 0.28, so cell (0, 0) is at y =
  // 2.28 while x stays at the wall's own 1.
  EXPECT_THAT(wall->GridToWorld(0, 0), Near(Vector3(1, 2 + (0.56f * 0.447f + 0.56f - 0.25f) * 0.5f, 0), 1e-3f));

  // A zero cell size divides by zero: the smallest integer on both axes, never undefined behaviour.
  const auto flat = app.Spawn(R"({"name": "flat", "components": [{"type": "MapGridSystem", "m_CellSizeX": 0}]})");
  EXPECT_EQ(flat->GetComponent<MapGridSystem>()->WorldToGrid({1, 1, 0}), std::pair(INT_MIN, INT_MIN));
}

TEST_F(MapGridsTest, TheGridStepAndOffsetsFollowTheDisplayMode) {
  MapConfig& config = *MapConfig::Instance();
  // The usual mode is EveryTwoCells, which is also what TearDown puts back; its custom step of 1
  // plays no part in the answer.
  EXPECT_EQ(config.GetGridStep(), 2);
  // The columns are the mode, the custom step, then the expected step and two offsets. Only Custom
  // uses the custom step, and it hands back even 0 unchanged; the other modes ignore the 4.
  for (const auto& [mode, custom, step, parent, resource] : {std::tuple{GridDisplayMode::Custom, 4, 4, 0.0f, 0.0f},
                                                             {GridDisplayMode::Custom, 0, 0, 0.0f, 0.0f},
                                                             {GridDisplayMode::EveryCell, 4, 1, 0.0f, 0.0f},
                                                             {GridDisplayMode::EveryTwoCells, 4, 2, 0.25f, -0.25f},
                                                             {GridDisplayMode::EveryThreeCells, 4, 3, 0.75f, 0.0f}}) {
    config.SetGridDisplayMode(mode, custom);
    EXPECT_EQ(config.GetGridStep(), step);
    EXPECT_EQ(config.SurfaceParentOffsetY(), parent);
    EXPECT_EQ(config.SurfaceResObjOffsetY(), resource);
  }
}

TEST_F(MapGridsTest, SurfaceMaterialsAreFoundByNameInAnyCase) {
  using namespace SurfaceMaterialTypeExtend;
  EXPECT_EQ(GetSurfaceMaterialType("SAND"), SurfaceMaterialType::Sand);
  EXPECT_EQ(GetSurfaceMaterialType("stone"), SurfaceMaterialType::Common);
  EXPECT_EQ(GetDefaultSortingOrder(SurfaceMaterialType::Common), INT_MIN);
  EXPECT_EQ(GetDefaultSortingOrder(SurfaceMaterialType::Magma), INT_MIN);
  EXPECT_EQ(GetDefaultResourceName(SurfaceMaterialType::Common), "");
  EXPECT_EQ(GetDefaultResourceName(SurfaceMaterialType::Shallow), "shallow");
  EXPECT_FALSE(IsBlock(SurfaceMaterialType::Sand));
}

TEST_F(MapGridsTest, AGridRendererJoinsEachAxisIntoOneZigZagStrip) {
  const auto object = GameObject::Make("wall");
  // While the object is inactive both components can be added before either wakes. Activating it
  // then draws the lines with no call to CreateGridLines.
  object->SetActive(false);
  const auto system = object->AddComponent<MapGridSystem>();
  const auto lines = object->AddComponent<GridRenderer>();
  object->SetActive(true);
  // The default grid is 25 by 11, and each line takes two points: 25 * 2 = 50 and 11 * 2 = 22. The
  // lines run through cells 0 to 24 and 0 to 10, with none at 25 or 11.
  EXPECT_EQ(lines->VerticalLines()->PositionCount(), 50);
  EXPECT_EQ(lines->HorizontalLines()->PositionCount(), 22);
  EXPECT_EQ(lines->RootGroup()->SortingOrder(), 30000);
  EXPECT_EQ(lines->RootGroup()->SortingLayerName(), "Terrain");
  // Each second segment runs back, so that consecutive ones meet.
  EXPECT_EQ(lines->VerticalLines()->GetPosition(1), system->GridToLocal(0, 10));
  EXPECT_EQ(lines->VerticalLines()->GetPosition(2), system->GridToLocal(1, 10));

  // A size of 5 with step 2 has lines at 0, 2 and 4, so 6 points. Step 0 draws the first line and
  // stops, which gives 2 points instead of an endless loop. A negative step or an empty side draws
  // nothing, and the strip may then be null, hence the checks before PositionCount.
  for (const auto& [width, height, step, vertical, horizontal] :
       {std::tuple{5, 5, 2, 6, 6}, {5, 5, 0, 2, 2}, {5, 5, -1, 0, 0}, {0, 5, 1, 0, 0}}) {
    system->SetGridSize(width, height, true);
    lines->SetGridStep(step, step);
    lines->CreateGridLines();
    const int count = lines->VerticalLines() ? lines->VerticalLines()->PositionCount() : 0;
    EXPECT_EQ(count, vertical) << width << " x " << height << " by " << step;
    EXPECT_EQ(lines->HorizontalLines() ? lines->HorizontalLines()->PositionCount() : 0, horizontal);
  }
  system->SetGridSize(5, 5, true);
  lines->SetGridStep(2, 2);
  lines->CreateGridLines();
  // The line at 4 is the third, so it takes points 4 and 5 and runs forwards again, from (4, 0) to
  // (4, 4).
  EXPECT_EQ(lines->VerticalLines()->GetPosition(4), system->GridToLocal(4, 0));
  EXPECT_EQ(lines->VerticalLines()->GetPosition(5), system->GridToLocal(4, 4));
}

// A zone of the map, with an isometric grid of (1, 0.5) above it.
class ZoneGridTest : public MapGridsTest {
 protected:
  // The zone is made as a child of the map, whose layout is already set, so its tilemap works in
  // the map's cells. No area is given here, so a test starts with no strips.
  ZoneGridTest() {
    const auto map = GameObject::Make("map");
    const auto layout = map->AddComponent<GridLayout>();
    layout->SetLayout(CellLayout::Isometric);
    layout->SetCellSize({1, 0.5f, 0});
    const auto zone = GameObject::Make("Zone_1", map->GetTransform());
    tilemap = zone->AddComponent<Tilemap>();
    lines = zone->AddComponent<MapGridRenderer>();
  }

  Handle<Tilemap> tilemap;
  Handle<MapGridRenderer> lines;
};

TEST_F(ZoneGridTest, AZoneGridDrawsALineInEveryGridStepOfItsArea) {
  EXPECT_FALSE(lines->VerticalLines());
  // Columns run from -3 to -3 + 6 = 3 in steps of 2: -3, -1, 1 and 3, four lines and eight points.
  // Rows are 2, 4 and 6. Unlike GridRenderer, a zone grid also draws the line on its far edge when
  // a step lands there.
  lines->SetGridOffset(-3, 2, false);
  lines->SetGridSize(6, 4, true);
  EXPECT_THAT(CellsOf(*lines->VerticalLines(), *tilemap),
              ElementsAre(Vector3Int{-3, 2, 0}, Vector3Int{-3, 6, 0}, Vector3Int{-1, 6, 0}, Vector3Int{-1, 2, 0},
                          Vector3Int{1, 2, 0}, Vector3Int{1, 6, 0}, Vector3Int{3, 6, 0}, Vector3Int{3, 2, 0}));
  EXPECT_THAT(CellsOf(*lines->HorizontalLines(), *tilemap),
              ElementsAre(Vector3Int{-3, 2, 0}, Vector3Int{3, 2, 0}, Vector3Int{3, 4, 0}, Vector3Int{-3, 4, 0},
                          Vector3Int{-3, 6, 0}, Vector3Int{3, 6, 0}));
  EXPECT_EQ(lines->VerticalLines()->SortingOrder(), 8);
  EXPECT_EQ(lines->BoundsLines()->SortingOrder(), 9);

  lines->SetShowBounds(true);
  // Five points for four corners: the first is repeated to close the outline.
  EXPECT_THAT(CellsOf(*lines->BoundsLines(), *tilemap),
              ElementsAre(Vector3Int{-3, 2, 0}, Vector3Int{3, 2, 0}, Vector3Int{3, 6, 0}, Vector3Int{-3, 6, 0},
                          Vector3Int{-3, 2, 0}));
  lines->SetSortingOrder(40);
  EXPECT_EQ(lines->RootGroup()->SortingOrder(), 40);
  EXPECT_EQ(lines->BoundsLines()->SortingOrder(), 41);

  // A custom step below one draws every cell, and is still answered as set.
  MapConfig::Instance()->SetGridDisplayMode(GridDisplayMode::Custom, 0);
  lines->CreateGridLines();
  // At a step of one the columns are -3 to 3, seven lines of two points each.
  EXPECT_EQ(lines->VerticalLines()->PositionCount(), 14);
  EXPECT_EQ(MapConfig::Instance()->GetGridStep(), 0);
}

TEST_F(ZoneGridTest, HidingTheGridHidesItsOutlineAndShowingItDrawsWhatItMissed) {
  lines->SetShowBounds(true);
  lines->SetGridSize(2, 2, true);
  lines->SetShowGrid(false);
  EXPECT_FALSE(lines->VerticalLines()->IsEnabled());
  EXPECT_FALSE(lines->BoundsLines()->IsEnabled());

  // The area changes while the grid is hidden. Showing it must bring the strips up to date, or
  // they would still start at the old corner (0, 0) instead of (10, 10).
  lines->SetGridOffset(10, 10, false);
  lines->SetGridSize(4, 4, true);
  lines->SetShowGrid(true);
  EXPECT_TRUE(lines->BoundsLines()->IsEnabled());
  EXPECT_EQ(CellsOf(*lines->BoundsLines(), *tilemap).front(), (Vector3Int{10, 10, 0}));
  EXPECT_EQ(CellsOf(*lines->VerticalLines(), *tilemap).front(), (Vector3Int{10, 10, 0}));

  lines->SetShowBounds(false);
  // A refresh while the grid is shown must respect the outline's own switch and not bring the
  // outline back.
  lines->UpdateGridVisibility();
  EXPECT_TRUE(lines->VerticalLines()->IsEnabled());
  EXPECT_FALSE(lines->BoundsLines()->IsEnabled());

  // Turning the outline on or off shows or hides it at once, whatever the visibility was before.
  lines->SetShowBounds(true);
  EXPECT_TRUE(lines->BoundsLines()->IsEnabled());
  lines->SetShowBounds(false);
  EXPECT_FALSE(lines->BoundsLines()->IsEnabled());
}

}  // namespace
}  // namespace GamePlay
