#pragma once

#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/events/raycaster.h"
#include "tests/client/ui/widgets/dictionary.h"
#include "tests/framework/sound/sound_test.h"
#include "tests/support/gestures.h"

namespace Testing {

// A screen of 750 x 1496 pixels with an overlay canvas and an event system over the game's sound groups. Widgets are
// spawned from their templates under the canvas. No error may be left on the console at the end.
class WidgetTest : public SoundTest {
 protected:
  template <class T>
  using Handle = Runtime::Handle<T>;

  WidgetTest() {
    canvas->GetGameObject()->AddComponent<Runtime::GraphicRaycaster>();
    app.Lua().Globals().Set("canvas", canvas);
  }
  ~WidgetTest() override {
    app.Quit();
    EXPECT_EQ(app.TakeErrors(), std::vector<std::string>());
  }

  // The component of that class on the root of the template.
  template <class T>
  Handle<T> Spawn(std::string_view json, Handle<Runtime::Transform> parent = nullptr) {
    return app.Spawn(json, parent ? parent : canvas->GetTransform())->template GetComponent<T>();
  }

  // The names of the clips of the UI sounds that have started since the last call.
  std::vector<std::string> UISounds() {
    app.StepUntilIdle();
    std::vector<std::string> names;
    for (const auto& started : std::exchange(*m_Started, {})) {
      if (started.soundAgent->Group()->Name() == "UISfx") names.push_back(started.soundAgent->Clip()->Name());
    }
    return names;
  }

  Handle<Runtime::EventSystem> eventSystem = Runtime::GameObject::Make("events")->AddComponent<Runtime::EventSystem>();
  Handle<Runtime::Canvas> canvas = Runtime::GameObject::MakeRect("canvas")->AddComponent<Runtime::Canvas>();

 private:
  std::shared_ptr<std::vector<Framework::PlaySoundSuccessEventArgs>> m_Started =
      Record<Framework::PlaySoundSuccessEventArgs>();
};

}  // namespace Testing
