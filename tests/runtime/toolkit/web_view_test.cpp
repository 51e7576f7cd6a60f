/*
 * Loads pages from a loopback server into a WebView and checks what is drawn, which loads are
 * reported, and how the view scrolls, fades, slides and closes. The fixture notes each
 * PageFinished as a status and a file name, and most tests wait on that list before they look at
 * pixels or scroll. Held replies put a load in flight while something else happens to the view.
 * The last two tests need no view: they call WebPages directly, to resolve links and to gather a
 * page through a fake fetch.
 */
#include "runtime/toolkit/web/web_view.h"

#include "runtime/scene/game_object.h"
#include "runtime/toolkit/web/web_document.h"
#include "runtime/toolkit/web/web_page.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"
#include "tests/support/ui_fixture.h"
#include "tools/backend/http_server.h"

namespace Runtime {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Testing::IsColor;

Bytes Png(int width, int height, Color32 color) {
  Bitmap picture(width, height);
  picture.Fill(color);
  return picture.EncodePng();
}

// A view over the lower half of a 200 x 200 screen, and pages of a loopback server.
class WebViewTest : public Testing::UiFixture {
 protected:
  // SetFrame counts y down from the top of the screen, so 100 with a height of 100 is the lower
  // half. The plain page is a red block of 60 over 400 of blue, 460 in all, which the scrolling
  // tests rely on.
  WebViewTest() {
    view = WebView::GetOrAdd(*GameObject::Make("web"));
    WebView::SetFrame(view->ListenerName(), 0, 100, 200, 100);
    view->PageFinished.Add([this](int status, const std::string& url) {
      // Keeps the URL from its last slash on, so that the server's port stays out of the
      // expectations: "200 /page.html".
      finished.push_back(fmt::format("{} {}", status, url.substr(url.rfind('/'))));
    });
    server.Route("/plain.html", {.body = R"(<body style="margin:0; background:#0000ff">
        <div style="height:60px; background:#ff0000"></div><div style="height:400px"></div></body>)"});
  }
  // Waits for one more report than there was before, so it also works for a second load of the
  // same page. It suits only loads that get an answer, since a refused or failed one reports
  // nothing. The last step lets the finished page reach the screen.
  void LoadAndWait(const std::string& path) {
    const size_t before = finished.size();
    view->Load(server.Url(path));
    app.StepUntil([&] { return finished.size() > before; });
    app.Step();
  }
  // The screen's pixel at a point of the frame, from its top left.
  Color32 At(int x, int y) { return Testing::Screenshot().Pixel(x, 99 - y); }

  Backend::HttpServer server;
  Handle<WebView> view;
  std::vector<std::string> finished;
};

TEST_F(WebViewTest, APageWithItsStyleSheetAndImageIsDrawnInsideTheFrameOnceShown) {
  server.Route("/page.html", {.body = R"(<html><head><link rel="stylesheet" href="css/look.css"></head>
      <body><img src="red.png" width="40" height="20"><p class="cjk">中文 日本語</p></body></html>)"});
  // The tile's address is relative to the style sheet and not to the page: from /css/look.css,
  // "../tile.png" is /tile.png.
  server.Route("/css/look.css", {.body = "body { margin: 0; background: url(../tile.png) } p { color: #ffff00 }"});
  server.Route("/red.png", {.body = Png(4, 4, {255, 0, 0})});
  server.Route("/tile.png", {.body = Png(2, 2, {0, 255, 0})});
  view->Show(false, WebViewEdge::None, 0.4f);
  LoadAndWait("/page.html");
  EXPECT_THAT(finished, ElementsAre("200 /page.html"));
  // The 4 x 4 picture is stretched to 40 x 20, so (10, 10) lies in it, while (100, 10) lies beside
  // it on the tiled background.
  EXPECT_THAT(At(10, 10), IsColor({255, 0, 0}));
  EXPECT_THAT(At(100, 10), IsColor({0, 255, 0}));
  // The upper half of the screen is not the view's.
  EXPECT_THAT(Testing::Screenshot().Pixel(100, 150), testing::Not(IsColor({0, 255, 0})));
  // The Chinese and Japanese glyphs are drawn in the text's colour.
  const Bitmap shot = Testing::Screenshot().Cut({0, 0, 200, 100});
  // The wide tolerance also counts glyph edges that are blended with the background.
  EXPECT_GT(Testing::CountPixels(shot, IsColor({255, 255, 0}, 60)), 40);
  Testing::SaveScreenshot("web_view_page");
}

TEST_F(WebViewTest, RefusedAndFailedLoadsWarnAndRaiseNothingWhileAn404IsAPage) {
  server.Route("/missing.html", {.status = 404, .body = "<p>gone</p>"});
  struct Case {
    std::string url;
    std::string warning;
  };
  for (const Case& refused : std::vector<Case>{{"", "there is no URL"},
                                               {"file:///etc/passwd", "only http and https"},
                                               {"javascript:alert(1)", "only http and https"},
                                               {"http://127.0.0.1:1/none.html", "could not be loaded"}}) {
    view->Load(refused.url);
    app.StepUntilIdle();
    EXPECT_TRUE(app.Logged(refused.warning)) << refused.url;
  }
  EXPECT_THAT(finished, ElementsAre());
  // The server did answer here, so a 404 is reported like any other page.
  LoadAndWait("/missing.html");
  EXPECT_THAT(finished, ElementsAre("404 /missing.html"));
}

TEST_F(WebViewTest, HiddenItDrawsNothingAndShownItScrollsByDragAndWheel) {
  LoadAndWait("/plain.html");
  EXPECT_FALSE(view->IsShown());
  EXPECT_THAT(At(100, 10), testing::Not(IsColor({255, 0, 0})));
  // A hidden view takes no gestures, though its page is loaded and long enough to scroll.
  Testing::Drag(app, {100, 50}, {100, 90});
  EXPECT_EQ(view->Scroll(), 0);

  // With neither a fade nor an edge to slide from, the page stands in full colour after one step,
  // whatever the duration.
  view->Show(false, WebViewEdge::None, 0.4f);
  app.Step();
  EXPECT_THAT(At(100, 10), IsColor({255, 0, 0}));
  // A drag of 70 upward. Once the scroll is past 60, the row 10 below the frame's top shows the
  // page beyond row 70, where the red block has ended and the blue begins.
  Testing::Drag(app, {100, 20}, {100, 90});
  EXPECT_GT(view->Scroll(), 60);
  app.Step();
  EXPECT_THAT(At(100, 10), IsColor({0, 0, 255}));
  Testing::Perform(app, {WheelEvent{{0, 10}}});
  EXPECT_EQ(view->Scroll(), 0);
  // Never beyond the page's end.
  Testing::Perform(app, {WheelEvent{{0, -100}}});
  // The page is 460 high and the frame 100, so 360 is as far as it goes.
  EXPECT_EQ(view->Scroll(), 460 - 100);
}

TEST_F(WebViewTest, ShowAndHideFadeOrSlideForTheirDurationAndThenComplete) {
  LoadAndWait("/plain.html");
  std::string done;
  view->Show(true, WebViewEdge::None, 0.5f, [&] { done += "shown "; });
  app.StepSeconds(0.25);
  EXPECT_EQ(done, "");
  // Half of the 0.5 seconds has passed, so the red is mixed with what lies behind; the bounds are
  // loose enough not to fix the exact blend.
  const Color32 halfway = At(100, 10);
  EXPECT_GT(halfway.r, 60);
  EXPECT_LT(halfway.r, 200);
  app.StepSeconds(0.3);
  EXPECT_EQ(done, "shown ");
  EXPECT_THAT(At(100, 10), IsColor({255, 0, 0}));
  // Halfway out to the bottom, the page's red top has come down by half the distance.
  view->Hide(false, WebViewEdge::Bottom, 0.5f, [&] { done += "hidden "; });
  app.StepSeconds(0.25);
  EXPECT_THAT(At(100, 10), testing::Not(IsColor({255, 0, 0})));
  // The page has slid down by 50 of its 100, so row 60 of the frame shows row 10 of the page.
  EXPECT_THAT(At(100, 60), IsColor({255, 0, 0}));
  // A hide that another show takes over never completes.
  view->Show(false, WebViewEdge::None, 0, [&] { done += "back "; });
  // Longer than the 0.25 seconds the hide had left, so its callback would have been heard if it
  // were still waiting.
  app.StepSeconds(0.6);
  EXPECT_EQ(done, "shown back ");
  EXPECT_TRUE(view->IsShown());
  EXPECT_THAT(At(100, 10), IsColor({255, 0, 0}));
}

TEST_F(WebViewTest, TheBackKeyAsksTheHandlersWhetherTheViewMayClose) {
  LoadAndWait("/plain.html");
  view->Show(false, WebViewEdge::None, 0);
  bool answer = false;
  // The handler answers through the reference: false keeps the view open on the back key, which
  // arrives as Escape.
  view->ShouldClose.Add([&](bool& mayClose) { mayClose = answer; });
  Testing::TypeKey(app, Key::Escape);
  EXPECT_TRUE(view->IsShown());
  answer = true;
  Testing::TypeKey(app, Key::Escape);
  EXPECT_FALSE(view->IsShown());
}

TEST_F(WebViewTest, ATappedLinkLoadsInTheViewAndOtherSchemesAreRefused) {
  server.Route("/links.html", {.body = R"(<body style="margin:0">
      <a href="next.html#top" style="display:block; height:40px; background:#ff0000">next</a>
      <a href="file:///etc/passwd" style="display:block; height:40px; background:#00ff00">local</a></body>)"});
  server.Route("/next.html", {.body = "<p>next</p>"});
  view->Show(false, WebViewEdge::None, 0);
  LoadAndWait("/links.html");
  // Rows are counted from the frame's top: 60 falls in the second link, which covers 40 to 80, and
  // 20 in the first.
  Testing::Tap(app, {100, 99 - 60});
  app.StepUntilIdle();
  EXPECT_TRUE(app.Logged("the link 'file:///etc/passwd' is refused"));
  EXPECT_THAT(finished, ElementsAre("200 /links.html"));
  Testing::Tap(app, {100, 99 - 20});
  app.StepUntil([&] { return finished.size() == 2; });
  EXPECT_THAT(finished, ElementsAre("200 /links.html", "200 /next.html"));
  // The link's "#top" is not part of the address that is loaded.
  EXPECT_EQ(view->Url(), server.Url("/next.html"));
}

TEST_F(WebViewTest, TheCacheServesAPageAgainUntilCleaned) {
  LoadAndWait("/plain.html");
  LoadAndWait("/plain.html");
  // The second load was reported as finished too, or LoadAndWait would not have returned, yet the
  // server was asked once.
  EXPECT_EQ(server.Received("/plain.html").size(), 1u);
  view->CleanCache();
  LoadAndWait("/plain.html");
  EXPECT_EQ(server.Received("/plain.html").size(), 2u);
}

TEST_F(WebViewTest, ALaterLoadSupersedesOneInFlight) {
  server.Route("/next.html", {.body = "<p>next</p>"});
  auto held = server.Hold("/plain.html");
  view->Load(server.Url("/plain.html"));
  // Gets the first load under way before the second one replaces it.
  app.Step();
  LoadAndWait("/next.html");
  held.Release();
  // Gives the late reply every chance to arrive; it must still add no report.
  app.StepUntilIdle();
  EXPECT_THAT(finished, ElementsAre("200 /next.html"));
}

TEST_F(WebViewTest, APageIsLaidOutToTheFrameItComesTo) {
  view->Show(false, WebViewEdge::None, 0);
  // Narrowed while the page is on its way, and widened once it shows.
  auto held = server.Hold("/plain.html");
  view->Load(server.Url("/plain.html"));
  app.Step();
  WebView::SetFrame(view->ListenerName(), 0, 100, 120, 100);
  held.Release();
  app.StepUntil([&] { return finished.size() == 1; });
  // The frame was 200 wide when the load began, so the layout uses the width at the page's
  // arrival.
  EXPECT_EQ(view->Document()->Width(), 120);
  WebView::SetFrame(view->ListenerName(), 0, 100, 160, 100);
  app.StepUntil([&] { return view->Document()->Width() == 160; });
  app.Step();
  // Column 150 lies outside the earlier width of 120, so red there shows that the page was laid
  // out and drawn anew. The single report below shows that it was not loaded again.
  EXPECT_THAT(At(150, 10), IsColor({255, 0, 0}));
  EXPECT_THAT(finished, ElementsAre("200 /plain.html"));
}

TEST(WebPagesTest, LinksResolveAgainstTheirPageAndOnlyToTheWeb) {
  struct Case {
    std::string_view link;
    std::optional<std::string> resolved;
  };
  // The base is in /dir/, so "../" leads to the root, and further steps up stay there. A query is
  // kept and a fragment dropped. Outer blanks are trimmed and an inner one becomes %20. An empty
  // link gives nothing rather than the page itself.
  for (const Case& each : std::vector<Case>{
           {"b.html", "http://host/dir/b.html"},
           {"../c.css?x=1#part", "http://host/c.css?x=1"},
           {"//other:8080/d.png", "http://other:8080/d.png"},
           {"/../../g/./h", "http://host/g/h"},
           {"https://secure/e", "https://secure/e"},
           {"  f g.html ", "http://host/dir/f%20g.html"},
           {"javascript:alert(1)", std::nullopt},
           {"file:///etc/passwd", std::nullopt},
           {"data:image/png;base64,AAAA", std::nullopt},
           {"", std::nullopt},
       }) {
    EXPECT_EQ(WebPages::Resolve("http://host/dir/a.html", each.link), each.resolved) << each.link;
  }
}

TEST(WebPagesTest, APageFetchesWhatItNamesOnceAndGoesWithoutWhatFails) {
  std::vector<std::string> asked;
  // Stands in for the network and notes the order of requests. An address not named below gets an
  // empty success.
  const WebFetch fetch = [&](const std::string& url) {
    asked.push_back(url);
    Http::Response reply{.result = Http::Result::Success, .status = 200};
    if (url.ends_with("a.css")) reply.body = "@import url(b.css); p { background: url(p.png) }";
    if (url.ends_with("b.css")) reply.body = "div { color: red }";
    if (url.ends_with("p.png")) reply.body = "not a picture";
    if (url.ends_with("missing.png")) reply = {.result = Http::Result::StatusError, .status = 404};
    return reply;
  };
  const WebPage page =
      WebPages::Gather("http://host/index.html", 200,
                       R"(<link rel="stylesheet" href="a.css"><link rel="stylesheet" href="ftp://host/x.css">
         <p>text</p><img src="missing.png"><img src="missing.png"><script src="run.js"></script>)",
                       fetch);
  // The imported sheet follows the one that names it, and the sheets' own pictures come after
  // those of the page. The image named twice is asked for once, and neither the ftp sheet nor the
  // script is asked for at all.
  EXPECT_THAT(asked,
              ElementsAre("http://host/a.css", "http://host/b.css", "http://host/missing.png", "http://host/p.png"));
  EXPECT_EQ(page.styleSheets.size(), 2u);
  // One picture failed with 404 and the other's bytes are no picture, so neither is kept.
  EXPECT_TRUE(page.images.empty());
}

}  // namespace
}  // namespace Runtime
