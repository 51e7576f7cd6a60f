#include "client/ui/lists/ui_table_view.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/events/pointer_event_data.h"
#include "tests/client/ui/lists/list_fixture.h"

namespace Engine {
namespace {

using namespace Runtime;

class TableMotionTest : public Testing::ListTest {
 protected:
  Handle<UITableView> Table(Shape shape) {
    const auto table = MakeTable(shape);
    Fill(table);
    Ready(table);
    return table;
  }
  // Rows of 100 with gaps of 20 in one column, padded so that the content is `beyond` taller than the view.
  Handle<UITableView> Snapping(float beyond) {
    const int pad = static_cast<int>(beyond + 400 - 1300) / 2;
    const auto table = Table({.view = {100, 400},
                              .spacing = {0, 20},
                              .padding = fmt::format("[0, 0, {}, {}]", pad, pad),
                              .settings = R"(, "m_SnapToGrid": true)"});
    table->Reload(11);
    host.app.Step();
    return table;
  }
  static float At(const Handle<UITableView>& table) { return table->GetScrollRect()->Content()->AnchoredPosition().y; }
  void ReleaseAt(const Handle<UITableView>& table, float offset) {
    table->GetScrollRect()->Content()->SetAnchoredPosition({0, offset});
    host.app.Step();
    const auto event = PointerEventData::Create();
    table->OnBeginDrag(*event);
    table->OnEndDrag(*event);
    host.app.StepSeconds(0.5);
  }
  // How long the content takes to arrive, on a clock of hundredths.
  float SnapSeconds(const Handle<UITableView>& table, int group) {
    table->SnapToCell(group);
    const float target = table->GetTargetPosition(group).y;
    for (int step = 1; step < 100; ++step) {
      host.app.Step(1, 0.01);
      if (std::abs(At(table) - target) < 0.001f) return step * 0.01f;
    }
    return INFINITY;
  }
  static float Scale(const Handle<UIScrollCell>& cell) { return cell->GetTransform()->LocalScale().x; }
};

TEST_F(TableMotionTest, AReleasedDragSnapsToTheNearestGroupThatCanStartTheView) {
  for (const auto& [beyond, offset, group] :
       std::vector<std::tuple<float, float, int>>{{1000, 170, 1}, {1000, 180, 2}, {1030, 1030, 8}}) {
    const auto table = Snapping(beyond);
    ReleaseAt(table, offset);
    EXPECT_FLOAT_EQ(At(table), table->GetScrollOffset(group)) << offset;
    EXPECT_EQ(table->GetScrollRect()->MovementType(), ScrollMovement::Elastic);
    Destroy(table->GetGameObject());
    host.app.Step();
  }
}

TEST_F(TableMotionTest, ASnapTakesLongerTheFurtherItGoesWithinItsBounds) {
  const auto table = Snapping(1000);
  table->GetScrollRect()->Content()->SetAnchoredPosition({0, 260});
  host.app.Step();
  EXPECT_NEAR(SnapSeconds(table, 1), 0.06f, 0.011f);  // 140 units
  EXPECT_NEAR(SnapSeconds(table, 8), 0.15f, 0.011f);  // 840 units
  // Pulled past the start, it comes back quickly, the elastic movement clamped meanwhile and put back after.
  table->GetScrollRect()->Content()->SetAnchoredPosition({0, -50});
  host.app.Step();
  table->SnapToCell(2);
  EXPECT_EQ(table->GetScrollRect()->MovementType(), ScrollMovement::Clamped);
  host.app.Step(1, 0.09);
  EXPECT_NE(At(table), 240);
  host.app.Step(1, 0.02);
  EXPECT_FLOAT_EQ(At(table), 240);
  EXPECT_EQ(table->GetScrollRect()->MovementType(), ScrollMovement::Elastic);

  // A new drag interrupts a snap where it is, and the movement is elastic again.
  table->SnapToCell(7);
  host.app.Step(1, 0.01);
  const auto event = PointerEventData::Create();
  table->OnBeginDrag(*event);
  const float stopped = At(table);
  host.app.StepSeconds(0.3);
  EXPECT_EQ(At(table), stopped);
  EXPECT_EQ(table->GetScrollRect()->MovementType(), ScrollMovement::Elastic);
}

TEST_F(TableMotionTest, TheVisibleCellsPopInOneAfterAnother) {
  const auto table = Table({.settings = R"(, "m_EnableTween": true)"});
  table->Reload(24, true, true);
  const auto cell = [&](int index) { return table->GetCell(index); };
  EXPECT_EQ(Scale(cell(0)), 0);
  host.app.Step(1, 0.001);
  host.app.Step(5, 0.01);  // 0.051 s
  EXPECT_GT(Scale(cell(0)), 0);
  EXPECT_GT(Scale(cell(2)), 0);
  EXPECT_EQ(Scale(cell(3)), 0);
  host.app.StepSeconds(0.3 + 0.02 * 23 - 0.051 + 0.01, 0.01);
  for (int i = 0; i < 24; ++i) EXPECT_FLOAT_EQ(Scale(cell(i)), 1) << i;
  EXPECT_FLOAT_EQ(cell(23)->GetCanvasGroup()->Alpha(), 1);

  // Stopped halfway, the cells not reached stay hidden; finished, all show at once.
  table->DoTween();
  host.app.Step(3, 0.01);
  table->StopTween();
  host.app.StepSeconds(0.5, 0.01);
  EXPECT_FLOAT_EQ(Scale(cell(0)), 1);
  EXPECT_EQ(Scale(cell(23)), 0);
  table->ForceStopAnim();
  EXPECT_EQ(Scale(cell(23)), 1);
  EXPECT_EQ(cell(23)->GetCanvasGroup()->Alpha(), 1);
}

TEST_F(TableMotionTest, WithoutTheSettingThereIsNoFadeIn) {
  const auto table = Table({});
  table->Reload(24, true, true);
  host.app.Step();
  EXPECT_EQ(Scale(table->GetCell(5)), 1);
}

TEST_F(TableMotionTest, AViewportChangeIsLaidOutAtTheThirdEndOfFrame) {
  const auto table = Table({});
  table->Reload(120);
  table->ScrollToCell(30);
  host.app.Step();
  table->GetRectTransform()->SetSizeDelta({300, 400});
  host.app.Step(2);
  EXPECT_EQ(table->ColNum(), 6);
  host.app.Step();
  EXPECT_EQ(table->ColNum(), 3);
  // The columns changed: the view starts again at the first item of the row that led it.
  EXPECT_EQ(Shown(table).front(), 30);
  EXPECT_EQ(Label(table->GetCell(30)), "30");

  // A change that keeps the counts only places the groups again.
  table->GetRectTransform()->SetSizeDelta({320, 400});
  host.app.Step(3);
  EXPECT_EQ(table->ColNum(), 3);
  EXPECT_FLOAT_EQ(table->CrossOffset(), 10);
  EXPECT_FLOAT_EQ(table->GetCell(30)->Left(), 10);
  // Within half a unit nothing is laid out again.
  table->GetRectTransform()->SetSizeDelta({320.4f, 400});
  host.app.Step(3);
  EXPECT_FLOAT_EQ(table->CrossOffset(), 10);
}

TEST_F(TableMotionTest, OnReverseListsTheGroupAskedForComesToTheStart) {
  for (const bool horizontal : {false, true}) {
    const Vector2 view = horizontal ? Vector2(400, 300) : Vector2(300, 400);
    auto table =
        Table({.view = view, .settings = R"(, "m_SnapToGrid": true)", .horizontal = horizontal, .reverse = true});
    table->Reload(90);
    host.app.Step();
    const Rect frame = WorldRect(*table->GetRectTransform());
    // The start edge of the cell that the view begins with.
    const auto startsAt = [&](int index) {
      const Rect cell = WorldRect(*table->GetCell(index)->Rect());
      return horizontal ? cell.XMax() - frame.XMax() : cell.YMin() - frame.YMin();
    };
    EXPECT_FLOAT_EQ(startsAt(0), 0) << horizontal;
    table->ScrollToGroup(5);
    host.app.Step();
    EXPECT_FLOAT_EQ(startsAt(15), 0) << horizontal;
    table->SnapToCell(30);
    host.app.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(startsAt(30), 0) << horizontal;
    table->Reload(90, false, false, 60);
    host.app.Step();
    EXPECT_FLOAT_EQ(startsAt(60), 0) << horizontal;
    EXPECT_EQ(Label(table->GetCell(60)), "60");
    Destroy(table->GetGameObject());
    host.app.Step();
  }
}

}  // namespace
}  // namespace Engine
