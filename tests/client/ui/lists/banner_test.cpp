/*
 * Builds a paging banner from a JSON scene, fills it through a Lua callback, and checks its
 * content offset, page scales, indicators and state as time and drags move it. With two pages or
 * more the row has an extra clone at either end, so moving past an end lands on a clone and then
 * jumps to the real page it copies. Page n of that row is in view when the content is at -300 * n,
 * which puts the first real page at -300. The tests run one frame after MakeBanner and then call
 * Create, which works on the script global `banner`.
 */
#include "client/services/cameras/camera_base.h"
#include "client/ui/lists/ui_banner.h"
#include "runtime/render/camera.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "tests/client/ui/lists/list_fixture.h"
#include "tests/support/gestures.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;

constexpr float kWidth = 300;

// A banner of pages 300 wide in the middle of the screen, with indicators; the script's `created` lists the data
// indexes that it was asked to fill, and `tables` whether each came with its panel's table.
class BannerTest : public Testing::ListTest {
 protected:
  // `page` is the JSON of the components on the page template, so a test can leave the panel out.
  // The templates lie under an inactive node and are found by reference.
  Handle<UIBanner> MakeBanner(std::string_view page = Testing::kPanelWithLabel, bool scaled = false) {
    const auto banner = host.app.Spawn(fmt::format(R"(
      {{"name": "banner", "rect": {{"m_SizeDelta": [300, 200]}},
        "components": [{{"type": "Image", "m_Color": "#00000001"}},
                       {{"type": "ScrollRect", "m_Content": {{"ref": "Content"}}, "m_Vertical": false}},
                       {{"type": "UIBanner", "m_ScrollRect": {{"ref": ""}}, "m_Content": {{"ref": "Content"}},
                         "m_BannerPrefab": {{"ref": "Templates/Page"}}, "m_IndicatorParent": {{"ref": "Dots"}},
                         "m_IndicatorPrefab": {{"ref": "Templates/Dot"}}, "m_toScale": {}}}],
        "children": [
          {{"name": "Content", "rect": {{"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_Pivot": [0, 0.5],
                                       "m_SizeDelta": [0, 0]}},
            "components": [{{"type": "HorizontalLayoutGroup", "m_ChildControlWidth": false,
                            "m_ChildForceExpandWidth": false}}]}},
          {{"name": "Dots", "rect": {{"m_SizeDelta": [300, 20]}}}},
          {{"name": "Templates", "active": false, "children": [
            {{"name": "Page", "rect": {{"m_SizeDelta": [300, 200]}}, "components": [{}], "children": [{{"name": "Label", "rect": {{"m_SizeDelta": [100, 40]}},
                                     "components": [{{"type": "TextMesh"}}, {{"type": "UIText"}}]}}]}},
            {{"name": "Dot", "rect": {{"m_SizeDelta": [20, 20]}}, "components": [{{"type": "NavItem",
               "m_On": {{"ref": "On"}}, "m_Off": {{"ref": "Off"}}}}],
             "children": [{{"name": "On"}}, {{"name": "Off", "rect": {{"m_SizeDelta": [20, 20]}},
                                             "components": [{{"type": "Image"}}]}}]}}]}}]}})",
                                                   scaled, page),
                                       canvas->GetTransform());
    Lua().Globals().Set("banner", banner->GetComponent<UIBanner>());
    Lua().DoString("created, tables = {}, {}");
    return banner->GetComponent<UIBanner>();
  }
  // The callback appends to `created` and `tables`, which MakeBanner empties and this does not: a
  // second Create in one test adds to the same lists.
  void Create(int count) const {
    Lua().DoString(fmt::format(
        "banner:CreateBanners({}, function(panel, i) created[#created + 1] = i tables[#tables + 1] = panel ~= nil end)",
        count));
  }
  std::vector<int> Created() const {
    std::vector<int> indexes;
    for (const auto& value : Lua().DoString("return table.unpack(created)")) indexes.push_back(int(*value.AsNumber()));
    return indexes;
  }
  static float ContentX(const Handle<UIBanner>& banner) {
    return banner->GetGameObject()->GetComponent<ScrollRect>()->Content()->AnchoredPosition().x;
  }
  // Returns the index of the lit indicator, or -1 when none is lit. A second lit one fails the
  // test from inside the loop.
  static int LitIndicator(const Handle<UIBanner>& banner) {
    int lit = -1;
    for (const auto& indicator : banner->Indicators()) {
      if (indicator->IsOn()) {
        EXPECT_EQ(lit, -1);
        lit = indicator->Index();
      }
    }
    return lit;
  }
  static Vector2 Middle(const Handle<UIBanner>& banner) { return banner->ScreenRect().Center(); }
};

TEST_F(BannerTest, ThreePagesGetTwoClonesFilledInPageOrderAndStartOnTheFirst) {
  const auto banner = MakeBanner();
  host.app.Step();
  Create(3);
  // The row is filled from left to right: the clone of the last page (2), the pages 0, 1 and 2,
  // then the clone of the first (0).
  EXPECT_THAT(Created(), ElementsAre(2, 0, 1, 2, 0));
  EXPECT_TRUE(Lua().DoString("for _, t in ipairs(tables) do if not t then return false end end return true")[0] ==
              Value(true));
  std::vector<std::string> names;
  const auto content = banner->GetGameObject()->GetComponent<ScrollRect>()->Content();
  for (const auto& child : content->Children()) names.push_back(child->Name());
  EXPECT_THAT(names, ElementsAre("Clone_0", "item1", "item2", "item3", "Clone_4"));
  // The content is stretched to the 300 wide banner and SizeDelta comes on top of that, so 4
  // widths extra make room for 5 pages.
  EXPECT_EQ(content->SizeDelta().x, 4 * kWidth);
  EXPECT_EQ(ContentX(banner), -kWidth);
  EXPECT_EQ(banner->Indicators().size(), 3u);
  EXPECT_EQ(LitIndicator(banner), 0);
  EXPECT_EQ(banner->State(), BannerState::AutoScrolling);
}

TEST_F(BannerTest, PagesShrinkWithTheirDistanceFromTheMiddleAsTheUICameraSeesThem) {
  const auto banner = MakeBanner(Testing::kPanelWithLabel, true);
  host.app.Step();
  Create(3);
  // Runs a frame before reading, because the scales are updated as frames pass.
  const auto scales = [&] {
    host.app.Step();
    std::vector<float> shown;
    for (const auto& page : banner->Items()) shown.push_back(page->GetTransform()->LocalScale().x);
    return shown;
  };
  // Without a UI camera the pages keep their scale.
  EXPECT_THAT(scales(), ElementsAre(1, 1, 1, 1, 1));

  const auto camera = GameObject::Make("ui camera");
  const auto lens = camera->AddComponent<Camera>();
  camera->AddComponent<UICamera>();
  canvas->SetMode(CanvasMode::Camera);
  canvas->SetWorldCamera(lens);
  // Half a page and more from the middle is the smallest, 1 - 0.2.
  EXPECT_THAT(scales(), ElementsAre(0.8f, 1, 0.8f, 0.8f, 0.8f));
  host.app.StepSeconds(3.15);  // the stay, and a quarter page of moving at the scroll speed
  // Read before scales() runs one more frame: the scales that frame shows are expected to match
  // this earlier offset, not the one after it.
  const float moved = -ContentX(banner) - kWidth;
  EXPECT_GT(moved, 0);
  EXPECT_LT(moved, kWidth / 2);
  const std::vector<float> between = scales();
  // The scale falls evenly over half a page, 150. Moved by 75, for example, the first page would
  // be at 1 - 75 / 150 * 0.2 = 0.9.
  EXPECT_FLOAT_EQ(between[1], 1 - moved / (kWidth / 2) * 0.2f);
  EXPECT_FLOAT_EQ(between[2], 0.8f);  // still more than half a page away
  EXPECT_TRUE(host.app.TakeErrors().empty());
}

TEST_F(BannerTest, NoPagesOrOnePageNeverMoves) {
  const auto banner = MakeBanner();
  host.app.Step();
  Create(0);
  EXPECT_THAT(Created(), ElementsAre());
  EXPECT_EQ(banner->RealItemCount(), 0);
  // With no pages the callback is not kept.
  EXPECT_FALSE(banner->OnCreate);
  Create(1);
  EXPECT_THAT(Created(), ElementsAre(0));
  EXPECT_EQ(banner->Items().size(), 1u);
  EXPECT_EQ(banner->Items()[0]->Name(), "item1");
  EXPECT_TRUE(banner->Indicators().empty());
  EXPECT_EQ(ContentX(banner), 0);
  // A single page gets no clones, so the content needs nothing beyond the banner's own width and
  // starts at 0, not at -300.
  EXPECT_EQ(banner->GetGameObject()->GetComponent<ScrollRect>()->Content()->SizeDelta().x, 0);
  Testing::Drag(host.app, Middle(banner), Middle(banner) - Vector2(200, 0), 6);
  // Longer than the 3 s stay, so a banner that still scrolled by itself would have moved by now.
  host.app.StepSeconds(5);
  EXPECT_EQ(banner->State(), BannerState::Disabled);
  EXPECT_EQ(ContentX(banner), 0);
}

TEST_F(BannerTest, ItAdvancesAfterEachStayAndWrapsFromTheLastPageToTheFirst) {
  const auto banner = MakeBanner();
  host.app.Step();
  Create(3);
  host.app.StepSeconds(2.9);
  EXPECT_EQ(ContentX(banner), -kWidth);
  host.app.StepSeconds(0.8);  // the stay, and 0.6 s of moving
  // The page number counts the leading clone as 0, while indicators count real pages from 0. The
  // second page is therefore page 2 with indicator 1.
  EXPECT_EQ(banner->GetCurrentPage(), 2);
  EXPECT_EQ(ContentX(banner), -2 * kWidth);
  EXPECT_EQ(LitIndicator(banner), 1);
  // A round takes 3 s of staying and 0.6 s of moving. The second move ends at 7.2 s and 7.4 s have
  // passed here; the third ends at 10.8 s, before the last check at 11.1 s.
  host.app.StepSeconds(3.7);
  EXPECT_EQ(ContentX(banner), -3 * kWidth);
  EXPECT_EQ(LitIndicator(banner), 2);
  host.app.StepSeconds(3.7);  // onto the clone of the first, and at once back to the first
  EXPECT_EQ(ContentX(banner), -kWidth);
  EXPECT_EQ(LitIndicator(banner), 0);
}

TEST_F(BannerTest, AShortDragTurnsOnePageAndALongOneKeepsTheNearest) {
  const auto banner = MakeBanner();
  host.app.Step();
  Create(3);
  // Right, from the first page: onto the clone of the last, then to the last.
  Testing::Drag(host.app, Middle(banner), Middle(banner) + Vector2(60, 0), 6);
  host.app.StepSeconds(1);
  // 60 is under the threshold of 150, half a page, so the drag's direction decides and not the
  // nearest page, which would have been the one it left.
  EXPECT_EQ(ContentX(banner), -3 * kWidth);
  EXPECT_EQ(LitIndicator(banner), 2);
  EXPECT_EQ(banner->State(), BannerState::AutoScrolling);
  // Left by 200 from the last page: two thirds of the way to the clone of the first, which is the nearest.
  Testing::Drag(host.app, Middle(banner), Middle(banner) - Vector2(100, 0), 6);
  // Another short drag: from the last page at -900 it goes on to the clone at -1200, which then
  // gives way to the first page at -300.
  host.app.StepSeconds(1);
  EXPECT_EQ(ContentX(banner), -kWidth);
  Testing::Drag(host.app, Middle(banner), Middle(banner) - Vector2(200, 0), 6);
  host.app.StepSeconds(1);
  // 200 is over the threshold. From -300 the content reaches about -500, or 1.67 pages, and the
  // nearest page is 2, at -600.
  EXPECT_EQ(ContentX(banner), -2 * kWidth);
  EXPECT_TRUE(host.app.Logged(", Threshold: 150"));
}

TEST_F(BannerTest, APageIsTheNearestHalfToEven) {
  const auto banner = MakeBanner();
  host.app.Step();
  Create(4);
  const auto content = banner->GetGameObject()->GetComponent<ScrollRect>()->Content();
  // Exact halves go to the even page, so 2.5 gives 2 and 3.5 gives 4. Rounding halves up would
  // turn 2.5 into 3.
  for (const auto& [pages, page] : {std::pair{2.5f, 2}, {3.5f, 4}, {1.49f, 1}}) {
    content->SetAnchoredPosition({-pages * kWidth, 0});
    EXPECT_EQ(banner->GetCurrentPage(), page) << pages;
  }
}

TEST_F(BannerTest, DisablingItMidChangeLeavesItBetweenPagesAndEnablingWaitsAFullStay) {
  const auto banner = MakeBanner();
  host.app.Step();
  Create(3);
  // 3 s of staying and 0.2 s of moving, a third of the way to the next page.
  host.app.StepSeconds(3.2);
  const float between = ContentX(banner);
  EXPECT_LT(between, -kWidth);
  EXPECT_GT(between, -2 * kWidth);
  banner->SetEnabled(false);
  host.app.StepSeconds(5);
  EXPECT_EQ(ContentX(banner), between);
  // Disabling the banner leaves its scroll rect enabled.
  EXPECT_TRUE(banner->GetGameObject()->GetComponent<ScrollRect>()->IsEnabled());
  banner->SetEnabled(true);
  host.app.StepSeconds(2.9);
  // The stay is counted from the enabling, so after 2.9 s the content is still where it stopped.
  EXPECT_EQ(ContentX(banner), between);
  host.app.StepSeconds(1);
  EXPECT_EQ(ContentX(banner), -2 * kWidth);  // from the nearest page, 1, on to the next
}

TEST_F(BannerTest, APageWithoutPanelIsKeptUnfilledWithAnError) {
  // The page has an image but no panel to hand to the callback, so the callback is not run. The
  // two pages and their two clones are made all the same.
  const auto banner = MakeBanner(R"({"type": "Image"})");
  host.app.Step();
  Create(2);
  EXPECT_THAT(Created(), ElementsAre());
  EXPECT_EQ(banner->Items().size(), 4u);
  EXPECT_THAT(host.app.TakeErrors(),
              testing::Contains(testing::HasSubstr("UIBanner: UIPanel not found on banner item Clone_0")));
}

}  // namespace
}  // namespace Engine
