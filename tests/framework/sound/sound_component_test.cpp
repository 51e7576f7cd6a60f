/*
 * Plays short generated tones through a sound component and judges it mostly by measuring what the
 * running application puts out, not by its own state. PlaySound answers an id at once while the
 * clip loads in the background, so most tests go through Play, which steps the application until
 * that load has ended. Tests about loading itself call PlaySound directly. Success and failure
 * events gather in two shared lists, and HeldClips shows which clips are still counted after a
 * stop, a refusal or a destroyed component.
 */
#include "runtime/scene/time.h"
#include "tests/framework/sound/sound_test.h"

namespace Framework {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum PlaySoundErrorCode;

const std::string kLowFile = "Assets/Main/Audio/low.wav";
const std::string kMidFile = "Assets/Main/Fablet/Audio/Bgm/mid.wav";
const std::string kHighFile = "Assets/Main/Audio/UI/High.wav";

class SoundComponentTest : public Testing::SoundTest {
 protected:
  int Play(const std::string& file, const std::string& group, const PlaySoundParams& params = {}) {
    return Loaded(sounds->PlaySound(file, group, params));
  }

  std::shared_ptr<std::vector<PlaySoundSuccessEventArgs>> successes = Record<PlaySoundSuccessEventArgs>();
  std::shared_ptr<std::vector<PlaySoundFailureEventArgs>> failures = Record<PlaySoundFailureEventArgs>();
};

TEST_F(SoundComponentTest, SoundIsAnnouncedAndPlaysFromItsLoadToItsEnd) {
  const int id = sounds->PlaySound(kLowFile, "SFX", {.time = 0.5f}, "mine");
  // An id counts as playing from the request on, before its clip has loaded.
  EXPECT_TRUE(sounds->IsSoundPlaying(id));
  Loaded(id);
  EXPECT_NEAR(Level(), 1, kNear);
  ASSERT_EQ(successes->size(), 1);
  EXPECT_EQ(successes->front().serialId, id);
  EXPECT_EQ(successes->front().userData, "mine");
  EXPECT_GT(successes->front().soundAgent->Source()->OutputLevel(), 0.1);

  // The tone lasts one second and began 0.5 s in, so half a second more reaches its end.
  app.StepSeconds(0.5);
  for (const int other : {id, id + 1, 0, -1}) EXPECT_FALSE(sounds->IsSoundPlaying(other));
  EXPECT_FALSE(sounds->StopSoundAndReset(0));
}

TEST_F(SoundComponentTest, EachFailureIsAnEventAndLeavesNothingLoading) {
  // Master is set up with no agents, damaged.wav holds only four bytes, and Game.mixer exists but
  // is no audio clip.
  const std::tuple<std::string, std::string, PlaySoundErrorCode> cases[] = {
      {kLowFile, "Nowhere", SoundGroupNotExist},
      {kLowFile, "Master", SoundGroupHasNoAgent},
      {"Assets/Main/Audio/missing.wav", "SFX", LoadAssetFailure},
      {"Assets/Main/Audio/damaged.wav", "SFX", LoadAssetFailure},
      {"Game.mixer", "SFX", LoadAssetFailure},
      {"", "SFX", LoadAssetFailure}};
  for (const auto& [file, group, code] : cases) {
    const int id = Play(file, group);
    app.Step();
    ASSERT_EQ(failures->size(), 1) << file;
    EXPECT_EQ(failures->front().serialId, id);
    EXPECT_EQ(failures->front().errorCode, code);
    // Emptied for each case, so that the count of one above proves exactly one event per failure.
    failures->clear();
  }
  EXPECT_THAT(*successes, IsEmpty());
}

TEST_F(SoundComponentTest, GroupVolumeAndMuteReachOnlyTheGroupsSounds) {
  Play(kLowFile, "BGM", {.volumeInSoundGroup = 0.5f});
  Play(kHighFile, "SFX");
  const auto expectLevels = [&](float music, float effect) {
    const auto mix = Listen(app);
    EXPECT_NEAR(mix.LevelAt(kLow), music, kNear);
    EXPECT_NEAR(mix.LevelAt(kHigh), effect, kNear);
  };
  // Set after the sound has started, so it must reach one already playing: 0.5 of its own times
  // 0.5 of the group gives 0.25.
  sounds->GetSoundGroup("BGM")->SetVolume(0.5f);
  expectLevels(0.25f, 1);
  sounds->GetSoundGroup("SFX")->SetMuted(true);
  expectLevels(0.25f, 0);
  sounds->GetSoundGroup("SFX")->SetMuted(false);
  // The mixer's volume is in decibels: -20 gives 10^(-20/20) = 0.1.
  sounds->GetAudioMixer()->SetVolume("SFX Volume", -20);
  expectLevels(0.25f, 0.1f);
}

TEST_F(SoundComponentTest, FullGroupGivesUpItsLeastImportantAndThenItsOldestSound) {
  const int first = Play(kLowFile, "SFX", {.priority = 5});
  const int minor = Play(kMidFile, "SFX", {.priority = 1});
  // SFX has two agents and both are busy, so the sound of priority 1 has to give way.
  const int second = Play(kLowFile, "SFX", {.priority = 5});
  EXPECT_FALSE(sounds->IsSoundPlaying(minor));
  // Priority 4 is below both sounds of 5, so the newcomer is refused. This is the first of the two
  // failures counted at the end.
  EXPECT_FALSE(sounds->IsSoundPlaying(Play(kHighFile, "SFX", {.priority = 4})));
  EXPECT_TRUE(sounds->IsSoundPlaying(first));
  Play(kLowFile, "SFX", {.priority = 5});
  EXPECT_FALSE(sounds->IsSoundPlaying(first));
  EXPECT_TRUE(sounds->IsSoundPlaying(second));

  Play(kLowFile, "Stubborn");
  // This group does not let an equal priority replace a playing sound, so the second is refused
  // and the first keeps its agent.
  EXPECT_FALSE(sounds->IsSoundPlaying(Play(kLowFile, "Stubborn")));
  EXPECT_THAT(HeldClips(), ElementsAre("low"));
  ASSERT_EQ(failures->size(), 2);
  EXPECT_EQ(failures->back().errorCode, IgnoredDueToLowPriority);
}

TEST_F(SoundComponentTest, FadesRunInRealTime) {
  Runtime::Time::SetScale(0);
  // Works for fades in both directions, because 0.5 is the middle either way.
  const auto expectFade = [&](float end) {
    app.StepSeconds(0.45);
    EXPECT_NEAR(Level(), 0.5, 0.05);
    app.StepSeconds(0.5);
    EXPECT_NEAR(Level(), end, 0.01);
  };
  // Loops because the four fades together outlast the one-second tone.
  const int id = Play(kLowFile, "BGM", {.loop = true, .fadeInSeconds = 1});
  expectFade(1);
  sounds->PauseSound(id, 1);
  expectFade(0);
  EXPECT_TRUE(sounds->IsSoundPlaying(id));
  sounds->ResumeSound(id, 1);
  expectFade(1);
  sounds->StopSound(id, 1);
  // A resume must not rescue a sound that is fading out to its stop: the level still falls to 0
  // and the id ends.
  sounds->ResumeSound(id);
  expectFade(0);
  EXPECT_FALSE(sounds->IsSoundPlaying(id));
}

TEST_F(SoundComponentTest, StopAndPauseReachASoundThatIsStillLoading) {
  sounds->PlaySound(kMidFile, "BGM");
  // The abandoned load ends in neither a success nor a failure, which the event counts below
  // confirm.
  sounds->StopAllLoadingSounds();
  const int stopped = sounds->PlaySound(kLowFile, "SFX");
  const int paused = sounds->PlaySound(kHighFile, "SFX");
  EXPECT_TRUE(sounds->StopSoundAndReset(stopped, 1));
  EXPECT_FALSE(sounds->IsSoundPlaying(stopped));
  // A pause during the load does not cancel it: the clip arrives and success is announced, but the
  // sound stays silent until it is resumed.
  EXPECT_TRUE(sounds->PauseSound(paused));
  app.StepUntilIdle();
  EXPECT_NEAR(Level(), 0, 1e-3);
  EXPECT_THAT(HeldClips(), ElementsAre("High"));
  EXPECT_EQ(successes->size(), 1);
  EXPECT_THAT(*failures, IsEmpty());
  sounds->ResumeSound(paused);
  EXPECT_NEAR(Level(), 1, kNear);
}

TEST_F(SoundComponentTest, EachResetSilencesAtOnceAndReleasesOnlyWhatItNames) {
  Play(kLowFile, "BGM", {.loop = true});
  // The fade of 5 seconds must not delay the silence, and the clip's name is matched without
  // regard to case.
  for (const char* reset : {"assert(Sounds:StopSoundAndReset(id, 5))", "Sounds:ReleaseAgentsHoldingClip('hIGH')",
                            "Sounds:ResetAllAgentsInGroup('Voice', 5)"}) {
    SCOPED_TRACE(reset);
    // Priority, pan and distance all differ from their defaults, so the checks below can tell that
    // the reset put them back.
    const int id = Play(kHighFile, "Voice", {.loop = true, .priority = 9, .panStereo = -1, .maxDistance = 3});
    // An empty clip name and an unknown group must release nothing.
    app.Lua().DoString("Sounds:ReleaseAgentsHoldingClip(''); Sounds:ResetAllAgentsInGroup('Nowhere')");
    EXPECT_TRUE(sounds->IsSoundPlaying(id));

    app.Lua().DoString(fmt::format("local id = {} {} assert(not Sounds:IsSoundPlaying(id))", id, reset));
    const auto mix = Listen(app);
    EXPECT_NEAR(mix.LevelAt(kHigh), 0, 0.01);
    EXPECT_NEAR(mix.LevelAt(kLow), 1, kNear);
    EXPECT_THAT(HeldClips(), ElementsAre("low"));
    const auto agent = sounds->GetSoundGroup("Voice")->Agents().front();
    EXPECT_EQ(agent->Params().priority, 0);
    EXPECT_EQ(agent->Params().maxDistance, 100);
    EXPECT_EQ(agent->Source()->Pan(), 0);
  }
}

TEST_F(SoundComponentTest, ScriptsAddGroupsPlayAndListen) {
  app.Lua().DoString(R"(
    local F = Host.Framework
    local group = F.SoundGroupSettings()
    group.Name, group.Volume = "Extra", 0.5
    assert(Sounds:AddSoundGroup(group) and not Sounds:AddSoundGroup(group))
    Events:Subscribe(F.PlaySoundSuccessEventArgs.EventId, function(_, e) heard = e.SoundAgent.Clip.Name end)
    local params = F.PlaySoundParams()
    params.Pitch = 1.5
    Sounds:PlaySound("Assets/Main/Audio/low.wav", "Extra", params)
    Sounds:StopSound(Sounds:PlaySound("Assets/Main/Audio/low.wav", "SFX")))");
  app.StepUntilIdle();
  // Pitch 1.5 raises the tone of 480 to 720, which is kMid, and the new group's volume halves it.
  EXPECT_NEAR(Listen(app).LevelAt(kMid), 0.5, kNear);
  app.Lua().DoString("assert(heard == 'low')");
}

TEST_F(SoundComponentTest, DestroyedComponentReleasesEverythingAndItsIdsAreNotUsedAgain) {
  Play(kLowFile, "BGM", {.loop = true});
  // Left loading on purpose, so the destruction meets one sound that plays and one that does not
  // yet.
  const int last = sounds->PlaySound(kHighFile, "SFX");
  DestroyImmediate(sounds);
  app.StepUntilIdle();
  EXPECT_NEAR(Level(), 0, 1e-3);
  EXPECT_THAT(HeldClips(), IsEmpty());
  // Numbering goes on across components, so an old id cannot name a sound of the new one.
  EXPECT_GT(SpawnSounds()->PlaySound(kLowFile, "BGM"), last);
}

}  // namespace
}  // namespace Framework
