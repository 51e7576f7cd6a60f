#pragma once

#include <fmt/format.h>

#include "client/services/touch/touch_component.h"
#include "client/services/touch/touch_manager.h"
#include "runtime/input/input.h"
#include "runtime/render/camera.h"
#include "runtime/render/colliders/collider_2d.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/events/raycaster.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/framework/framework_test.h"
#include "tests/support/gestures.h"

namespace Testing {

// One thing the finger does, some seconds after the last.
struct Step {
  enum Kind { Press, Move, Release, Cancel } kind;
  Runtime::Vector2 at;
  double after = 0;
};

struct Script {
  const char* name;
  std::vector<Step> steps;
  const char* story;
};

inline constexpr Runtime::Vector2 kAt{500, 500};

// A screen of 1000 by 1000 pixels on a world seen at 50 pixels to the unit, the origin in the middle, with the touch
// module running. What the touch events report is written down as a story.
class TouchTest : public FrameworkTest {
 protected:
  template <class T>
  using Handle = Runtime::Handle<T>;
  using Vector2 = Runtime::Vector2;

  TouchTest() : FrameworkTest({.settings = {{"screen.width", "1000"}, {"screen.height", "1000"}}}) {
    const auto camera = app.Spawn(R"({"components": [
        {"type": "Camera", "m_Orthographic": true, "m_OrthographicSize": 10},
        {"type": "WorldCamera", "m_CameraType": "Main"}]})");
    camera->GetTransform()->SetPosition({0, 0, -10});
    touch = Add<Engine::TouchComponent>();
    manager = touch->Manager();
    app.Step();
  }

  // A square of `pixels` around that point of the screen.
  Handle<Runtime::GameObject> AddCollider(Vector2 screen, float pixels = 100,
                                          Handle<Runtime::Transform> parent = nullptr) {
    const auto object = Runtime::GameObject::Make("touchable", parent);
    object->GetTransform()->SetPosition({(screen.x - 500) / 50, (screen.y - 500) / 50, 0});
    object->AddComponent<Runtime::BoxCollider2D>()->SetSize(Vector2(pixels, pixels) / 50);
    return object;
  }
  template <class T = Engine::Touchable>
  Handle<T> AddTouchable(Vector2 screen, float pixels = 100, Handle<Runtime::Transform> parent = nullptr) {
    return AddCollider(screen, pixels, parent)->AddComponent<T>();
  }

  // A panel of the interface over that part of the screen, on the "UI" layer unless it is ignored by touches.
  Handle<Runtime::Image> AddPanel(Runtime::Rect area, bool ignoresTouch = false) {
    if (!canvas) {
      Runtime::GameObject::Make("events")->AddComponent<Runtime::EventSystem>();
      canvas = Runtime::GameObject::MakeRect("canvas")->AddComponent<Runtime::Canvas>();
      canvas->GetGameObject()->AddComponent<Runtime::GraphicRaycaster>();
      canvas->GetGameObject()->SetLayer(Runtime::Layers::kUI);
    }
    const auto panel = Runtime::GameObject::MakeRect("panel", canvas->GetTransform());
    panel->GetRectTransform()->SetAnchors({}, {});
    panel->GetRectTransform()->SetOffsets(area.Min(), area.Max());
    if (ignoresTouch) panel->SetTag("IgnoreTouch");
    return panel->AddComponent<Runtime::Image>();
  }

  // Writes the event's name, and the x of its point when `withX`, into the story.
  void Watch(Engine::TouchEvent& event, std::string name, bool withX = false) {
    event.Add([story = story, name, withX](const Runtime::Value&, Engine::TouchEventArgs& arguments) {
      Note(*story, withX ? fmt::format("{}@{}", name, arguments.TouchPoint.Position.x) : name);
    });
  }
  static void Note(std::string& story, const std::string& text) { story += (story.empty() ? "" : " ") + text; }
  std::string Story() { return std::exchange(*story, ""); }

  void Cancel(int finger = 0) { Perform(app, {Runtime::FingerEvent{Runtime::FingerEvent::Kind::Cancel, finger, {}}}); }

  // Then a second for what is still due.
  void Play(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      if (step.after > 0) app.StepSeconds(step.after);
      switch (step.kind) {
        case Step::Press:
          Press(app, step.at);
          break;
        case Step::Move:
          MoveTo(app, step.at);
          break;
        case Step::Release:
          Release(app, step.at);
          break;
        case Step::Cancel:
          Cancel();
          break;
      }
    }
    app.StepSeconds(1);
  }

  Handle<Runtime::Canvas> canvas;
  Handle<Engine::TouchComponent> touch;
  Handle<Engine::TouchManager> manager;
  std::shared_ptr<std::string> story = std::make_shared<std::string>();
};

}  // namespace Testing
