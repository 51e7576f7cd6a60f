#include "bench/bench.h"
#include "runtime/render/render_stats.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/application.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/events/raycaster.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/graphics/masks.h"
#include "runtime/toolkit/layout/grid_layout_group.h"
#include "runtime/toolkit/text/text_mesh.h"

using namespace Runtime;

namespace {

constexpr double kFrame = 1.0 / 60;

template <class T>
Handle<T> AddPart(Component& parent, Vector2 anchorMin, Vector2 anchorMax) {
  const auto object = GameObject::MakeRect("part", parent.GetTransform());
  object->GetRectTransform()->Stretch();
  object->GetRectTransform()->SetAnchors(anchorMin, anchorMax);
  return object->AddComponent<T>();
}

// A clipped grid that fills the screen. Each cell is a background, icons from one atlas, and a label.
Handle<Canvas> MakeScreen(int columns, int rows, int icons) {
  const auto backgrounds = Create<ImageTexture>(32, 32);
  const auto atlas = Create<ImageTexture>(128, 16);
  const auto background = Create<Sprite>(*backgrounds, Rect{0, 0, 32, 32}, Vector2(), 100.0f, Vector4(4, 4, 4, 4));

  GameObject::Make("events")->AddComponent<EventSystem>();
  const auto canvas = GameObject::MakeRect("canvas")->AddComponent<GraphicRaycaster>()->GetComponent<Canvas>();
  const auto grid = AddPart<GridLayoutGroup>(*canvas, {0, 0}, {1, 1});
  grid->GetGameObject()->AddComponent<RectClip>();
  grid->SetSpacing({2, 2});
  grid->SetCellSize(grid->GetRect().Size() / Vector2Int{columns, rows}.ToFloat() - grid->Spacing());

  for (int index = 0; index < columns * rows; ++index) {
    const auto cell = AddPart<Image>(*grid, {}, {});
    cell->SetSprite(background);
    cell->SetImageType(ImageType::Sliced);
    for (int icon = 0; icon < icons; ++icon) {
      const Rect area{static_cast<float>((index + icon) % 8 * 16), 0, 16, 16};
      AddPart<Image>(*cell, {0.2f, 0.4f}, {0.8f, 0.9f})->SetSprite(Create<Sprite>(*atlas, area));
    }
    const auto label = AddPart<TextMesh>(*cell, {0, 0}, {1, 0.6f});
    label->SetFontSize(12);
    label->SetAlignment(TextAlignment::Center);
    label->SetText(fmt::format("x{}", index));
  }
  return canvas;
}

}  // namespace

BENCH(UnchangedScreen) {
  Application application({.headless = true});
  const auto canvas = MakeScreen(20, 25, 2);
  const auto graphics = canvas->GetComponentsInChildren<Graphic>();
  const auto drawnFrame = [&] { application.RunFrame(kFrame); };
  for (int frame = 0; frame < 3; ++frame) drawnFrame();
  Bench::Report("2,000 unchanged graphics: allocations in a frame", Bench::CountAllocations(drawnFrame), 0);
  Bench::Report("2,000 unchanged graphics: bytes uploaded", RenderStats::Current().uploadedBytes, 0);

  // Undrawn, to leave the rasteriser out.
  const auto frame = [&] { application.RunFrame(kFrame, false); };
  Bench::Compare("2,000 unchanged graphics / full rebuild", 0.1, frame, [&] {
    for (const auto& graphic : graphics) graphic->SetAllDirty();
    frame();
  });

  // The same frame with the screen switched off: what the frame costs with nothing to show. Both are drawn, as every
  // frame on a device is, and the frames before the measure rebuild the screen and put its picture up, so that what is
  // measured is a frame that shows what the screen already holds.
  const auto showScreen = [&](bool shown) {
    return [&, shown] {
      canvas->GetGameObject()->SetActive(shown);
      for (int warm = 0; warm < 3; ++warm) drawnFrame();
    };
  };
  const Bench::Work frames = [&] {
    for (int turn = 0; turn < 200; ++turn) drawnFrame();
  };
  Bench::CompareStates("an unchanged frame of 2,000 graphics / an empty frame, by turns", 1.1, showScreen(true), frames,
                       showScreen(false), frames);
  showScreen(true)();

  int layouts = 0;
  TextMesh::OnTextChanged().Add({canvas, [&](Handle<TextMesh>) { ++layouts; }});
  canvas->GetComponentInChildren<TextMesh>()->SetText("changed");
  frame();
  Bench::Report("one of 500 labels changed: labels laid out", layouts, 1);
}

BENCH(CellDrawCalls) {
  Application application({.headless = true});
  MakeScreen(10, 20, 1);
  application.RunFrame(kFrame);
  Bench::Report("200 cells of background, icon and label: draw calls", RenderStats::Current().drawCalls, 8);
}
