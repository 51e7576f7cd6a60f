#pragma once

#include "framework/resources/resource_component.h"
#include "framework/sound/sound_component.h"
#include "tests/framework/framework_test.h"
#include "tests/support/sounds.h"

namespace Testing {

// A sound component, `Sounds` to scripts, with the game's mixer and groups, and three tones of a second each.
class SoundTest : public FrameworkTest {
 protected:
  static constexpr float kLow = 480;
  static constexpr float kMid = 720;
  static constexpr float kHigh = 1000;
  static constexpr float kNear = 0.03f;

  SoundTest()
      : FrameworkTest(
            {.files = {{"Assets/Main/Audio/low.wav", Tone{kLow}.File()},
                       {"Assets/Main/Audio/UI/High.wav", Tone{kHigh}.File()},
                       {"Assets/Main/Fablet/Audio/Bgm/mid.wav", Tone{kMid}.File()},
                       {"Assets/Main/Audio/damaged.wav", "RIFF"},
                       {"Game.mixer",
                        *Runtime::Archive::OpenFolder(ZUVI_SOURCE_DIR "/content/Builtin")->Read("Audio/Game.mixer")}},
             .settings = {{"mode", "editor"}}}) {
    app.Lua().Globals().Set("Sounds", sounds);
  }

  Runtime::Handle<Framework::SoundComponent> SpawnSounds() {
    const auto holder = app.Spawn(R"({"name": "Sound", "components": [{
      "type": "SoundComponent", "m_AudioMixer": {"asset": "Game.mixer"},
      "m_SoundGroups": [{"Name": "Master", "AgentCount": 0}, {"Name": "BGM", "AgentCount": 2}, {"Name": "SFX", "AgentCount": 2},
                        {"Name": "UISfx", "AgentCount": 2}, {"Name": "Voice"},
                        {"Name": "Stubborn", "AvoidBeingReplacedBySamePriority": true}]}]})");
    return holder->GetComponent<Framework::SoundComponent>();
  }

  // Waits for the load of a sound that has been asked for, and answers its id.
  int Loaded(int serialId) {
    app.StepUntil([&] { return !sounds->IsLoadingSound(serialId); }, 0.001);
    return serialId;
  }

  // The names of the clips that someone holds a count on.
  std::vector<std::string> HeldClips() {
    resources->UnloadUnusedAssets();
    app.Step(2);
    std::vector<std::string> names;
    for (const auto& object : Runtime::Object::AllLive()) {
      if (object.As<Runtime::AudioClip>()) names.push_back(object->Name());
    }
    return names;
  }

  float Level() { return Listen(app).Level(); }

  Runtime::Handle<Framework::ResourceComponent> resources = Add<Framework::ResourceComponent>();
  Runtime::Handle<Framework::SoundComponent> sounds = SpawnSounds();
};

}  // namespace Testing
