/*
 * Measures the per-frame cost of three kinds of media in the interface: text with inline emoji,
 * animated Live2D models and particle effects. Each benchmark sets the costly form against a plain
 * counterpart, which is letters, the same models standing still, or the same effects drawn in the
 * world. Each also counts the allocations of a frame once things have settled. The scenes are
 * built in code and stepped by hand, so the frames run before a count or a timing are part of the
 * measurement: they take in loading, first layout and first emission.
 */
#include "bench/bench.h"
#include "client/ui/media/emoji_text.h"
#include "client/ui/media/ui_live2d.h"
#include "framework/resources/resource_component.h"
#include "runtime/motion/animator/animator.h"
#include "runtime/motion/particles/particle_system.h"
#include "runtime/motion/puppets/puppet.h"
#include "runtime/motion/puppets/puppet_look.h"
#include "runtime/os/files.h"
#include "runtime/render/camera.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/template.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/particle_graphic.h"
#include "tests/support/test_app.h"

using namespace Runtime;

namespace {

const Path kContent = Path(ZUVI_SOURCE_DIR) / "content";
// The step in seconds given to each frame that is run with an explicit time.
constexpr double kFrame = 1.0 / 60;

// Some 2,000 characters of prose, with an emoji or a link every so often, or in their place two letters.
std::string Prose(bool marked) {
  std::string text;
  // The length counts the markup as well as the words, so both texts end just past 2,000
  // characters though they differ in their number of words.
  for (int word = 0; text.size() < 2000; ++word) {
    if (word % 3 == 1) {
      text += marked ? "[smile] " : "ab ";
    } else if (word % 15 == 7 && marked) {
      text += "<LinData=relic-1-42-FFCC00FF-FFCC00> ";
    } else {
      text += "tide ";
    }
  }
  return text;
}

Handle<Engine::EmojiText> MakeLabel(const Handle<Canvas>& canvas, const std::string& text) {
  const auto object = GameObject::MakeRect("label", canvas->GetTransform());
  // A fixed width makes the text wrap, so laying it out includes breaking lines.
  object->GetRectTransform()->SetSizeDelta({700, 1400});
  const auto label = object->AddComponent<Engine::EmojiText>();
  label->SetFontSize(20);
  label->SetText(text);
  return label;
}

}  // namespace

BENCH(RichText) {
  Application application({.headless = true});
  // Set before the labels are made, so that their first layout already knows the emoji.
  Engine::EmojiText::SetEmojiInfo(ReadFile(kContent / "Builtin/Configs/emoji_table.txt"));
  const auto canvas = GameObject::MakeRect("canvas")->AddComponent<Canvas>();
  const auto marked = MakeLabel(canvas, Prose(true));
  const auto plain = MakeLabel(canvas, Prose(false));
  // Lets the first layout and mesh building finish before the rebuilds are timed.
  for (int frame = 0; frame < 3; ++frame) application.RunFrame(kFrame);
  const auto rebuild = [](const Handle<Engine::EmojiText>& label) {
    // The handle is copied into the closure, since the parameter is a reference that ends with the
    // call.
    return [label] {
      // Both marks are set again in each run, because an unchanged label would have nothing to
      // rebuild.
      label->SetVerticesDirty();
      label->SetLayoutDirty();
      label->RefreshMesh();
      label->SizeAlong(1);
    };
  };
  Bench::Compare("rich text with 100 emoji and 20 links / the same with letters", 1.5, rebuild(marked), rebuild(plain));
  const auto frame = [&] { application.RunFrame(kFrame); };
  // The comparison leaves the labels marked dirty; this frame takes up that work, so that the next
  // one is truly unchanged.
  frame();
  Bench::Report("rich text: allocations in an unchanged frame", Bench::CountAllocations(frame), 0);
}

BENCH(Live2D) {
  Testing::TestApp app{{.app = kContent, .settings = {{"mode", "editor"}}, .scene = "Media"}};
  app.StepUntilIdle();
  const auto canvas = GameObject::MakeRect("bench canvas")->AddComponent<Canvas>();
  std::vector<Handle<Engine::UILive2D>> widgets;
  for (int i = 0; i < 8; ++i) {
    const auto object = GameObject::MakeRect(fmt::format("live2d {}", i), canvas->GetTransform());
    object->GetRectTransform()->SetSizeDelta({160, 160});
    widgets.push_back(object->AddComponent<Engine::UILive2D>());
    widgets.back()->LoadModel("Assets/Main/Live2D/aoi/aoi.prefab", {});
  }
  // Loading goes on over several frames, and the code below uses Model() without a check, so each
  // widget has to be loaded first.
  app.StepUntil([&] { return std::ranges::all_of(widgets, &Engine::UILive2D::IsModelLoaded); });
  app.Step(5);
  const auto frame = [&] {
    // The look follows a target that moves.
    for (const auto& widget : widgets) {
      // A model without a look or a target is passed over.
      if (const auto look = widget->Model()->GetComponent<PuppetLook>(); look && look->Target()) {
        // The target goes round an ellipse of 4 by 2 units. It moves in the still case too, so its
        // cost falls on both sides of the ratio.
        const float t = static_cast<float>(Time::Now());
        look->Target()->GetTransform()->SetLocalPosition({std::sin(t) * 4, std::cos(t) * 2, 10});
      }
    }
    app.StepDrawn(kFrame);
  };
  const auto frames = [&] {
    for (int i = 0; i < 10; ++i) frame();
  };
  // Still: drawn in every frame, with the parameters as they stand. The two take turns.
  const auto animate = [&](bool animating) {
    // The widget's own update and the model's Animator are switched together; leaving either one
    // on would put part of the animation into the still case.
    for (const auto& widget : widgets) {
      widget->SetCubismUpdateEnabled(animating);
      widget->Model()->GetComponent<Animator>()->SetEnabled(animating);
    }
  };
  Bench::Compare(
      "8 Live2D widgets animating / the same standing still", 1.3,
      [&] {
        animate(true);
        frames();
      },
      [&] {
        animate(false);
        frames();
      });
  // The comparison may end on the still side, so animation is switched back on, and one frame is
  // run to absorb the change before allocations are counted.
  animate(true);
  frame();
  Bench::Report("8 Live2D widgets: allocations in a frame", Bench::CountAllocations(frame), 0);
}

BENCH(UIParticles) {
  Testing::TestApp app;
  // The template is inactive, so its copies can be placed before they start and have to be
  // switched on one by one. A rate of 50 and a lifetime of 1 settle at about 50 living particles.
  const auto effect = app.Spawn(R"({"name": "spark", "active": false, "components": [
      {"type": "ParticleSystem", "m_Settings": {"rate": 50, "lifetime": 1, "speed": 30, "size": 6}},
      {"type": "ParticleRenderer"}]})");
  const auto canvas = GameObject::MakeRect("canvas")->AddComponent<Canvas>();
  const auto camera = GameObject::Make("camera")->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(400);
  const auto ui = GameObject::MakeRect("ui", canvas->GetTransform());
  const auto world = GameObject::Make("world");
  for (int i = 0; i < 20; ++i) {
    // Five columns and four rows, 120 apart around the origin; the division by 5 is a whole-number
    // one. Effect 7 is in column 2 of row 1, at (0, -60).
    const Vector2 place{static_cast<float>(i % 5) * 120 - 240, static_cast<float>(i / 5) * 120 - 180};
    const auto graphic = GameObject::MakeRect("effect", ui->GetTransform())->AddComponent<ParticleGraphic>();
    graphic->GetRectTransform()->SetAnchoredPosition(place);
    graphic->SetParticleSystemPrefab(effect);
    graphic->Effect()->SetActive(true);
    const auto placed = Instantiate(effect, world->GetTransform());
    // The same place as its twin in the canvas, 10 units in front of the camera, which stays at
    // the origin.
    placed->GetTransform()->SetPosition({place.x, place.y, 10});
    placed->SetActive(true);
  }
  // Each kind alone, warmed until some fifty particles are alive in each system.
  const auto frames = [&] {
    for (int frame = 0; frame < 10; ++frame) app.StepDrawn(kFrame);
  };
  // 90 frames are a second and a half, longer than a particle lives, so by the end births and
  // deaths balance. The other group is hidden first, to keep it out of the times.
  const auto warm = [&](const Handle<GameObject>& shown, const Handle<GameObject>& hidden) {
    hidden->SetActive(false);
    shown->SetActive(true);
    for (int frame = 0; frame < 90; ++frame) app.StepDrawn(kFrame);
  };
  warm(ui, world);
  const auto frame = [&] { app.StepDrawn(kFrame); };
  frame();
  Bench::Report("20 UI particle widgets: allocations in a warm frame", Bench::CountAllocations(frame), 0);
  const double inCanvas = Bench::BestSeconds(frames);
  warm(world, ui);
  frame();
  Bench::Report("the same drawn in the world: allocations in a warm frame", Bench::CountAllocations(frame), 0);
  const double inWorld = Bench::BestSeconds(frames);
  Bench::Report("20 UI particle widgets of 50 particles / the same drawn in the world", inCanvas / inWorld, 1.5);
}
