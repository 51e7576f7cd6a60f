/*
 * Builds a tab bar from JSON in a running test app and checks how selection shows itself in tab
 * colours, label sizes, a "Selected" child, the sliding marker and the script event. The fixture
 * spawns the bar and keeps the marker's transform, and the Lua side records picked indices in a
 * global table that the tests read back as text. Tab styles are checked without stepping the app,
 * while marker positions after waking or a tap need frames or seconds to pass first. The last test
 * fills a bar from a dot template instead.
 */
#include "client/ui/framework/widgets/ui_button.h"
#include "client/ui/framework/widgets/ui_tab_bar.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/ui/widgets/widget_test.h"

namespace Engine {
namespace {

using namespace Runtime;

// A format string, so doubled braces come out as single ones and the one bare pair takes the tab's
// name. Selected starts inactive, so finding it active proves that the bar switched it on.
constexpr char kTab[] = R"({{"name": "{}", "rect": {{"m_SizeDelta": [200, 80]}},
    "components": [{{"type": "Image"}}, {{"type": "Button"}}, {{"type": "UIButton", "m_ActiveGraphic": {{"ref": "Selected"}}}}],
    "children": [{{"name": "Label", "rect": {{}}, "components": [{{"type": "TextMesh", "m_FontSize": 30}}, {{"type": "UIText"}}]}},
                 {{"name": "Selected", "rect": {{}}, "active": false, "components": [{{"type": "Image"}}]}}]}})";

// Three tabs of 200 units side by side across the middle of the screen, and a marker that slides under them.
class TabBarTest : public Testing::WidgetTest {
 protected:
  // Extra settings land after the font size inside the UITabBar object, so they must begin with a
  // comma. The marker's entry follows the tabs behind a comma of its own, so at least one tab is
  // needed for valid JSON. The marker ignores the layout group, which would otherwise place it in
  // the row as if it were a tab.
  Handle<UITabBar> MakeBar(int tabs, std::string_view settings = "") {
    std::string children;
    for (int i = 0; i < tabs; ++i) children += (i ? "," : "") + fmt::format(kTab, fmt::format("Tab{}", i));
    const auto made = Spawn<UITabBar>(fmt::format(R"({{"name": "bar", "rect": {{"m_SizeDelta": [600, 80]}},
        "components": [{{"type": "HorizontalLayoutGroup"}},
                       {{"type": "UITabBar", "m_SelectedGraphic": {{"ref": "Marker"}},
                         "m_ActiveTabColor": "#FF0000", "m_InactiveTabColor": "#0000FF", "m_ActiveFontSize": 40 {}}}],
        "children": [{}, {{"name": "Marker", "rect": {{"m_SizeDelta": [100, 10], "m_AnchoredPosition": [-280, -60]}},
                           "components": [{{"type": "LayoutElement", "m_IgnoreLayout": true}}]}}]}})",
                                                  settings, children));
    marker = made->GetTransform()->Find("Marker").As<RectTransform>();
    return made;
  }
  // Indices count from zero on both sides: the third tab arrives as 2 and must be the same object
  // as bar.Tabs[2]. Call this before the selection under test, since the table starts empty here
  // and earlier events are not recorded.
  void Bind(const Handle<UITabBar>& bar) {
    app.Lua().Globals().Set("bar", bar);
    app.Lua().DoString(R"(picked = {} bar.OnTabSelected = function(index, tab)
                            assert(tab == bar.Tabs[index]) picked[#picked + 1] = index end)");
  }
  std::string Picked() { return app.Lua().DoString("return table.concat(picked, ',')")[0].ToString(); }
  static Color TabColor(const UIButton& tab) { return tab.GetComponent<Image>()->GetColor(); }
  static bool Shown(const UIButton& tab) {
    return tab.GetTransform()->Find("Selected")->GetGameObject()->IsActiveSelf();
  }
  float MarkerX() const { return marker->Position().x; }
  static float X(const UIButton& tab) { return tab.GetTransform()->Position().x; }

  Handle<RectTransform> marker;
};

TEST_F(TabBarTest, AtWakeTheDefaultTabIsStyledAndTheMarkerLandsUnderItAFrameLater) {
  const auto bar = MakeBar(3, R"(, "m_DefaultTabIndex": 1)");
  const auto& tabs = bar->Tabs();
  ASSERT_EQ(tabs.size(), 3u);
  EXPECT_EQ(TabColor(*tabs[1]), Color::Red());
  EXPECT_EQ(TabColor(*tabs[0]), Color::Blue());
  EXPECT_EQ(TabColor(*tabs[2]), Color::Blue());
  EXPECT_TRUE(Shown(*tabs[1]));
  EXPECT_FALSE(Shown(*tabs[0]));
  EXPECT_EQ(tabs[1]->GetComponentInChildren<TextMesh>()->FontSize(), 40);
  EXPECT_EQ(tabs[0]->GetComponentInChildren<TextMesh>()->FontSize(), 30);
  // The marker is spawned at -280, while the tab centres lie at -200, 0 and 200, so it cannot
  // match a tab before the bar has moved it.
  const float before = MarkerX();
  app.Step(2);
  EXPECT_NE(MarkerX(), before);
  EXPECT_FLOAT_EQ(MarkerX(), X(*tabs[1]));
}

TEST_F(TabBarTest, ATapSelectsSlidesAndTellsTheScriptOnce) {
  const auto bar = MakeBar(3);
  Bind(bar);
  app.Step(2);
  const auto& tabs = bar->Tabs();
  // With 375 as the middle of the screen, 575 is 200 to the right, the centre of the third tab.
  Testing::Tap(app, {575, 748});
  EXPECT_EQ(Picked(), "2");
  EXPECT_EQ(TabColor(*tabs[2]), Color::Red());
  EXPECT_EQ(TabColor(*tabs[0]), Color::Blue());
  // Halfway through the slide, and there after 0.1 s.
  app.StepSeconds(0.05);
  EXPECT_GT(MarkerX(), X(*tabs[0]));
  EXPECT_LT(MarkerX(), X(*tabs[2]));
  // The two waits add up to 0.15 s, past the end of the 0.1 s slide, so the marker has to rest
  // exactly on the tab.
  app.StepSeconds(0.1);
  EXPECT_FLOAT_EQ(MarkerX(), X(*tabs[2]));

  // The selected tab again, or one out of range, changes nothing.
  Testing::Tap(app, {575, 748});
  // With three tabs the valid indices are 0 to 2, so 3 and -1 are the nearest values outside on
  // either side.
  app.Lua().DoString("bar:SelectTab(3, true) bar:SelectTab(-1, true)");
  EXPECT_EQ(Picked(), "2");

  // A selection from the script without the event places the marker at once.
  app.Lua().DoString("bar:SelectTab(0, false)");
  EXPECT_FLOAT_EQ(MarkerX(), X(*tabs[0]));
  EXPECT_EQ(Picked(), "2");
}

TEST_F(TabBarTest, WithoutFontSizesTheLabelsKeepTheirsAndADisabledBarTakesNoTaps) {
  // The settings repeat a key that MakeBar has already written as 40. The test relies on the later
  // value, 0, being the one that counts; with 40 the label would not stay at 30.
  const auto bar = MakeBar(2, R"(, "m_ActiveFontSize": 0)");
  Bind(bar);
  app.Lua().DoString("bar:SelectTab(1, true)");
  EXPECT_EQ(bar->Tabs()[1]->GetComponentInChildren<TextMesh>()->FontSize(), 30);
  bar->SetEnabled(false);
  // Two tabs of 200 centred on 375 have their centres at 275 and 475, so this tap lands on the
  // unselected first tab and would add a 0 if the bar still listened.
  Testing::Tap(app, {275, 748});
  EXPECT_EQ(Picked(), "1");
}

TEST_F(TabBarTest, SetCountLeavesTheBarWithThatManyDots) {
  const auto bar = Spawn<UITabBar>(fmt::format(R"({{"name": "dots", "rect": {{"m_SizeDelta": [600, 80]}},
      "components": [{{"type": "UITabBar", "m_DotTabPrefab": {{"ref": "Template"}}, "m_DotsContainer": {{"ref": "Row"}},
                       "m_DefaultTabIndex": 1, "m_ActiveTabColor": "#FF0000"}}],
      "children": [{{"name": "Row", "rect": {{}}, "components": [{{"type": "HorizontalLayoutGroup"}}]}},
                   {{"name": "Template", "active": false, "rect": {{}}, "components": [{{"type": "Image"}}]}}]}})"));
  // The template is no tab: it carries no button, so the bar starts empty and selects nothing.
  EXPECT_TRUE(bar->Tabs().empty());
  const auto row = bar->GetTransform()->Find("Row");
  // With a button template, as a dot bar is made.
  bar->GetTransform()->Find("Template")->GetGameObject()->AddComponent<Button>();
  bar->GetTransform()->Find("Template")->GetGameObject()->AddComponent<UIButton>();
  app.Lua().Globals().Set("bar", bar);
  app.Lua().DoString("bar:SetCount(3)");
  ASSERT_EQ(bar->Tabs().size(), 3u);
  EXPECT_EQ(row->ChildCount(), 3);
  EXPECT_EQ(TabColor(*bar->Tabs()[1]), Color::Red());
  const auto first = bar->Tabs()[0];
  // Asking for the count already there must not add dots to the row.
  app.Lua().DoString("bar:SetCount(3)");
  EXPECT_EQ(row->ChildCount(), 3);

  // Fewer: the last go, and the selected one with them, so the default is chosen again among those left.
  app.Lua().DoString("bar:SelectTab(2, false) bar:SetCount(2)");
  // A frame passes before the row is counted, so that the removed dot has had time to leave it.
  app.Step();
  ASSERT_EQ(bar->Tabs().size(), 2u);
  EXPECT_EQ(row->ChildCount(), 2);
  // The surviving dot is the same object as before, which shows that shrinking keeps the first
  // dots rather than building new ones.
  EXPECT_EQ(bar->Tabs()[0], first);
  EXPECT_EQ(TabColor(*bar->Tabs()[1]), Color::Red());
  app.Lua().DoString("bar:SetCount(4)");
  EXPECT_EQ(bar->Tabs().size(), 4u);
}

}  // namespace
}  // namespace Engine
