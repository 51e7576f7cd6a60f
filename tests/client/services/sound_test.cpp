/*
 * Checks the Sound facade, called from C++ and Lua, against a running sound component and its
 * mixer. A play call returns an id while the clip is still loading, so tests pass it through
 * Loaded or step the app before they look at agents, clips or volumes. A completion callback
 * counts into completions, which separates sounds that ended or were replaced from those that were
 * stopped, failed or refused. The later tests follow volumes to the mixer and the story audio, and
 * check what survives a change of device or a restart.
 */
#include "client/services/sound/sound.h"

#include "client/services/sound/sound_effect_info.h"
#include "client/shell/component_manager.h"
#include "runtime/audio/audio_output.h"
#include "runtime/scene/time.h"
#include "tests/framework/sound/sound_test.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;
using testing::IsEmpty;

class SoundFacadeTest : public Testing::SoundTest {
 protected:
  SoundFacadeTest() { app.Lua().DoString("Sound = Host.Engine.Sound"); }

  float Decibels(std::string_view parameter) { return sounds->GetAudioMixer()->GetVolume(parameter).value(); }

  int completions = 0;
  // Captures the fixture, so one counter adds up the callbacks of every sound in a test that was
  // started with it.
  Action count = [this] { ++completions; };
};

TEST_F(SoundFacadeTest, EachKindHasItsFolderGroupLoopAndPriority) {
  // Each row holds the Lua call, then the expected clip, mixer group, loop flag and priority. The
  // clip's name has neither folder nor extension, and PlayMusicForLive2d belongs to Voice and does
  // not loop, in spite of its name.
  const std::tuple<const char*, const char*, const char*, bool, int> kinds[] = {
      {"PlayMusic('low.wav')", "low", "BGM", true, 64},
      {"PlayBGMMusic('mid.wav', nil, 0.5)", "mid", "BGM", true, 64},
      {"PlaySound('low.wav')", "low", "SFX", false, 30},
      {"PlayCharaSound('low.wav')", "low", "Voice", false, 30},
      {"PlayMusicForLive2d('low.wav', nil, function() end)", "low", "Voice", false, 30},
      {"PlayUISound('UI/High.wav')", "High", "UISfx", false, 30},
      {"PlayUISoundEx('low.wav')", "low", "UISfx", false, 30},
      {"PlayUISoundEx('Assets/Main/Fablet/Audio/Bgm/mid.wav', true, 0, true)", "mid", "UISfx", true, 30}};
  const auto successes = Record<Framework::PlaySoundSuccessEventArgs>();
  for (const auto& [call, clip, group, loop, priority] : kinds) {
    SCOPED_TRACE(call);
    app.Lua().DoString(fmt::format("assert(Sound.{} > 0)", call));
    app.StepUntil([&] { return !successes->empty(); });
    // Takes the events and leaves the list empty. Otherwise the next round's wait would end at
    // once and examine the agent of the previous call.
    const auto agent = std::exchange(*successes, {}).front().soundAgent;
    EXPECT_EQ(agent->Clip()->Name(), clip);
    EXPECT_EQ(agent->Group()->Name(), group);
    EXPECT_EQ(agent->Params().loop, loop);
    EXPECT_EQ(agent->Params().priority, priority);
  }
}

TEST_F(SoundFacadeTest, CompletionComesOnceAtTheEndAndNotDuringAPause) {
  const int id = Loaded(Sound::PlaySound("low.wav", count));
  Sound::PauseSound(id);
  app.StepSeconds(2);
  Sound::ResumeSound(id);
  app.StepUntil([&] { return !sounds->IsSoundPlaying(id); });
  // The sound has stopped playing but its callback is still due: it comes with the next step. The
  // five further steps then show that it is not repeated.
  EXPECT_EQ(completions, 0);
  app.Step();
  EXPECT_EQ(completions, 1);
  app.Step(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(SoundFacadeTest, CompletionComesWhenTheAgentGoesOnToAnotherSound) {
  Loaded(Sound::PlayCharaSound("low.wav", count));
  app.Step(5);
  // A looping sound of higher priority, 99 against the 30 of PlayCharaSound, takes over in the
  // Voice group. Being replaced counts as completion, unlike being stopped.
  Loaded(sounds->PlaySound("Assets/Main/Audio/low.wav", "Voice", {.loop = true, .priority = 99}));
  app.Step();
  EXPECT_EQ(completions, 1);
}

TEST_F(SoundFacadeTest, StoppedOrFailedSoundNeverCallsBack) {
  const std::function<void(int)> stops[] = {
      [](int id) { Sound::StopSound(id, 0.1f); }, [](int) { Sound::StopMusic("low.wav"); },
      [](int) { Sound::StopAllSound(); }, [](int) { Sound::ReleaseMusic("low.wav"); },
      [](int) { Sound::ReleaseAudioAsset("Assets/Main/Audio/low.wav"); }};
  for (const auto& stop : stops) {
    // Each way of stopping is tried before the clip has loaded and while it plays. Music loops, so
    // it would not end by itself and hide a stop that had no effect.
    for (const bool whileLoading : {true, false}) {
      const int id = Sound::PlayMusic("low.wav", count);
      if (!whileLoading) app.StepUntilIdle();
      stop(id);
      // Lets a load that was still pending finish, so that a stopped sound which started late
      // would be noticed. The 0.2 seconds then outlast the fade of 0.1 given to StopSound.
      app.StepUntilIdle();
      app.StepSeconds(0.2);
      EXPECT_FALSE(Sound::IsAssetPlaying("low.wav"));
    }
  }
  Loaded(Sound::PlaySound("damaged.wav", count));
  app.Step(5);
  EXPECT_EQ(completions, 0);
}

TEST_F(SoundFacadeTest, MusicPlayedTwiceIsStoppedOnceButReleasedWhole) {
  const int first = Loaded(Sound::PlayBGMMusic("mid.wav"));
  const int second = Loaded(Sound::PlayBGMMusic("mid.wav"));
  // StopMusic ends the most recent of the two plays, and the first goes on. That is why the asset
  // still counts as playing.
  Sound::StopMusic("mid.wav");
  EXPECT_TRUE(sounds->IsSoundPlaying(first));
  EXPECT_FALSE(sounds->IsSoundPlaying(second));
  EXPECT_TRUE(Sound::IsAssetPlaying("mid.wav"));
  EXPECT_FALSE(Sound::IsAssetPlaying(""));

  Loaded(Sound::PlayUISound("UI/High.wav"));
  // Release goes by the bare name, ignoring folder, extension and case, so MID.ogg matches
  // mid.wav. It also ends the play that StopMusic left running, and just the UI clip remains held.
  Sound::ReleaseAudioAsset("Elsewhere/MID.ogg");
  EXPECT_THAT(HeldClips(), ElementsAre("High"));
  Sound::ResetSoundGroup("UISfx");
  EXPECT_THAT(HeldClips(), IsEmpty());
}

TEST_F(SoundFacadeTest, VolumesReachGroupMixerAndStory) {
  struct Story final : Object, IStoryAudio {
    // at() throws for a channel that has no volume yet, so the volumes must be applied before they
    // are read back through the facade.
    float Volume(Channel channel) const override { return volumes.at(channel); }
    void SetVolume(Channel channel, float volume) override { volumes[channel] = volume; }
    std::map<Channel, float> volumes;
  };
  // With no story audio attached, the volume is dropped and reading it gives 0.
  Sound::SetFabletBgmVolume(1);
  EXPECT_EQ(Sound::GetFabletBgmVolume(), 0);
  Sound::AttachStoryAudio(Create<Story>());

  app.Lua().DoString(R"(
    Sounds:SetVolume("UISfx", 0.3) Sounds:SetVolume("SFX", 0.8) Sounds:SetVolume("Voice", 1.5)
    Sounds:Mute("BGM", true) Sounds:SetVolume("Master", 0.5)
    Sound.ApplyGameSoundSettingsToFablet()
    assert(Sounds:GetVolume("Voice") == 1.5 and Sounds:IsMuted("BGM") and not Sounds:IsMuted("Voice")))");
  // The mixer's SFX value follows the 0.3 of UISfx, about -10.5 dB, and not the 0.8 given to SFX
  // afterwards. The muted BGM goes to -144 dB. Voice is limited to 1, hence 0 dB, although the
  // group itself still reports 1.5.
  EXPECT_NEAR(Decibels("SFX Volume"), 20 * std::log10(0.3), 1e-4);
  EXPECT_EQ(Decibels("BGM Volume"), -144);
  EXPECT_EQ(Decibels("Voice Volume"), 0);
  EXPECT_THAT((std::array{Sound::GetFabletMasterVolume(), Sound::GetFabletBgmVolume(), Sound::GetFabletSfxVolume(),
                          Sound::GetFabletVoiceVolume()}),
              ElementsAre(0.5f, 0, 0.3f, 1));

  Loaded(Sound::PlayMusic("low.wav"));
  Loaded(Sound::PlayCharaSound("UI/High.wav"));
  const auto mix = Listen(app);
  // The low tone is music and therefore muted. The high tone is heard at 1 * 0.5, the limited
  // voice volume times the master; without the limit it would be 0.75.
  EXPECT_NEAR(mix.LevelAt(kLow), 0, 0.01);
  EXPECT_NEAR(mix.LevelAt(kHigh), 0.5, kNear);
}

TEST_F(SoundFacadeTest, UnknownGroupsAreLogged) {
  // An unknown group reads as muted with a volume of 0, and each query logs an error instead of
  // throwing.
  EXPECT_TRUE(Sound::IsMuted(*sounds, "Nowhere"));
  EXPECT_EQ(Sound::GetVolume(*sounds, ""), 0);
  EXPECT_THAT(app.TakeErrors(), ElementsAre("Sound group 'Nowhere' is invalid.", "Sound group is invalid."));
  Sound::SetVolume(*sounds, "Stubborn", 0.5f);
  EXPECT_TRUE(app.Logged("Unknown Fablet sound group 'Stubborn', no volume applied."));
}

TEST_F(SoundFacadeTest, ChangeOfDeviceAppliesTheVolumesFourTimes) {
  // With the game clock stopped, the volumes can be applied again only if their timing does not
  // depend on scaled time.
  Time::SetScale(0);
  Loaded(Sound::PlayMusic("low.wav"));
  const auto wasApplied = [&] {
    const bool applied = Decibels("BGM Volume") == 0;
    // Knocks the volume away from 0 dB so that the next application can be told from this one. The
    // first call, whose result is ignored, sets this up before the device changes.
    sounds->GetAudioMixer()->SetVolume("BGM Volume", -40);
    return applied;
  };
  wasApplied();
  AudioOutput::MoveTo(AudioOutput::Destination::Memory);
  std::vector<int> tenths;
  for (int frame = 0; frame < 400; ++frame, app.Step(1, 0.005)) {
    // A frame lasts 0.005 seconds, so 20 frames make a tenth and 400 make two seconds. The
    // expected entries stand for applications within the tenths that begin at 0, 0.1, 0.4 and 1.2
    // seconds.
    if (wasApplied()) tenths.push_back(frame / 20);
  }
  EXPECT_THAT(tenths, ElementsAre(0, 1, 4, 12));
}

TEST_F(SoundFacadeTest, AfterARestartOldMusicNamesNoNewSound) {
  Sound::PlayMusic("low.wav", count);
  app.StepUntilIdle();
  Sound::OnRestart();
  Framework::Entry::Shutdown(Framework::ShutdownType::None);
  // After the shutdown there is no sound component to play on, so the call returns -1 and its
  // callback does not run.
  EXPECT_EQ(Sound::PlaySound("low.wav", count), -1);

  ComponentManager::ClearCache();
  Add<Framework::BaseComponent>();
  Add<Framework::EventComponent>();
  Add<Framework::ResourceComponent>();
  // The fixture's handle still refers to the old component and must be replaced, since the checks
  // below ask it about the new sound.
  sounds = SpawnSounds();
  const int id = Loaded(Sound::PlayUISound("UI/High.wav", count));
  EXPECT_FALSE(Sound::IsAssetPlaying("low.wav"));
  // If the facade still linked this name to a sound from before the restart, the call could stop
  // an unrelated new one.
  Sound::StopMusic("low.wav");
  EXPECT_TRUE(sounds->IsSoundPlaying(id));
  app.StepSeconds(1.1);
  // The one completion belongs to the UI sound, which has played out by now. Neither the old music
  // nor the refused sound has added to the count.
  EXPECT_EQ(completions, 1);
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

TEST(SoundEffectInfoTest, PlayCountsUntilItsTimeDropsBelowZero) {
  auto effect = SoundEffectInfo::Create("step.wav", 1, 0.5f);
  effect.OnPlayOnce();
  // Uses up the 0.5 seconds exactly. At 0 the play still counts against the limit of 1, and a
  // further 0.01 takes it below zero and frees the place.
  effect.Advance(0.5f);
  EXPECT_FALSE(effect.CanPlayNew());
  effect.Advance(0.01f);
  EXPECT_TRUE(effect.CanPlayNew());
}

}  // namespace
}  // namespace Engine
