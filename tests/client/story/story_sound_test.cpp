/*
 * Plays short scripts through the whole session fixture and checks what the game adds to the
 * engine: the volumes of its sound groups and the tempo and auto-play of each player. The
 * constructor spawns the sound component before it binds the built-in components and starts the
 * engine. Loudness is judged on the mixed output at the bell's own frequency as well as by the
 * stored volume.
 */
#include "client/services/sound/sound.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "framework/fablet/script_player.h"
#include "framework/settings/setting_component.h"
#include "framework/sound/sound_component.h"
#include "tests/client/story/story_session_fixture.h"
#include "tests/support/sounds.h"

namespace Testing {
namespace {

using namespace Runtime;
using Fablet::Engine;

constexpr float kBell = 660;

// A story that rings a bell, with the game's sound groups.
class StorySoundTest : public StorySessionTest {
 protected:
  StorySoundTest()
      : StorySessionTest({{"Bell", "> sfx Bell\nDing.\n"}, {"Quiet", "Hush.\n"}},
                         {{"Assets/Main/Fablet/Audio/Bell.wav", Tone{kBell, 3}.File()}}) {
    app.Spawn(R"({"name": "Sound", "components": [{"type": "SoundComponent",
        "m_SoundGroups": [{"Name": "BGM"}, {"Name": "SFX"}, {"Name": "UISfx", "Volume": 0.8}, {"Name": "Voice"}]}]})");
    GamePlay::GameMain::InitBuiltinComponents();
    Initialize();
  }

  static Framework::SoundComponent& Sounds() { return *GamePlay::GameMain::Sound.Get(); }
};

TEST_F(StorySoundTest, TheGamesEffectsVolumeReachesAStorysSoundInTheMix) {
  ::Engine::Sound::SetVolume(Sounds(), "SFX", 0.3f);
  fablet->PlayScripts(0, "Bell", callback);
  StepUntilPlaying();
  // The story's start applies the game's groups in order, and the interface's effects come last.
  EXPECT_FLOAT_EQ(::Engine::Sound::GetFabletSfxVolume(), 0.8f);
  // The bell is read on a worker, however long that takes, and then glides up to its volume.
  float loud = 0;
  // The assignment inside the condition keeps the very level that ended the wait, and the next
  // check judges that one.
  app.StepUntil([&] { return (loud = Listen(app).LevelAt(kBell)) >= 0.7f; });
  EXPECT_NEAR(loud, 0.8f, 0.05f);

  ::Engine::Sound::SetVolume(Sounds(), "SFX", 0.5f);
  EXPECT_FLOAT_EQ(::Engine::Sound::GetFabletSfxVolume(), 0.5f);
  // The result of this listen is dropped: it lets the mix move on to the new volume before the
  // level is measured.
  Listen(app, 0.1);
  EXPECT_NEAR(Listen(app).LevelAt(kBell), 0.5f, 0.03f);
}

TEST_F(StorySoundTest, TempoAndAutoPlayAreKeptForEachPlayer) {
  auto& settings = *GamePlay::GameMain::Setting.Get();
  auto& data = *GamePlay::GameMain::GlobalData.Get();
  // The id has to be set before the story starts, because the checks right after the start already
  // expect that player's values.
  const auto play = [&](const char* user) {
    data.UserId = user;
    fablet->PlayScripts(0, "Quiet", callback);
    StepUntilPlaying();
  };
  // Player u7 changes both values, u8 must then begin with tempo 1 and no auto-play, and u7's
  // return must bring back 1.5 and auto-play.
  play("u7");
  Engine::Time().SetTimeScale(1.5f);
  Engine::GetServiceOrErr<Fablet::ScriptPlayer>().OnStoryClicked.Raise("speed_on");
  Engine::GetServiceOrErr<Fablet::ScriptPlayer>().SetAutoPlayEnabled(true);
  fablet->OnLeave();

  play("u8");
  EXPECT_FLOAT_EQ(Engine::Time().TimeScale(), 1);
  EXPECT_FALSE(Engine::GetServiceOrErr<Fablet::ScriptPlayer>().AutoPlayActive());
  fablet->OnLeave();

  play("u7");
  EXPECT_FLOAT_EQ(Engine::Time().TimeScale(), 1.5f);
  EXPECT_TRUE(Engine::GetServiceOrErr<Fablet::ScriptPlayer>().AutoPlayActive());
  EXPECT_TRUE(settings.GetBool("u7_autoPlay"));
  EXPECT_FALSE(settings.GetBool("u8_autoPlay"));
}

}  // namespace
}  // namespace Testing
