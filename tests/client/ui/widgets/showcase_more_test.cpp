#include "client/platform/platform_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/chapters/ui_chapter_list.h"
#include "client/ui/framework/guide/ui_tap_tip.h"
#include "client/ui/framework/widgets/showcase_pager.h"
#include "client/ui/framework/widgets/ui_button.h"
#include "client/ui/framework/widgets/ui_slider.h"
#include "client/ui/framework/widgets/ui_tab_bar.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "client/ui/framework/widgets/ui_web_view.h"
#include "runtime/os/screen.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/web/web_document.h"
#include "runtime/toolkit/web/web_view.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"
#include "tools/backend/server.h"

namespace Engine {
namespace {

using namespace Runtime;
using GamePlay::GameMain;
using Testing::IsColor;

constexpr int kNotch = 88;

// The second page of the widgets showcase, turned to from the first, on a phone with a notch.
class ShowcaseMoreTest : public testing::Test {
 protected:
  explicit ShowcaseMoreTest(std::map<std::string, std::string> settings = {}) : app(Setup(std::move(settings))) {
    GameMain::InitBuiltinComponents();
    normal = GameObject::Find("Framework/UI/Canvas/Normal");
    const auto [top, bottom] = GameMain::Platform->GetTopAndBottom();
    normal->GetTransform().As<RectTransform>()->SetOffsets({0, bottom}, {0, -top});
    app.Step(2);
    Testing::Tap(app, CentreOf(normal->GetTransform()->Find("Widgets/Header/btnMore")));
    form = normal->GetTransform()->Find("More")->GetGameObject();
    app.Step(4);
  }

  template <class T>
  Handle<T> Find(std::string_view path) const {
    return form->GetTransform()->Find(path)->GetGameObject()->GetComponent<T>();
  }
  static Vector2 CentreOf(const Handle<Transform>& node) {
    return node->GetGameObject()->GetComponent<Graphic>()->ScreenRect().Center();
  }
  Vector2 CentreOf(std::string_view path) const { return CentreOf(form->GetTransform()->Find(path)); }

  static Testing::TestApp::Setup Setup(std::map<std::string, std::string> settings) {
    settings.emplace("mode", "editor");
    settings.emplace("screen.insets.bottom", std::to_string(kNotch));
    return {.app = ZUVI_SOURCE_DIR "/content", .settings = std::move(settings), .scene = "Widgets"};
  }

  Testing::TestApp app;
  Handle<GameObject> normal;
  Handle<GameObject> form;
};

TEST_F(ShowcaseMoreTest, ThePageShowsEveryWidgetAtWork) {
  ASSERT_TRUE(form->IsActiveSelf());
  EXPECT_FALSE(normal->GetTransform()->Find("Widgets")->GetGameObject()->IsActiveSelf());
  app.StepSeconds(2);
  // The slider is climbing through its second level.
  EXPECT_THAT(Find<UIText>("Page/Slider/Row/Slider/Count")->GetText(), testing::EndsWith("/120"));
  EXPECT_EQ(Find<UIChapterCtl>("Page/Chapters/Row/List")->Items().size(), 5u);
  EXPECT_TRUE(form->GetTransform()->Find("Page/Gates/Row/Mail/Entry/Lock")->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(form->GetTransform()->Find("Page/Gates/Row/Shop/Entry/Lock")->GetGameObject()->IsActiveSelf());
  EXPECT_TRUE(form->GetTransform()->Find("Tip")->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(form->GetTransform()->Find("Page/Chapters/Row/Map/Lines")->ChildCount(), 3);

  const auto picture = Testing::SaveScreenshot("widgets_more");
  // The tabs' hole shows the tab as it is; the card beside it lies under the mask.
  const Vector2 tab = CentreOf("Page/Tabs/Bar/Tab1");
  const Vector2 beside = CentreOf("Page/Tabs/Bar/Tab2");
  EXPECT_THAT(picture.Pixel(static_cast<int>(tab.x) - 40, static_cast<int>(tab.y) + 20),
              IsColor({0xC9, 0xD4, 0xEA, 255}, 6));
  EXPECT_THAT(picture.Pixel(static_cast<int>(beside.x) - 40, static_cast<int>(beside.y) + 20),
              testing::Not(IsColor({0xC9, 0xD4, 0xEA, 255}, 30)));

  // A tap through the hole chooses the tab.
  Testing::Tap(app, tab);
  app.StepSeconds(0.3);
  EXPECT_EQ(Find<UITabBar>("Page/Tabs/Bar")->Tabs()[1]->GetComponent<Graphic>()->GetColor(),
            Color(Color32(0x3D, 0x6C, 0xD0)));
  Testing::SaveScreenshot("widgets_more_chosen");
}

// The same page with the local back-end as the game's web host, whose notice the web view shows in its card.
class ShowcaseWebTest : public ShowcaseMoreTest {
 protected:
  ShowcaseWebTest()
      : ShowcaseMoreTest({{"hosts.production", fmt::format("127.0.0.1:{}", backend->SecurePort())},
                          {"trustedCertificate", backend->Certificate()}}) {}

  static inline std::unique_ptr<Backend::Server> backend;
  static void SetUpTestSuite() { backend = std::make_unique<Backend::Server>(); }
  static void TearDownTestSuite() { backend.reset(); }
};

TEST_F(ShowcaseWebTest, TheWebCardShowsTheNoticeOverItsRect) {
  const auto widget = Find<UIWebView>("Page/Web/View");
  ASSERT_TRUE(widget);
  app.StepUntil([&] { return widget->WebView() && widget->WebView()->IsShown() && widget->WebView()->Document(); });
  app.Step();
  EXPECT_EQ(widget->WebView()->Document()->Page().status, 200);
  const auto frame = widget->WebView()->Frame();
  const auto picture = Testing::SaveScreenshot("widgets_more_web");
  // The page's cream fills the card's view to its corner, and its red seal stands at the top left. Rows of the picture
  // count from the bottom, those of the frame from the top.
  const auto row = [&](int fromTop) { return Screen::Height() - 1 - frame.y - fromTop; };
  EXPECT_THAT(picture.Pixel(frame.x + frame.width - 5, row(frame.height - 4)), IsColor({0xFF, 0xF8, 0xE6, 255}, 4));
  EXPECT_THAT(picture.Pixel(frame.x + 14 + 24, row(10 + 24)), IsColor({0xD9, 0x4A, 0x2B, 255}, 8));
}

}  // namespace
}  // namespace Engine
