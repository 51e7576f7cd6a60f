/*
 * Measures what interface widgets cost once they have settled: allocations, live objects, mesh
 * builds, material writes and time. Each benchmark starts an application of its own from the same
 * few content files, spawns its widgets from JSON under a canvas, and runs the work uncounted
 * before it measures. Counts are differences between two readings of a running total, or
 * allocations within one call. Times are the least of several rounds, and are reported as ratios
 * to a reference timed in the same run.
 */
#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "bench/bench.h"
#include "client/ui/framework/chapters/ui_chapter_list.h"
#include "client/ui/framework/guide/ui_guide_mask.h"
#include "runtime/core/object.h"
#include "runtime/os/files.h"
#include "runtime/render/property_block.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/text/text.h"
#include "runtime/toolkit/web/web_view.h"
#include "tests/support/test_app.h"
#include "tools/backend/http_server.h"

using namespace Runtime;

namespace {

// Reads from the source tree when the benchmark runs, so that tree has to be on disk.
std::string ContentFile(std::string_view path) { return ReadFile(Path(ZUVI_SOURCE_DIR) / "content" / path); }

Testing::TestApp::Setup WidgetsSetup() {
  return {
      .files = {{"Builtin/Shaders/Custom/TextOutline.shader", ContentFile("Builtin/Shaders/Custom/TextOutline.shader")},
                {"Builtin/Shaders/UI/GuideMask.shader", ContentFile("Builtin/Shaders/UI/GuideMask.shader")},
                {"Builtin/Shaders/UI/RoundedCorners.shader", ContentFile("Builtin/Shaders/UI/RoundedCorners.shader")},
                {"Assets/Main/Materials/misc/UIRoundedCorners.mat",
                 ContentFile("Assets/Main/Materials/misc/UIRoundedCorners.mat")}},
      .settings = {{"mode", "editor"}}};
}

Handle<Canvas> MakeCanvas(Testing::TestApp& app) {
  return app.Spawn(R"({"rect": {}, "components": [{"type": "Canvas"}]})")->GetComponent<Canvas>();
}

}  // namespace

BENCH(LabelEffects) {
  Testing::TestApp app(WidgetsSetup());
  const auto canvas = MakeCanvas(app);
  std::string text;
  for (int i = 0; i < 200; ++i) text += static_cast<char>('a' + i % 26);
  // The effects are pasted straight after the Text component, so a list that is not empty has to
  // begin with a comma. The doubled braces are fmt's escape for single ones in the JSON.
  const auto label = [&](std::string_view effects) {
    return app
        .Spawn(fmt::format(R"({{"rect": {{"m_SizeDelta": [1000, 600]}}, "components": [
            {{"type": "Text", "m_FontSize": 20, "m_Text": "{}"}} {}]}})",
                           text, effects),
               canvas->GetTransform())
        ->GetComponent<Text>();
  };
  const auto plain = label("");
  const auto effected = label(R"(, {"type": "UITextOutline", "m_OutlineWidth": 2}, {"type": "UIGradient"})");
  app.Step(2);
  // As a frame rebuilds what is dirty, which also empties the list of dirty graphics.
  const auto rebuild = [](const Handle<Text>& text) {
    return [text] {
      text->SetVerticesDirty();
      Graphic::RefreshMeshes();
    };
  };
  // One rebuild goes uncounted, so that memory set aside the first time and kept is not charged to
  // a repeated one.
  rebuild(effected)();
  Bench::Report("200-glyph label with outline and gradient: allocations in a rebuild",
                Bench::CountAllocations(rebuild(effected)), 0);
  Bench::Compare("200-glyph label rebuilt with outline and gradient / plain", 1.6, rebuild(effected), rebuild(plain));
}

BENCH(GuideMaskFrame) {
  Testing::TestApp app(WidgetsSetup());
  const auto canvas = MakeCanvas(app);
  std::vector<Handle<RectTransform>> targets;
  // The targets stand at x = -200, 0 and 200. Each is 120 wide, which leaves 80 between
  // neighbours, so the holes do not overlap.
  for (int i = 0; i < 3; ++i) {
    targets.push_back(app.Spawn(fmt::format(R"({{"rect": {{"m_SizeDelta": [120, 60], "m_AnchoredPosition": [{}, 0]}},
                                                "components": [{{"type": "Image"}}]}})",
                                            i * 200 - 200),
                                canvas->GetTransform())
                          ->GetTransform()
                          .As<RectTransform>());
  }
  // The mask stretches over the whole canvas, and its three highlight rects refer to its own
  // children by name. Renaming a child means changing its reference too.
  const auto mask = app.Spawn(R"({"rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
      "components": [{"type": "Image"}, {"type": "UIGuideMask", "m_HighlightRects": [{"ref": "H0"}, {"ref": "H1"}, {"ref": "H2"}]}],
      "children": [{"name": "H0", "rect": {}}, {"name": "H1", "rect": {}}, {"name": "H2", "rect": {}}]})",
                              canvas->GetTransform())
                        ->GetComponent<Engine::UIGuideMask>();
  app.Step();
  for (int i = 0; i < 3; ++i) mask->SetTarget(i, targets[i]);
  // A second passes before the count, so that whatever the new targets set off has time to end and
  // the holes are still.
  app.StepSeconds(1);
  const auto frame = [&] { app.Step(); };
  frame();
  Bench::Report("guide mask with three still holes: allocations in a frame", Bench::CountAllocations(frame), 0);
  float x = 0;
  // Moves the middle target one unit further on each call: to 1 in the uncounted call, to 2 in the
  // counted one. The mask therefore has a changed position to follow each time.
  const auto moving = [&] {
    targets[1]->SetAnchoredPosition({x += 1, 0});
    app.Step();
  };
  moving();
  Bench::Report("guide mask with a hole that follows its target: allocations in a frame",
                Bench::CountAllocations(moving), 0);
}

BENCH(ChapterReload) {
  Testing::TestApp app(WidgetsSetup());
  const auto canvas = MakeCanvas(app);
  // Item is an inactive child that serves as the template for the chapters, and Content is both
  // what the ScrollRect scrolls and where the list is pointed for its items.
  const auto list = app.Spawn(R"({"rect": {"m_SizeDelta": [400, 600]},
      "components": [{"type": "ScrollRect", "m_Content": {"ref": "Content"}, "m_Horizontal": false},
                     {"type": "CanvasGroup"}, {"type": "UIChapterCtl", "m_ItemPrefab": {"ref": "Item"}, "m_subRtm": {"ref": "Content"}}],
      "children": [{"name": "Content", "rect": {}, "components": [{"type": "VerticalLayoutGroup"}]},
                   {"name": "Item", "active": false, "rect": {"m_SizeDelta": [300, 80]},
                    "components": [{"type": "Image"}],
                    "children": [{"name": "Name", "rect": {}, "components": [{"type": "Text", "m_Text": "Chapter"}]}]}]})",
                              canvas->GetTransform())
                        ->GetComponent<Engine::UIChapterCtl>();
  list->ReLoad(50, 0);
  const auto objects = [] { return Object::AllLive().size(); };
  const size_t before = objects();
  const uint64_t meshes = Graphic::MeshBuildCount();
  // The list already holds 50 items from the call above, so this reload can reuse them.
  list->ReLoad(50, 0);
  Bench::Report("second reload of 50 chapters: objects made", static_cast<double>(objects() - before), 0);
  // Its items are shown again as they were.
  Bench::Report("second reload of 50 chapters: meshes built", static_cast<double>(Graphic::MeshBuildCount() - meshes),
                0);
  // A first reload makes its items afresh. Those of the round before go at once, so that none pile up, and outside the
  // time of either.
  double second = HUGE_VAL;
  double first = HUGE_VAL;
  // The order within a round matters: the second reload is timed on the items that the previous
  // reload left, then these are removed, and the first reload is timed on an empty list. It leaves
  // 50 items for the next round.
  for (int round = 0; round < 20; ++round) {
    second = std::min(second, Bench::WallSeconds([&] { list->ReLoad(50, 0); }));
    for (const auto& item : list->Items()) DestroyImmediate(item->GetGameObject());
    // Has to follow the loop, which finds the objects to destroy through the list's own items.
    list->ClearItems();
    first = std::min(first, Bench::WallSeconds([&] { list->ReLoad(50, 0); }));
  }
  Bench::Report("second reload of 50 chapters / first", second / first, 0.25);
}

BENCH(RoundedImages) {
  Testing::TestApp app(WidgetsSetup());
  const auto canvas = MakeCanvas(app);
  std::vector<Handle<RectTransform>> images;
  for (int i = 0; i < 200; ++i) {
    const bool uniform = i % 2 == 0;
    // Twenty columns by ten rows at a step of 45, which leaves 5 between images 40 wide: image 0
    // lies at (-450, -225) and image 199 at (405, 180). Even images are Uniform and odd ones
    // Independent, 100 of each.
    images.push_back(app.Spawn(fmt::format(R"({{"rect": {{"m_SizeDelta": [40, 40], "m_AnchoredPosition": [{}, {}]}},
        "components": [{{"type": "Image"}}, {{"type": "UIRoundImage", "m_Mode": "{}", "m_Radius": 8, "m_Radii": [4, 8, 12, 16],
                         "m_BaseMaterial": {{"asset": "Assets/Main/Materials/misc/UIRoundedCorners.mat"}}}}]}})",
                                           i % 20 * 45 - 450, i / 20 * 45 - 225, uniform ? "Uniform" : "Independent"),
                               canvas->GetTransform())
                         ->GetTransform()
                         .As<RectTransform>());
  }
  app.StepDrawn();
  app.StepDrawn();
  const size_t before = PropertyBlock::CountedWrites();
  app.StepDrawn();
  Bench::Report("unchanged screen of 200 rounded images: material properties written in a frame",
                static_cast<double>(PropertyBlock::CountedWrites() - before), 0);
  // The measure itself: a resized image writes its four uniform parameters again.
  const size_t resized = PropertyBlock::CountedWrites();
  // The front image has index 0 and so is a Uniform one. Only its width changes, from 40 to 44.
  images.front()->SetSizeDelta({44, 40});
  app.StepDrawn();
  Bench::Report("the same with one image resized: material properties written in a frame",
                static_cast<double>(PropertyBlock::CountedWrites() - resized), 4);
}

BENCH(WebPage) {
  Testing::TestApp app(WidgetsSetup());
  Backend::HttpServer server;
  std::string html = "<html><body>";
  std::string text;
  // Length is counted in UTF-8 bytes, so the page stops at the first line that brings it to
  // 204,800 or more. The text collects the same lines without tags, which gives the label the same
  // words to lay out.
  for (int i = 0; html.size() < 200 * 1024; ++i) {
    const std::string line = fmt::format(
        "Notice {}: the servers rest tonight from two to four, and every player finds a gift in the mail after. "
        "公告：今晚维护 お知らせ：本日メンテナンス",
        i);
    html += fmt::format("<p>{}</p>\n", line);
    text += line + "\n";
  }
  server.Route("/notice.html", {.body = html + "</body></html>"});

  const auto view = WebView::GetOrAdd(*GameObject::Make("web"));
  // The label below has the same 750 by 1334 size, so that both wrap their lines to one width.
  WebView::SetFrame(view->ListenerName(), 0, 0, 750, 1334);
  view->Show(false, WebViewEdge::None, 0);
  int finished = 0;
  view->PageFinished.Add([&](int, const std::string&) { ++finished; });
  // Every frame is drawn, the idle ones too, rather than left out when it shows what the screen holds.
  const auto frame = [&] {
    RenderPipeline::ForgetShownFrame();
    app.StepDrawn();
  };
  // A frame is over when its picture is drawn, and the software rasteriser draws it on threads of its own: each frame
  // is timed to the driver's finish, so that none is charged with the drawing of the one before, as frames that
  // followed each other at once were.
  const auto drawnFrame = [&] {
    frame();
    glFinish();
  };
  // A page's load, frame by frame until it has been drawn: the frames' time on the main thread, less what as many
  // idle frames take, and the longest frame by the clock.
  const auto load = [&](double idleThread) {
    // Without this, a later round could show the page from the cache and skip part of the work.
    view->CleanCache();
    // Read before the load starts, so that a finish reported at any point after it ends the loop.
    const int before = finished;
    view->Load(server.Url("/notice.html"));
    double thread = 0;
    double longest = 0;
    int frames = 0;
    while (finished == before) {
      // One frame gives both figures: the clock is read inside the thread's measure, so the frame
      // is not drawn twice.
      thread += Bench::ThreadSeconds([&] { longest = std::max(longest, Bench::WallSeconds(drawnFrame)); });
      ++frames;
    }
    // If 10 frames took 50 ms of thread time and an idle one takes 2 ms, the load is charged 50 -
    // 10 * 2 = 30 ms.
    return std::pair(thread - frames * idleThread, longest);
  };

  const auto canvas = MakeCanvas(app);
  const auto label = app.Spawn(R"({"rect": {"m_SizeDelta": [750, 1334]}, "components": [
      {"type": "Text", "m_FontSize": 16, "m_RichText": false, "m_VerticalOverflow": true}]})",
                               canvas->GetTransform())
                         ->GetComponent<Text>();
  bool odd = false;
  const auto layOut = [&] {
    // Alternates between the text with and without a trailing space, so that no call sets the same
    // string as the call before it.
    label->SetText((odd = !odd) ? text : text + " ");
    // Does the layout inside the timed call instead of leaving it to the next frame.
    Canvas::ForceUpdateCanvases();
  };

  frame();
  // A trial load whose result is dropped, so the idle time, not yet known, can be given as 0.
  load(0);
  double idleThread = HUGE_VAL;
  double idleWall = HUGE_VAL;
  for (int i = 0; i < 30; ++i) {
    // The two minimums are kept apart and may come from different frames.
    idleThread = std::min(idleThread,
                          Bench::ThreadSeconds([&] { idleWall = std::min(idleWall, Bench::WallSeconds(drawnFrame)); }));
  }
  double bestLoad = HUGE_VAL;
  double bestLabel = HUGE_VAL;
  // The longest frame of the load that the rest of the machine disturbed least.
  double longest = HUGE_VAL;
  for (int round = 0; round < 10; ++round) {
    const auto [thread, frameLongest] = load(idleThread);
    bestLoad = std::min(bestLoad, thread);
    longest = std::min(longest, frameLongest);
    bestLabel = std::min(bestLabel, Bench::ThreadSeconds(layOut));
    // Off the screen again, so that the next load's frames draw what the idle frames drew.
    label->SetText("");
    Canvas::ForceUpdateCanvases();
    frame();
  }
  Bench::Report("200 KB page shown: main thread's time / the same text laid out in one label", bestLoad / bestLabel, 3);
  Bench::Report("200 KB page shown: longest frame of the load / an idle frame", longest / idleWall, 2);
}
