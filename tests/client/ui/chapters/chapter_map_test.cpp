#include <cmath>

#include "client/ui/framework/chapters/ui_chapter_map.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/text/text.h"
#include "tests/client/ui/widgets/widget_test.h"

namespace GamePlay {
namespace {

using namespace Runtime;

constexpr char kLine[] =
    R"({"name": "line", "rect": {}, "components": [{"type": "UIChapterDrawNode", "lineImg": {"ref": "Image"}}],
                             "children": [{"name": "Image", "rect": {}, "components": [{"type": "Image"}]}]})";

class ChapterMapTest : public Testing::WidgetTest {
 protected:
  Handle<UIChapterDrawNode> Line() { return Spawn<UIChapterDrawNode>(kLine); }
  static float Turn(const Transform& transform) { return transform.Rotation().EulerAngles().z; }
};

TEST_F(ChapterMapTest, ALineStretchesAndTurnsBetweenItsEnds) {
  const auto line = Line();
  line->DrawLineByPos({0, 0}, {100, 100});
  EXPECT_EQ(line->lineImg->AnchoredPosition(), (Vector2{50, 50}));
  EXPECT_NEAR(line->lineImg->SizeDelta().x, 141.42136f, 1e-4);
  EXPECT_EQ(line->lineImg->SizeDelta().y, 5);
  EXPECT_NEAR(Turn(*line->lineImg), 45, 1e-3);
  line->DrawLineByPos({100, 0}, {0, 0});
  EXPECT_NEAR(Turn(*line->lineImg), 180, 1e-3);
}

TEST_F(ChapterMapTest, ThePathJoinsTheFirstPointsOnly) {
  std::string points;
  for (int i = 0; i < 5; ++i)
    points += fmt::format(
        R"({}{{"name": "p{}", "rect": {{"m_AnchoredPosition": [{}, {}]}}, "components": [{{"type": "Image"}}]}})",
        i ? "," : "", i, i * 100, i % 2 * 100);
  const auto path = Spawn<UIChapterSize>(fmt::format(R"({{"name": "path", "rect": {{}},
      "components": [{{"type": "UIChapterSize", "m_LineParent": {{"ref": "Lines"}}, "m_PointParent": {{"ref": "Points"}},
                       "m_LinePfb": {{"ref": "Template"}}}}],
      "children": [{{"name": "Lines", "rect": {{}}}}, {{"name": "Points", "rect": {{}}, "children": [{}]}},
                   {{"name": "Template", "active": false, "rect": {{}}, "components": [{{"type": "UIChapterDrawNode", "lineImg": {{"ref": "Image"}}}}],
                    "children": [{{"name": "Image", "rect": {{}}, "components": [{{"type": "Image"}}]}}]}}]}})",
                                                     points));
  const auto lines = path->GetTransform()->Find("Lines");
  const auto count = [&] {
    app.Step();
    return lines->ChildCount();
  };
  EXPECT_EQ(count(), 4);
  // Its point images hide.
  EXPECT_FALSE(path->GetTransform()->Find("Points/p0")->GetGameObject()->GetComponent<Image>()->IsEnabled());
  app.Lua().Globals().Set("path", path);
  app.Lua().DoString("path:SetDataCount(3) assert(path:GetItems().Count == 3)");
  EXPECT_EQ(count(), 2);
  const auto second = lines->GetChild(1)->GetGameObject()->GetComponent<UIChapterDrawNode>();
  EXPECT_EQ(second->lineImg->AnchoredPosition(), (Vector2{150, 50}));
  app.Lua().DoString("path:SetDataCount(0)");
  EXPECT_EQ(count(), 0);
  EXPECT_TRUE(path->GetItems().empty());
  app.Lua().DoString("path:RefshAll() path:DrawLine()");
  EXPECT_EQ(count(), 4);
}

TEST_F(ChapterMapTest, ARowPutsItsPointsOnAlternateSidesAndDrawsDownToTheNext) {
  const auto row = Spawn<UIDrawNode>(fmt::format(R"({{"name": "row", "rect": {{"m_SizeDelta": [600, 150]}},
      "components": [{{"type": "UIDrawNode", "linePoint": {{"ref": "Line"}}, "infoPoint": {{"ref": "Info"}}, "m_drawNode": {{"ref": "line"}}}}],
      "children": [{{"name": "Line", "rect": {{}}}}, {{"name": "Info", "rect": {{"m_AnchoredPosition": [0, 30]}}}}, {}]}})",
                                                 kLine));
  const auto linePoint = row->linePoint, infoPoint = row->infoPoint;
  row->DrawPoint(1, 20, true);
  EXPECT_EQ(linePoint->LocalPosition(), (Vector3{-200, 0, 0}));
  EXPECT_EQ(infoPoint->LocalPosition(), (Vector3{300, 30, 0}));
  const auto image = row->m_drawNode->lineImg;
  EXPECT_EQ(image->AnchoredPosition(), (Vector2{0, -85}));
  EXPECT_NEAR(image->SizeDelta().x, std::hypot(400.0f, 170.0f), 1e-3);

  row->DrawPoint(2, 20, false);
  EXPECT_EQ(linePoint->LocalPosition().x, 200);
  EXPECT_EQ(infoPoint->LocalPosition().x, -300);
  EXPECT_FALSE(row->m_drawNode->GetGameObject()->IsActiveSelf());

  row->m_drawNode = nullptr;
  row->DrawPoint(3, 20, true);
  EXPECT_THAT(app.TakeErrors(), testing::ElementsAre("linePoint or infoPoint or m_drawNode is null"));
  EXPECT_EQ(linePoint->LocalPosition().x, 200);
}

TEST_F(ChapterMapTest, AnEntryShowsItsNameAndCallsItsLatestAction) {
  const auto item = Spawn<UIChapter_item>(R"({"name": "chapter", "rect": {},
      "components": [{"type": "UIChapter_item", "m_Chapter_Name": "序章", "m_Name_Text": {"ref": "Name"}}],
      "children": [{"name": "Name", "rect": {}, "components": [{"type": "Text"}]}]})");
  app.Step();
  EXPECT_EQ(item->m_Name_Text->GetText(), "序章");
  app.Lua().Globals().Set("item", item);
  app.Lua().DoString(R"(calls = ""
    item:AddClickAction(function(which) calls = calls .. "first" end)
    item:AddClickAction(function(which) assert(which == item) calls = calls .. "second" end)
    item:OnClick() item:SetName("第一章") item:RefData())");
  EXPECT_EQ(app.Lua().Globals().Get<std::string>("calls"), "second");
  EXPECT_EQ(item->m_Name_Text->GetText(), "第一章");
}

TEST_F(ChapterMapTest, AScrollingTextGivesItsContentTheTextsHeight) {
  const auto area = Spawn<UIScrollText>(R"({"name": "area", "rect": {"m_SizeDelta": [400, 600]},
      "components": [{"type": "ScrollRect", "m_Content": {"ref": "Content"}},
                     {"type": "UIScrollText", "m_scrollRect": {"ref": "."}, "m_text": {"ref": "Content/Text"}}],
      "children": [{"name": "Content", "rect": {"m_SizeDelta": [40, 0]},
                    "children": [{"name": "Text", "rect": {"m_SizeDelta": [400, 900]}, "components": [{"type": "Text", "m_Text": "long"}]}]}]})");
  const auto content = area->GetTransform()->Find("Content").As<RectTransform>();
  const auto text = content->Find("Text");
  app.Step();
  EXPECT_EQ(content->SizeDelta(), (Vector2{40, 300}));
  text.As<RectTransform>()->SetSizeDelta({400, 200});
  app.Step();
  EXPECT_EQ(content->SizeDelta().y, 300);
  text->GetGameObject()->GetComponent<Text>()->SetText("short");
  app.Step();
  EXPECT_EQ(content->SizeDelta().y, -400);
}

}  // namespace
}  // namespace GamePlay
