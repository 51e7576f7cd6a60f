/*
 * Checks a table built from row and cell objects: its sizes, colours, texts, border lines and text
 * groups. Most tests call Init from Lua, which makes six rows by four columns, then change one
 * property and read the cells back; the border tests use Table instead, for a small grid with
 * known sizes. Changes show at once, so steps are needed just where pixels are read. The row
 * limits are static and outlive a test, which is why the fixture restores the maximum when it
 * goes.
 */
#include "client/ui/grid/text_properties.h"
#include "client/ui/grid/ui_grid.h"
#include "client/ui/grid/ui_line_renderer.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/ui/lists/list_fixture.h"
#include "tests/support/pixels.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;

// An empty grid whose bottom left is at (100, 100) of the screen, its content and borders hanging from its top left.
// It is the script's `grid`.
class GridTest : public Testing::ListTest {
 protected:
  // The pivot at the bottom left makes the table grow up and to the right from (100, 100), which
  // the pixel test relies on. The layout group controls no child sizes, so the cells keep those
  // that the grid gives them. The two TextProperties serve as the header's and the body's group.
  GridTest() {
    const auto object = host.app.Spawn(R"(
      {"name": "grid", "rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_Pivot": [0, 0],
                                "m_AnchoredPosition": [100, 100], "m_SizeDelta": [100, 100]},
       "components": [{"type": "UIGrid"}, {"type": "TextProperties"}, {"type": "TextProperties"}],
       "children": [
         {"name": "Content", "rect": {"m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1], "m_Pivot": [0, 1]},
          "components": [{"type": "VerticalLayoutGroup", "m_ChildControlWidth": false, "m_ChildControlHeight": false,
                          "m_ChildForceExpandWidth": false, "m_ChildForceExpandHeight": false}]},
         {"name": "Borders", "rect": {"m_AnchorMin": [0, 1], "m_AnchorMax": [0, 1], "m_Pivot": [0, 1]},
          "components": [{"type": "UILineRenderer", "m_Color": "#000000"}]}]})",
                                       canvas->GetTransform());
    grid = object->GetComponent<UIGrid>();
    Lua().Globals().Set("grid", grid);
  }
  ~GridTest() override {
    UIGrid::MAX_ROWS = 20;  // a static that a test may have raised
  }
  // Needs a cell inside the table, since the image is used without a check.
  Color CellColor(int row, int column) const { return grid->GetCellImage(row, column)->GetColor(); }
  std::vector<std::string> RowTexts(int row) const {
    std::vector<std::string> texts;
    for (int c = 0; c < grid->Columns(); ++c) texts.push_back(grid->GetCell(row, c)->GetText());
    return texts;
  }
  Handle<UILineRenderer> Lines() const {
    return grid->GetTransform()->Find("Borders")->GetGameObject()->GetComponent<UILineRenderer>();
  }
  // A table of `rows` rows 30 high and `columns` columns 100 wide.
  void Table(int rows, int columns) const {
    // The columns must exist before their widths are set. Init is not called, so there is no
    // header and no stripes; Table(2, 3) comes to 300 by 60.
    grid->SetRows(rows);
    grid->SetColumns(columns);
    for (int c = 0; c < columns; ++c) grid->UpdateColumnWidth(100, c);
  }

  Handle<UIGrid> grid;
};

TEST_F(GridTest, InitMakesAStripedTableOfSixByFourWithAHeader) {
  Lua().DoString("grid:Init()");
  EXPECT_EQ(grid->Rows(), 6);
  EXPECT_EQ(grid->Columns(), 4);
  EXPECT_THAT(grid->ColumnsWidth(), ElementsAre(200, 200, 200, 200));
  EXPECT_THAT(grid->RowsHeight(), ElementsAre(30, 30, 30, 30, 30, 30));
  // Four columns of 200 make 800, and six rows of 30 make 180.
  EXPECT_EQ(UIGrid::GetRectSize(*grid->GetGameObject()->GetRectTransform()), Vector2(800, 180));
  EXPECT_THAT(RowTexts(3), ElementsAre("column0", "column1", "column2", "column3"));
  const Color orange = *Color::Parse("#FF9600"), grey = *Color::Parse("#ECECEC");
  EXPECT_EQ(CellColor(0, 1), orange);
  EXPECT_NE(CellColor(0, 0), orange);  // never painted
  // Odd rows are grey and even ones white, counted from the header as row 0.
  for (int row = 1; row < 6; ++row) EXPECT_EQ(CellColor(row, 2), row % 2 ? grey : Color::White()) << row;
  EXPECT_EQ(grid->HeaderCellProperties()->SelectionMethod(), GroupSelectionMethod::Header);
  EXPECT_EQ(grid->BodyCellProperties()->SelectionMethod(), GroupSelectionMethod::Body);
  // The vertical lines, without the header line: the header was off when the borders were made.
  EXPECT_EQ(Lines()->Points().size(), 10u);
  // Four columns have five vertical lines with two ends each, hence the ten points.
  EXPECT_EQ(Lines()->LineThickness(), 1);
}

TEST_F(GridTest, ColumnsGrowByTheAverageWidthAndShrinkFromTheRight) {
  // The new column gets the average of the existing widths, here 200.
  Lua().DoString("grid:Init() grid.Columns = 5");
  EXPECT_EQ(grid->ColumnsWidth().back(), 200);
  grid->UpdateColumnWidth(100, 0);
  Lua().DoString("grid.Columns = 6");
  EXPECT_EQ(grid->ColumnsWidth().back(), 180);  // (100 + 4 * 200) / 5
  Lua().DoString("grid.Columns = 2");
  // The columns that stay keep their own widths; nothing is averaged again. Together they make the
  // 300 checked below.
  EXPECT_THAT(grid->ColumnsWidth(), ElementsAre(100, 200));
  // Counted without a step in between, so the removed cells must leave their row at once.
  for (const auto& row : grid->GridRows()) EXPECT_EQ(row->GetTransform()->Find("cells")->ChildCount(), 2);
  EXPECT_FALSE(grid->GetCell(0, 2));
  EXPECT_EQ(UIGrid::GetRectSize(*grid->GetGameObject()->GetRectTransform()).x, 300);
}

TEST_F(GridTest, RowsAreBoundedByStaticsThatLuaCanRaise) {
  // 0 and 21 lie outside the limits and are refused. They are not moved to the nearest limit,
  // which would give 20 rows.
  Lua().DoString("grid:Init() grid.Rows = 0 grid.Rows = 21");
  EXPECT_EQ(grid->Rows(), 6);
  Lua().DoString("Host.Engine.UIGrid.MAX_ROWS = 30 grid.Rows = 21");
  EXPECT_EQ(grid->Rows(), 21);
  EXPECT_EQ(grid->GridRows().size(), 21u);
  // Names count from zero, so the last of 21 rows is "row20".
  EXPECT_EQ(grid->GridRows()[20]->Name(), "row20");
  Lua().DoString("grid.Rows = 3");
  EXPECT_EQ(grid->GetTransform()->Find("Content")->ChildCount(), 3);
  EXPECT_EQ(Lua().DoString("return Host.Engine.UIGrid.MIN_COL")[0], Value(1));
}

TEST_F(GridTest, ResizingScalesOnlyTheSizesThatDoNotAlreadyMatch) {
  Lua().DoString("grid:Init() grid.Rows = 3 grid.Columns = 2");
  grid->UpdateColumnWidth(100, 0);
  grid->UpdateColumnWidth(300, 1);
  // The widths add up to 100 + 300 = 400 and the heights to 3 * 30 = 90. Both match the request,
  // so the uneven columns are left alone.
  Lua().DoString("grid:ResizeTable(Host.Runtime.Vector2(400, 90))");
  EXPECT_THAT(grid->ColumnsWidth(), ElementsAre(100, 300));
  EXPECT_THAT(grid->RowsHeight(), ElementsAre(30, 30, 30));
  grid->UpdateColumnWidth(100, 1);
  // Now the widths add up to 200 and are doubled to reach 400, while the heights match already and
  // stay.
  grid->ResizeTable({400, 90});
  EXPECT_THAT(grid->ColumnsWidth(), ElementsAre(200, 200));
  const auto content = grid->GetTransform()->Find("Content").As<RectTransform>();
  EXPECT_EQ(content->SizeDelta(), Vector2(400, 90));
  // The grid's own rect is left as the last change of a width made it.
  EXPECT_EQ(UIGrid::GetRectSize(*grid->GetGameObject()->GetRectTransform()), Vector2(200, 90));
  // Lua gets the width and the height as two results: 200 + 90 = 290.
  EXPECT_EQ(Lua().DoString("local w, h = grid:GetRectSize(grid.Transform) return w + h")[0], Value(290));
}

TEST_F(GridTest, CellsOutsideTheTableAreNone) {
  Lua().DoString("grid:Init()");
  EXPECT_TRUE(Lua().DoString("return grid:GetCell(-1, 0) == nil and grid:GetCell(2, 99) == nil")[0] == Value(true));
  // The write to column 99 is dropped without an error, so the chunk runs to its end.
  Lua().DoString("grid:SetText(2, 1, 'two one') grid:SetText(2, 99, 'nowhere')");
  EXPECT_EQ(grid->GetCell(2, 1)->GetText(), "two one");
}

TEST_F(GridTest, PaintingLeavesTheFirstCellAndFollowsTheHeaderAndFirstColumn) {
  Lua().DoString("grid:Init()");
  // Init leaves this cell unpainted, so its colour is remembered and compared after the repaints
  // instead of being named.
  const Color before = CellColor(0, 0);
  Lua().DoString("grid.MainColor = Host.Runtime.Color(0, 0, 1, 1)");
  EXPECT_EQ(CellColor(2, 0), Color(0, 0, 1, 1));
  EXPECT_EQ(CellColor(0, 2), *Color::Parse("#FF9600"));
  Lua().DoString("grid.Header = false");
  // Without a header, row 0 is striped like the rest, and as an even row it takes the main colour.
  EXPECT_EQ(CellColor(0, 2), Color(0, 0, 1, 1));
  EXPECT_EQ(CellColor(0, 0), before);
  Lua().DoString("grid.FirstColumnColor = Host.Runtime.Color(1, 0, 0, 1) grid.FirstColumn = true");
  EXPECT_EQ(CellColor(3, 0), Color(1, 0, 0, 1));
  Lua().DoString("grid.FirstColumn = false");
  // The column goes back to its stripe: row 3 is odd, so grey and not the new main colour.
  EXPECT_EQ(CellColor(3, 0), *Color::Parse("#ECECEC"));
  EXPECT_EQ(CellColor(0, 0), before);
}

TEST_F(GridTest, TextFollowsTheRowHeightWhenAsked) {
  Lua().DoString("grid:Init() grid:UpdateRowHeight(50, 2)");
  grid->SetTextAutoScale(true);
  // Both sizes are 0.4 of the row's height: 50 gives 20 and 30 gives 12.
  EXPECT_EQ(grid->GetCell(2, 3)->FontSize(), 20);
  EXPECT_EQ(grid->GetCell(1, 3)->FontSize(), 12);
}

TEST_F(GridTest, AllBordersAreLengthenedHorizontalsThenVerticals) {
  Table(2, 3);
  grid->SetBorderThickness(2);
  grid->SetBorderType(BorderType::All);
  // The left and top edges in the coordinates of the Borders object, which hangs from the table's
  // top left; rows therefore run to negative y.
  const float l = 0, t = 0;
  // Two rows have three horizontal lines, at 0, -30 and -60, and three columns have four
  // verticals. The horizontals reach half the thickness, 1, beyond either end, so that the corners
  // are filled.
  EXPECT_THAT(Lines()->Points(),
              ElementsAre(Vector2(l - 1, t), Vector2(l + 301, t), Vector2(l - 1, t - 30), Vector2(l + 301, t - 30),
                          Vector2(l - 1, t - 60), Vector2(l + 301, t - 60), Vector2(l, t), Vector2(l, t - 60),
                          Vector2(l + 100, t), Vector2(l + 100, t - 60), Vector2(l + 200, t), Vector2(l + 200, t - 60),
                          Vector2(l + 300, t), Vector2(l + 300, t - 60)));
  grid->SetBorderType(BorderType::Outline);
  // For an outline it is the verticals that are lengthened, from 1 down to -61, and the
  // horizontals keep the plain width.
  EXPECT_THAT(Lines()->Points(), ElementsAre(Vector2(0, -61), Vector2(0, 1), Vector2(0, 0), Vector2(300, 0),
                                             Vector2(300, 1), Vector2(300, -61), Vector2(300, -60), Vector2(0, -60)));
  grid->SetBorderType(BorderType::None);
  EXPECT_FALSE(grid->GetTransform()->Find("Borders")->GetGameObject()->IsActiveSelf());
}

TEST_F(GridTest, TheLinesAreDrawnWhereTheyShouldBe) {
  Table(2, 3);
  grid->SetBorderColor(Color(1, 0, 0, 1));
  grid->SetBorderThickness(4);
  grid->SetBorderType(BorderType::All);
  host.app.StepDrawn();
  const Bitmap picture = Testing::Screenshot();
  const auto red = Testing::IsColor({255, 0, 0}, 40);
  // The table covers 100 to 400 across and 100 to 160 up the screen, so the line between the rows
  // is at 130 and the column lines are at 200 and 300. A thickness of 4 puts 2 pixels on either
  // side.
  EXPECT_THAT(picture.Pixel(150, 130), red);  // between the rows
  EXPECT_THAT(picture.Pixel(200, 115), red);  // between the first two columns
  EXPECT_THAT(picture.Pixel(100, 101), red);  // the left edge
  EXPECT_THAT(picture.Pixel(150, 115), testing::Not(red));
  EXPECT_THAT(picture.Pixel(450, 115), testing::Not(red));  // right of the table
}

TEST_F(GridTest, TheLineGraphicDrawsPairsAndRefusesHugeMeshes) {
  const auto lines = Lines();
  lines->SetPoints({{0, 0}, {10, 0}, {20, 20}});
  lines->RefreshMesh();
  // Points are taken in pairs, so the third has no partner and is left out. One segment is four
  // vertices.
  EXPECT_EQ(lines->Segments().size(), 1u);
  EXPECT_EQ(lines->GetMesh().vertices.size(), 4u);
  EXPECT_EQ(lines->Segments()[0][0].position, Vector3(0, -1, 0));  // s - o, o = (0, 1)
  lines->SetPoints({{5, 5}, {5, 5}});
  lines->RefreshMesh();
  // A segment without length has no direction to be widened across. Its corners must fall
  // together; a division by zero would give NaN, which equals nothing.
  EXPECT_EQ(lines->Segments()[0][0].position, lines->Segments()[0][2].position);
  // 32002 points make 16001 segments, and four vertices for each come to 64004, just over the
  // limit of 64000. The mesh is then left empty, not cut short.
  lines->SetPoints(std::vector<Vector2>(32002, Vector2(1, 1)));
  lines->RefreshMesh();
  EXPECT_TRUE(lines->GetMesh().vertices.empty());
  EXPECT_THAT(host.app.TakeErrors(),
              ElementsAre(testing::HasSubstr(
                  "Max Verticies size is 64000, current mesh vertcies count is [64004] - Cannot Draw")));
}

TEST_F(GridTest, TextSettingsReachTheirGroupAndIgnoreWhatDoesNotChange) {
  Lua().DoString("grid:Init()");
  const auto body = grid->BodyCellProperties();
  const auto header = grid->HeaderCellProperties();
  // Too small a difference to count: the size must still be exactly 15 afterwards.
  Lua().DoString("grid.BodyCellProperties.FontSize = 15.0000001");
  EXPECT_EQ(body->FontSize(), 15);
  Lua().DoString("grid.BodyCellProperties.FontSize = 22");
  EXPECT_EQ(grid->GetCell(1, 1)->FontSize(), 22);
  // Row 0 belongs to the header's group, so the body's new size does not reach it.
  EXPECT_EQ(grid->GetCell(0, 1)->FontSize(), 15);
  header->SetVertexColor(Color(0, 1, 0, 1));
  EXPECT_EQ(grid->GetCell(0, 3)->GetColor(), Color(0, 1, 0, 1));
  EXPECT_EQ(grid->GetCell(1, 3)->GetColor(), Color::Black());
  // The header's colour must not disturb what was set on the body.
  EXPECT_EQ(body->FontSize(), 22);
}

TEST_F(GridTest, AGroupBeyondTheTableReachesTheCellsThatExist) {
  const auto object = host.app.Spawn(R"(
    {"name": "other", "rect": {}, "components": [{"type": "UIGrid"},
      {"type": "TextProperties", "m_SelectionMethod": "MinMax", "m_Min": [2, 4], "m_Max": [9, 9]},
      {"type": "TextProperties"}],
     "children": [{"name": "Content", "rect": {}},
                  {"name": "Borders", "rect": {}, "components": [{"type": "UILineRenderer"}]}]})",
                                     canvas->GetTransform());
  const auto other = object->GetComponent<UIGrid>();
  other->Init();
  // Init gives the body's group the Body method, as the first test shows, so the method is chosen
  // after it.
  other->BodyCellProperties()->SetSelectionMethod(GroupSelectionMethod::MinMax);
  other->BodyCellProperties()->SetAlignment(TextAlignment::TopLeft);
  // The limits are given as column, then row: columns from 2 and rows from 4. The upper limit of 9
  // lies beyond the 6 by 4 table, so the range ends at row 5 and column 3.
  EXPECT_EQ(other->GetCell(5, 3)->Alignment(), TextAlignment::TopLeft);
  EXPECT_EQ(other->GetCell(4, 2)->Alignment(), TextAlignment::TopLeft);
  // Row 3 is above the range here, and column 1 is left of it in the next check.
  EXPECT_EQ(other->GetCell(3, 3)->Alignment(), TextAlignment::Center);
  EXPECT_EQ(other->GetCell(5, 1)->Alignment(), TextAlignment::Center);
}

TEST_F(GridTest, SwitchingAutomaticSizingOffBringsTheCellsLimitsBack) {
  Lua().DoString("grid:Init()");
  const auto body = grid->BodyCellProperties();
  body->SetAutoSize(true);
  for (int row = 1; row < 6; ++row) {
    // Changes the cells directly, behind the group's back, so that the group can learn of 33 just
    // by reading it from them.
    for (int column = 0; column < 4; ++column) grid->GetCell(row, column)->SetFontSizeMax(33);
  }
  body->SetAutoSize(false);
  EXPECT_FALSE(grid->GetCell(2, 2)->AutoSize());
  EXPECT_EQ(body->FontSizeMax(), 33);  // from the last cell of the loop
  EXPECT_EQ(body->FontSizeMin(), grid->GetCell(5, 3)->FontSizeMin());
}

TEST_F(GridTest, WakingRebuildsTheTableFromTheRowObjects) {
  Lua().DoString("grid:Init() grid:SetText(4, 2, 'kept')");
  // The copy has to find its cells among its own row objects. Handles carried over from the
  // original would pass the text check but fail the last one, which wants a different cell.
  const auto copy = Instantiate(grid->GetGameObject(), canvas->GetTransform())->GetComponent<UIGrid>();
  EXPECT_EQ(copy->Rows(), 6);
  EXPECT_EQ(copy->Columns(), 4);
  EXPECT_EQ(copy->GetCell(4, 2)->GetText(), "kept");
  EXPECT_NE(copy->GetCell(4, 2), grid->GetCell(4, 2));
}

TEST_F(GridTest, AnOldRowOfBareTextsIsUpgradedToCells) {
  Lua().DoString("grid:Init()");
  const auto cells = grid->GridRows()[1]->GetTransform()->Find("cells");
  // The row has four cells already, so the bare text becomes its child number 4 and, once
  // upgraded, "cell_4".
  const auto bare = GameObject::MakeRect("legacy", cells);
  const auto text = bare->AddComponent<TextMesh>();
  text->SetText("old");
  text->SetFontSize(19);
  bare->GetRectTransform()->SetSizeDelta({120, 30});
  Lua().DoString("grid:UpgradeToNewDataStructure()");
  EXPECT_EQ(cells->GetChild(4)->Name(), "cell_4");
  // The text now sits one level deeper, on a child of the new cell.
  EXPECT_EQ(cells->GetChild(4)->Find("text")->GetGameObject()->GetComponent<TextMesh>()->GetText(), "old");
  // One longer row is enough to raise the count of columns; the other rows get no cell there, so
  // GetCell finds none in row 2.
  EXPECT_EQ(grid->Columns(), 5);
  EXPECT_EQ(grid->GetCell(1, 4)->FontSize(), 19);
  EXPECT_FALSE(grid->GetCell(2, 4));
}

}  // namespace
}  // namespace Engine
