/*
 * Counts the allocations of a single frame while a finger is held down and dragged, first over
 * bare screen, then over a world object, then over an interface panel. The three measures share
 * one scene and play the same touch from a given point. Their order is part of the setup, because
 * the draggable object joins the scene after the first measure and stays.
 */
#include "bench/bench.h"
#include "client/services/cameras/camera_base.h"
#include "client/services/touch/touch_component.h"
#include "client/services/touch/touch_manager.h"
#include "framework/base/base_component.h"
#include "runtime/input/input.h"
#include "runtime/motion/particles/particle_renderer.h"
#include "runtime/os/screen.h"
#include "runtime/render/camera.h"
#include "runtime/render/colliders/collider_2d.h"
#include "runtime/scene/application.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/events/raycaster.h"
#include "runtime/toolkit/graphics/image.h"

using namespace Engine;
using namespace Runtime;

namespace {

constexpr double kFrame = 1.0 / 60;

// The client's touch module over a world camera, an interface beside it and a drag effect.
Handle<TouchManager> MakeTouchScene() {
  Screen::SetDisplaySize(1000, 1000);
  GameObject::Make("Framework")->AddComponent<Framework::BaseComponent>();
  const auto eye = GameObject::Make("camera");
  eye->AddComponent<Camera>()->SetOrthographic(true);
  eye->GetComponent<Camera>()->SetOrthographicSize(10);
  // The camera sits on the z axis, so the middle of the display, (500, 500), looks at the world
  // origin.
  eye->GetTransform()->SetPosition({0, 0, -10});
  eye->AddComponent<WorldCamera>();

  GameObject::Make("events")->AddComponent<EventSystem>();
  const auto canvas = GameObject::MakeRect("canvas")->AddComponent<GraphicRaycaster>()->GetGameObject();
  canvas->SetLayer(Layers::kUI);
  const auto panel = GameObject::MakeRect("panel", canvas->GetTransform());
  panel->GetRectTransform()->SetAnchors({}, {});
  // Spans x from 0 to 200, so a drag that swings from 100 to 160 stays on the panel and one at 500
  // misses it.
  panel->GetRectTransform()->SetOffsets({0, 0}, {200, 1000});
  panel->AddComponent<Image>();

  const auto manager = GameObject::Make("Touch")->AddComponent<TouchComponent>()->Manager();
  const auto spark = GameObject::Make("spark");
  spark->AddComponent<ParticleSystem>();
  spark->AddComponent<ParticleRenderer>();
  manager->SetDragEffect(GameObject::Make("effects")->GetTransform(), spark);
  return manager;
}

// Holds a finger down at `from` and moves it back and forth, one move a frame.
size_t AllocationsOfAHeldDrag(Application& application, Vector2 from) {
  using enum FingerEvent::Kind;
  Input::Post(FingerEvent{Down, 0, from});
  application.RunFrame(kFrame, false);
  float x = from.x;
  const auto movedFrame = [&] { application.RunFrame(kFrame, false); };
  const auto move = [&] {
    // From x = 500 the finger alternates between 560 and 500, so each move changes the position
    // yet stays near its start.
    x = x == from.x ? from.x + 60 : from.x;
    Input::Post(FingerEvent{Move, 0, {x, from.y}});
  };
  for (int frame = 0; frame < 10; ++frame) {
    move();
    movedFrame();
  }
  // Posted outside the counted call, so that the figure covers the frame that handles the move and
  // not the posting.
  move();
  const size_t allocations = Bench::CountAllocations(movedFrame);
  // The next drag presses finger 0 again, so this one has to lift it and run a frame that handles
  // the release.
  Input::Post(FingerEvent{Up, 0, {x, from.y}});
  application.RunFrame(kFrame, false);
  return allocations;
}

}  // namespace

BENCH(HeldDrag) {
  Application application({.headless = true});
  const auto manager = MakeTouchScene();
  int drags = 0;
  manager->GetScreenTouchable()->DraggingAndTap()->Dragging.Add(
      [&](const Value&, TouchEventArgs& arguments) { drags += arguments.TouchPoint.Position.x > 0; });
  application.RunFrame(kFrame, false);
  Bench::Report("a held drag on the screen: allocations in a frame", AllocationsOfAHeldDrag(application, {500, 500}),
                0);

  // Made only now, since the first measure drags from the same point and needs no touchable under
  // the finger.
  const auto held = GameObject::Make("draggable");
  held->AddComponent<BoxCollider2D>()->SetSize({4, 4});
  const auto draggable = held->AddComponent<LongPressDraggable>();
  draggable->DragMoved.Add([&](const Value&, TouchEventArgs&) { ++drags; });
  Bench::Report("a held drag of a touchable: allocations in a frame", AllocationsOfAHeldDrag(application, {500, 500}),
                0);
  Bench::Report("a held drag over the interface: allocations in a frame",
                AllocationsOfAHeldDrag(application, {100, 500}), 0);
}
