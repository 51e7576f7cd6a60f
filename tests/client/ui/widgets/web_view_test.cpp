/*
 * Opens a Lua form with a web view over its right half and compares real screenshots with a page
 * served by a local HTTP server. The form's script loads the address found in the global pageUrl
 * and leaves its widget in the global notice, through which a test can reload it. The page's
 * colours and box positions are fixed, so single pixels tell which part is drawn and taps can be
 * aimed at links. The server's record of requests shows whether a page was fetched and whether any
 * script ran.
 */
#include "runtime/toolkit/web/web_view.h"

#include "client/ui/framework/widgets/ui_web_view.h"
#include "runtime/os/screen.h"
#include "runtime/render/bitmap.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/web/web_document.h"
#include "tests/client/ui/framework/forms_fixture.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"
#include "tools/backend/http_server.h"

namespace Testing {
namespace {

using Runtime::Color32;

// A form whose script loads the page that the test names into the web view over the form's right half.
const Assets kWebForm = {
    {"Lua/UI/Notice.lua.txt", R"(
      Notice = {}
      function Notice:New(logic) return setmetatable({ logic = logic }, { __index = Notice }) end
      function Notice:Bind(binder) self.widgets = Host.Engine.UIWidgetBinder.GetWidgetTable(nil, binder.GameObject) end
      function Notice:OnInit() end
      function Notice:OnOpen() notice = self.widgets.web.widgetComponent notice:Load(pageUrl) end
      function Notice:OnOpenDone() end
      function Notice:OnClose() end
      function Notice:OnCloseDone() end
      function Notice:OnRecycle() end
      function Notice:OnReveal() end
      function Notice:OnCover() end
      function Notice:OnUpdate() end
      function Notice:GetDataChangedMark() return 0 end
      function Notice:IsCrossDay() return false end
      function Notice:InvokeFunction() end
      function Notice:OnAnimEventReceived() end)"},
    {"Prefab/UI/Test/notice.prefab",
     R"({"rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]}, "components": [
      {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Notice.lua.txt"}, "m_SoundEffectOpen": ""},
      {"type": "UIWidgetBinder", "WidgetDatas": [{"Name": "web", "WidgetType": "WebView", "WidgetObject": {"ref": "web"}}]}],
      "children": [{"name": "web", "rect": {"m_AnchorMin": [0.5, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
                    "components": [{"type": "UIWebView"}]}]})"},
};

// The page: a style sheet that paints the body green, a red picture, Chinese and Japanese text, a script that would
// call home if it ran, a link to the next page and one of another scheme, each a box of its own.
constexpr char kNotice[] = R"html(<html><head><link rel="stylesheet" href="css/notice.css">
  <script>fetch('/ran'); document.location = '/ran';</script></head>
  <body><img src="img/seal.png" width="60" height="60">
  <p lang="zh">公告：今天维护</p><p lang="ja">お知らせ：本日メンテナンス</p>
  <a id="next" href="next.html">Next</a><a id="bad" href="javascript:fetch('/ran')">Bad</a></body></html>)html";
// The tests aim by these numbers. The link boxes begin 300 and 400 from the top and are 80 high
// and 200 wide, so their centres are at (100, 340) and (100, 440). The green c0 is 192 in the
// pixel checks.
constexpr char kStyle[] = R"(body { margin: 0; background: #00c000; color: #ffffff; font-size: 28px }
  #next { position: absolute; left: 0; top: 300px; width: 200px; height: 80px; background: #0000ff }
  #bad { position: absolute; left: 0; top: 400px; width: 200px; height: 80px; background: #ff00ff })";

class WebViewFormTest : public FormsTest {
 protected:
  WebViewFormTest() : FormsTest(kWebForm) {
    // Taps are delivered through an event system, so one has to exist before the links can be
    // followed.
    Runtime::GameObject::Make("events")->AddComponent<Runtime::EventSystem>();
    Runtime::Bitmap seal(4, 4);
    seal.Fill({255, 0, 0});
    server.Route("/notice.html", {.body = kNotice});
    server.Route("/css/notice.css", {.body = kStyle});
    server.Route("/img/seal.png", {.body = seal.EncodePng()});
    server.Route("/next.html", {.body = R"(<body style="margin:0; background:#ffff00"><p>Next page</p></body>)"});
    // This must be set before the form is opened, because the script reads pageUrl in OnOpen.
    host.lua->GetLuaEnv()->Globals().Set("pageUrl", server.Url("/notice.html"));
  }

  Runtime::Handle<Engine::UIWebView> Widget(int id) const {
    return Logic(id)->GetGameObject()->GetComponentInChildren<Engine::UIWebView>();
  }
  // Being shown is not enough after a link is followed, as the old page may still be on view, so
  // the address has to match too. The document can be null before the first load. The extra step
  // lets the new page be drawn before a screenshot is taken.
  void StepUntilShown(const Engine::UIWebView& widget, std::string_view path) {
    host.app.StepUntil([&] {
      const auto* shown = widget.WebView()->Document();
      return widget.WebView()->IsShown() && shown && shown->Page().url.ends_with(path);
    });
    host.app.Step();
  }
  // The screen's pixel at a point of the widget, from the screen's top and the widget's left edge.
  static Color32 InWidget(int x, int y) {
    // Rows are counted from the bottom, so the top row, y = 0, is Height - 1.
    return Screenshot().Pixel(Runtime::Screen::Width() / 2 + x, Runtime::Screen::Height() - 1 - y);
  }
  static Runtime::Vector2 OnScreen(int x, int y) {
    // A tap takes a point rather than a pixel index, hence no - 1 here.
    return {static_cast<float>(Runtime::Screen::Width() / 2 + x), static_cast<float>(Runtime::Screen::Height() - y)};
  }

  Backend::HttpServer server;
};

TEST_F(WebViewFormTest, ALuaFormShowsTheLaidOutPageOverItsWidgetAndFollowsItsLinks) {
  const int id = OpenAndSettle("Test/notice");
  const auto widget = Widget(id);
  ASSERT_TRUE(widget && widget->WebView());
  // Hidden until the page has finished.
  EXPECT_FALSE(widget->WebView()->IsShown());
  StepUntilShown(*widget, "/notice.html");

  const int width = Runtime::Screen::Width();
  const int height = Runtime::Screen::Height();
  // The width is the remainder and not half, so that an odd screen is covered to its edge: 751
  // splits into 375 and 376.
  EXPECT_EQ(widget->WebView()->Frame(), (Runtime::PixelRect{width / 2, 0, width - width / 2, height}));
  // The picture fills the first 60 by 60 units of the page, so (30, 30) is its middle and (150,
  // 30) is bare background beside it.
  EXPECT_THAT(InWidget(30, 30), IsColor({255, 0, 0}));
  EXPECT_THAT(InWidget(150, 30), IsColor({0, 192, 0}));
  EXPECT_THAT(Screenshot().Pixel(width / 4, height / 2), testing::Not(IsColor({0, 192, 0})));
  // The two lines of Chinese and Japanese are drawn in white on the green.
  const auto lines = Screenshot().Cut({width / 2, height - 300, width - width / 2, 240});
  EXPECT_GT(CountPixels(lines, IsColor({255, 255, 255}, 40)), 300);
  SaveScreenshot("web_view_form");
  // The script never ran.
  EXPECT_TRUE(server.Received("/ran").empty());

  // The refused link is tapped first because the next tap leaves this page.
  Tap(host.app, OnScreen(100, 440));
  host.app.StepUntilIdle();
  EXPECT_TRUE(host.app.Logged("the link 'javascript:fetch('/ran')' is refused"));
  EXPECT_TRUE(server.Received("/ran").empty());

  Tap(host.app, OnScreen(100, 340));
  StepUntilShown(*widget, "/next.html");
  EXPECT_THAT(InWidget(150, 200), IsColor({255, 255, 0}));

  // Disabling the form hides the view.
  Logic(id)->GetGameObject()->SetActive(false);
  host.app.Step();
  EXPECT_FALSE(widget->WebView()->IsShown());
  EXPECT_THAT(InWidget(150, 200), testing::Not(IsColor({255, 255, 0})));
}

TEST_F(WebViewFormTest, APageThatFinishesAfterTheFormWasDisabledStaysHidden) {
  const int id = OpenAndSettle("Test/notice");
  const auto widget = Widget(id);
  StepUntilShown(*widget, "/notice.html");
  // Holding the reply fixes the order: the reload is asked for, the form is disabled, and only
  // then can the page finish.
  auto held = server.Hold("/notice.html");
  host.lua->GetLuaEnv()->DoString("notice:Reload()");
  Logic(id)->GetGameObject()->SetActive(false);
  held.Release();
  // The first load and the reload make two requests. Waiting for both, then for idle and two more
  // frames, makes sure that the page had its chance to appear.
  host.app.StepUntil([&] { return server.Received("/notice.html").size() == 2; });
  host.app.StepUntilIdle();
  host.app.Step(2);
  EXPECT_FALSE(widget->WebView()->IsShown());
  EXPECT_THAT(InWidget(150, 30), testing::Not(IsColor({0, 192, 0})));
}

// A widget outside any form, with nothing loaded yet: reloading logs that there is no URL and
// leaves the view hidden instead of showing an empty page.
TEST_F(WebViewFormTest, AReloadBeforeAnyLoadAsksForTheEmptyUrlAndStaysHidden) {
  const auto made = host.app.Spawn(R"({"name": "bare", "rect": {}, "components": [{"type": "UIWebView"}]})");
  host.lua->GetLuaEnv()->Globals().Set("bare", made->GetComponent<Engine::UIWebView>());
  host.lua->GetLuaEnv()->DoString("bare:Reload()");
  host.app.StepUntilIdle();
  EXPECT_TRUE(host.app.Logged("WebView: there is no URL to load."));
  EXPECT_FALSE(made->GetComponent<Engine::UIWebView>()->WebView()->IsShown());
}

}  // namespace
}  // namespace Testing
