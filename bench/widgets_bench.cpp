#include <fmt/format.h>

#include "bench/bench.h"
#include "client/ui/framework/chapters/ui_chapter_list.h"
#include "client/ui/framework/guide/ui_guide_mask.h"
#include "runtime/core/object.h"
#include "runtime/os/files.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/text/text.h"
#include "tests/support/test_app.h"

using namespace Runtime;

namespace {

std::string ContentFile(std::string_view path) { return ReadFile(Path(ZUVI_SOURCE_DIR) / "content" / path); }

Testing::TestApp::Setup WidgetsSetup() {
  return {
      .files = {{"Builtin/Shaders/Custom/TextOutline.shader", ContentFile("Builtin/Shaders/Custom/TextOutline.shader")},
                {"Builtin/Shaders/UI/GuideMask.shader", ContentFile("Builtin/Shaders/UI/GuideMask.shader")}},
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
  const auto rebuild = [](const Handle<Text>& text) {
    return [text] {
      text->SetVerticesDirty();
      text->RefreshMesh();
    };
  };
  rebuild(effected)();
  Bench::Report("200-glyph label with outline and gradient: allocations in a rebuild",
                Bench::CountAllocations(rebuild(effected)), 0);
  Bench::Compare("200-glyph label rebuilt with outline and gradient / plain", 1.6, rebuild(effected), rebuild(plain));
}

BENCH(GuideMaskFrame) {
  Testing::TestApp app(WidgetsSetup());
  const auto canvas = MakeCanvas(app);
  std::vector<Handle<RectTransform>> targets;
  for (int i = 0; i < 3; ++i) {
    targets.push_back(app.Spawn(fmt::format(R"({{"rect": {{"m_SizeDelta": [120, 60], "m_AnchoredPosition": [{}, 0]}},
                                                "components": [{{"type": "Image"}}]}})",
                                            i * 200 - 200),
                                canvas->GetTransform())
                          ->GetTransform()
                          .As<RectTransform>());
  }
  const auto mask = app.Spawn(R"({"rect": {"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1], "m_SizeDelta": [0, 0]},
      "components": [{"type": "Image"}, {"type": "UIGuideMask", "m_HighlightRects": [{"ref": "H0"}, {"ref": "H1"}, {"ref": "H2"}]}],
      "children": [{"name": "H0", "rect": {}}, {"name": "H1", "rect": {}}, {"name": "H2", "rect": {}}]})",
                              canvas->GetTransform())
                        ->GetComponent<Engine::UIGuideMask>();
  app.Step();
  for (int i = 0; i < 3; ++i) mask->SetTarget(i, targets[i]);
  app.StepSeconds(1);
  const auto frame = [&] { app.Step(); };
  frame();
  Bench::Report("guide mask with three still holes: allocations in a frame", Bench::CountAllocations(frame), 0);
  float x = 0;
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
  list->ReLoad(50, 0);
  Bench::Report("second reload of 50 chapters: objects made", static_cast<double>(objects() - before), 0);
  Bench::Compare(
      "second reload of 50 chapters / first", 0.25, [&] { list->ReLoad(50, 0); },
      // A first reload makes its items afresh; those of the round before go at once, so that none pile up.
      [&] {
        for (const auto& item : list->Items()) DestroyImmediate(item->GetGameObject());
        list->ClearItems();
        list->ReLoad(50, 0);
      });
}
