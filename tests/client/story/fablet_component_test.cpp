/*
 * Drives FabletComponent through whole story sessions: a test asks for a story with PlayScripts,
 * steps the app until it plays, taps on or leaves, then compares the tracked records, the finish
 * callback and the state of the engine root. Stories are asked for before, during and after the
 * engine's initialisation, because the component has to start the engine or wait for it. Tracked
 * records are taken as they are checked, so a later check sees only newer ones. The remaining
 * tests cover the story clock, the locale tag and the sound volumes.
 */
#include "client/story/fablet_component.h"

#include "client/services/localisation/loc.h"
#include "client/services/sound/sound.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/story/fablet_time.h"
#include "framework/fablet/actors.h"
#include "framework/fablet/audio.h"
#include "framework/fablet/control_panel.h"
#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/variables.h"
#include "framework/settings/setting_component.h"
#include "runtime/render/camera.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/time.h"
#include "tests/client/story/story_session_fixture.h"

namespace Testing {
namespace {

using namespace Runtime;
using Fablet::Engine;
using testing::ElementsAre;
using testing::IsEmpty;

Fablet::ScriptPlayer& Player() { return Engine::GetServiceOrErr<Fablet::ScriptPlayer>(); }

class FabletSessionTest : public StorySessionTest {
 protected:
  // Start has two lines, so a story played to its end finishes at step 2. In Jump the line after
  // the goto must not be reached.
  FabletSessionTest()
      : StorySessionTest({{"Start", "Hello, {userName}.\nMira: Bye.\n"},
                          {"Jump", "Before.\n> goto Start.\nNever.\n"},
                          {"Next", "The next one.\n"}}) {}
};

TEST_F(FabletSessionTest, AStoryReportsItsStartAndItsEndAndCallsBackOnce) {
  GamePlay::GameMain::GlobalData->PlayerName = "Aya";
  Initialize();
  const struct {
    int stroyId;
    const char* record;
  } stories[] = {{1203, R"({"story_id":12,"step":0,"is_first":0})"},
                 {1200, R"({"story_id":12,"step":0,"is_first":1})"},
                 {0, R"({"story_id":0,"step":0,"is_first":1})"}};
  // The reported story_id drops the last two digits: 1203 gives 12 with is_first 0, while 1200
  // gives 12 with is_first 1. The script name is left empty in these rows, and the Start script
  // plays.
  for (const auto& [stroyId, record] : stories) {
    SCOPED_TRACE(stroyId);
    callbacks = 0;
    fablet->PlayScripts(stroyId, "", callback);
    StepUntilPlaying();
    EXPECT_EQ(Printed(), "Hello, Aya.");
    TapToTheEnd();
    app.Step(2);
    // The finish record is the start record with another step, so the eight characters of "step":0
    // are swapped for "step":2 and the other fields must match unchanged.
    const std::string finish = std::string(record).replace(std::string(record).find("\"step\":0"), 8, "\"step\":2");
    EXPECT_THAT(host.TakeTracked(), ElementsAre(std::string("story_start ") + record, "story_finish " + finish));
    EXPECT_EQ(callbacks, 1);
  }
  // Only a story that is left says so.
  EXPECT_EQ(Left(), 0);
  EXPECT_FALSE(Engine::Root()->IsActiveSelf());
}

TEST_F(FabletSessionTest, AStoryAskedForBeforeTheEngineStartedStartsItAndPlaysInView) {
  fablet->PlayScripts(100, "Start", callback);
  // PlayScripts returns while the engine is still starting; the story begins only in later frames.
  EXPECT_FALSE(fablet->IsInitialized());
  StepUntilPlaying();
  EXPECT_TRUE(Engine::Root()->IsActiveInHierarchy());
  const auto camera = Engine::GetServiceOrErr<Fablet::CameraManager>().Camera();
  EXPECT_TRUE(camera->GetGameObject()->IsActiveInHierarchy());
  EXPECT_EQ(Printed(), "Hello, Player.");
  TapToTheEnd();
  app.Step(2);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(camera->GetGameObject()->IsActiveSelf());
}

TEST_F(FabletSessionTest, AStoryAskedForDuringTheInitialisationWaitsForItAndLoadsOnce) {
  // The empty callback is allowed, and the component is now in the middle of its own start when
  // the story is asked for.
  fablet->Initialize({});
  fablet->PlayScripts(100, "Start", callback);
  StepUntilPlaying();
  // Exactly one start record shows that the waiting request was played once, not once for each of
  // the two calls.
  EXPECT_THAT(host.TakeTracked(), ElementsAre(R"(story_start {"story_id":1,"step":0,"is_first":1})"));
  EXPECT_TRUE(Engine::Root()->IsActiveInHierarchy());
  EXPECT_EQ(Printed(), "Hello, Player.");
}

TEST_F(FabletSessionTest, AnInitialisationStartedElsewhereIsWaitedFor) {
  // The engine is started behind the component's back, so the component has to join that start
  // instead of relying on its own Initialize.
  Engine::InitializeAsync().KeepQuiet();
  fablet->PlayScripts(0, "Start", callback);
  StepUntilPlaying();
  EXPECT_TRUE(fablet->IsInitialized());
  EXPECT_EQ(Printed(), "Hello, Player.");
}

TEST_F(FabletSessionTest, LeavingDuringTheInitialisationEndsTheStoryAtOnceWithoutPlayingIt) {
  fablet->PlayScripts(0, "Start", callback);
  fablet->OnLeave();
  // No frame has been stepped since the request, so the callback must come from within OnLeave
  // itself.
  EXPECT_EQ(callbacks, 1);
  fablet->OnLeave();
  app.Step(3);
  // Each OnLeave is counted as a leave, even the second one, but the story's callback is used up
  // by the first.
  EXPECT_EQ(Left(), 2);
  EXPECT_EQ(callbacks, 1);
  // Finishing the initialisation must not revive the story that was left. It never started, so it
  // has neither a start nor a finish record.
  Initialize();
  app.Step(5);
  EXPECT_FALSE(Player().IsPlaying());
  EXPECT_THAT(host.TakeTracked(), IsEmpty());
}

TEST_F(FabletSessionTest, LeavingTwiceReportsTheFinishAndCallsBackOnce) {
  Initialize();
  fablet->PlayScripts(0, "Start", callback);
  StepUntilPlaying();
  // Drops the start record, so that the check below sees only what leaving adds.
  host.TakeTracked();
  fablet->OnLeave();
  fablet->OnLeave();
  app.Step();
  EXPECT_EQ(Left(), 2);
  EXPECT_EQ(callbacks, 1);
  // The story is left on its first line, hence step 1 instead of the 2 of a full run.
  EXPECT_THAT(host.TakeTracked(), ElementsAre(R"(story_finish {"story_id":0,"step":1,"is_first":1})"));
  EXPECT_FALSE(Engine::Root()->IsActiveSelf());
}

TEST_F(FabletSessionTest, AStoryStartedFromTheCallbackOfOneThatWasLeftPlays) {
  Initialize();
  // The next story is requested while the first one is still being left. Switching off the root
  // for the first must not hide the second.
  fablet->PlayScripts(0, "Start", [this] { fablet->PlayScripts(0, "Next", callback); });
  StepUntilPlaying();
  fablet->OnLeave();
  StepUntilPlaying();
  EXPECT_TRUE(Engine::Root()->IsActiveInHierarchy());
  EXPECT_EQ(Printed(), "The next one.");
  TapToTheEnd();
  app.Step(2);
  EXPECT_EQ(callbacks, 1);
  EXPECT_FALSE(Engine::Root()->IsActiveSelf());
}

TEST_F(FabletSessionTest, ASupersededStoryNeitherPlaysNorHearsClicksNorCallsBack) {
  int first = 0;
  int played = 0;
  // The last argument is the callback for the moment the story plays. Neither it nor the finish
  // callback may run once another story has taken over.
  fablet->PlayScripts(0, "Next", [&] { ++first; }, [&] { ++played; });
  fablet->PlayScripts(0, "Start", callback);
  StepUntilPlaying();
  EXPECT_EQ(Printed(), "Hello, Player.");
  EXPECT_EQ(played, 0);
  host.TakeTracked();
  Player().OnStoryClicked.Raise("log");
  // One record means one listener: had the superseded story stayed subscribed, the click would be
  // reported twice.
  EXPECT_THAT(host.TakeTracked(), ElementsAre(R"(story_log_touch {"story_id":0,"step":1})"));
  TapToTheEnd();
  app.Step(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(callbacks, 1);

  // The next story hears each click once, its own way.
  fablet->PlayScripts(0, "Start", callback);
  StepUntilPlaying();
  host.TakeTracked();
  Player().OnStoryClicked.Raise("hide");
  // A click name without a record of its own is ignored, so only the hide record is expected.
  Player().OnStoryClicked.Raise("unknown");
  EXPECT_THAT(host.TakeTracked(), ElementsAre(R"(story_hide_touch {"story_id":0,"step":1})"));
}

TEST_F(FabletSessionTest, AStoryThatSupersedesOneOnItsLastLineIsNotEndedByItsStop) {
  int first = 0;
  Initialize();
  fablet->PlayScripts(0, "Start", [&] { ++first; });
  StepUntilPlaying();
  // Taps until the last line is up; the limit of five keeps a broken script from looping here
  // forever.
  for (int tap = 0; tap < 5 && Printed() != "Bye."; ++tap) Tap();
  ASSERT_EQ(Printed(), "Bye.");
  host.TakeTracked();
  fablet->PlayScripts(0, "Next", callback);
  app.StepUntil([&] { return Printed() == "The next one."; });
  EXPECT_TRUE(Engine::Root()->IsActiveInHierarchy());
  // The story that was replaced leaves no finish record, and its callback stays unused to the end
  // of the test.
  EXPECT_THAT(host.TakeTracked(), ElementsAre(R"(story_start {"story_id":0,"step":0,"is_first":1})"));
  EXPECT_EQ(callbacks, 0);
  TapToTheEnd();
  app.Step(2);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(first, 0);
}

// The developers' panel may destroy the engine under the session, during its start or after it.
TEST_F(FabletSessionTest, AnEngineDestroyedElsewhereIsStartedAgainForTheNextStory) {
  int ready = 0;
  int failed = 0;
  fablet->Initialize([&] { ++ready; }, [&] { ++failed; });
  Engine::Destroy();
  // Waits for either outcome, so that a wrong success fails the next check instead of hanging the
  // wait.
  app.StepUntil([&] { return ready + failed > 0; });
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(fablet->IsInitialized());
  EXPECT_THAT(app.TakeErrors(), ElementsAre(testing::HasSubstr("Fablet Initialize failed")));

  Initialize();
  // This time the engine goes away after a completed start, and PlayScripts has to notice that and
  // initialise it again.
  Engine::Destroy();
  fablet->PlayScripts(0, "Start", callback);
  StepUntilPlaying();
  EXPECT_EQ(Printed(), "Hello, Player.");
  TapToTheEnd();
  app.Step(2);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(FabletSessionTest, AJumpIntoAnotherScriptDoesNotEndTheStory) {
  Initialize();
  fablet->PlayScripts(0, "Jump", callback);
  StepUntilPlaying();
  Tap();
  Tap();
  app.StepUntil([&] { return Printed() == "Hello, Player."; });
  // The goto ends one script and loads another; that change must not be taken for the end of the
  // story.
  EXPECT_EQ(callbacks, 0);
  TapToTheEnd();
  app.Step(2);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(FabletSessionTest, TempoAndAutoPlayAreThePlayersOwn) {
  auto& settings = *GamePlay::GameMain::Setting.Get();
  Initialize();
  const struct {
    float stored;
    float applied;
  } tempos[] = {{0, 1}, {-2, 1}, {1.5f, 1.5f}};
  for (const auto& [stored, applied] : tempos) {
    settings.SetFloat("u7_storyTimeScale", stored);
    fablet->PlayScripts(0, "Start", callback);
    StepUntilPlaying();
    EXPECT_EQ(Engine::Time().TimeScale(), applied);
    EXPECT_EQ(Player().PlaySpeed(), applied);
    fablet->OnLeave();
  }
  fablet->PlayScripts(0, "Start", callback);
  StepUntilPlaying();
  // A tempo of 3 is not stored, so the 1.5 left by the last row above stays; 2 is stored. The
  // speed_on click is raised after the time scale is set, because the handler has to find the new
  // scale.
  for (const auto& [scale, kept] : {std::pair(3.0f, 1.5f), std::pair(2.0f, 2.0f)}) {
    Engine::Time().SetTimeScale(scale);
    Player().OnStoryClicked.Raise("speed_on");
    EXPECT_EQ(settings.GetFloat("u7_storyTimeScale"), kept);
  }
  // Switching auto play writes the setting at once, and the next story picks it up from there.
  Player().SetAutoPlayEnabled(true);
  EXPECT_TRUE(settings.GetBool("u7_autoPlay"));
  fablet->OnLeave();
  fablet->PlayScripts(0, "Start", callback);
  StepUntilPlaying();
  EXPECT_TRUE(Player().AutoPlayActive());
}

TEST(FabletTimeTest, StoryTimeTakesShortStepsAndAPauseOnlyWhenItComesSoon) {
  TestApp app;
  GamePlay::FabletTime time;
  time.SetTimeScale(2);
  const float start = time.Time();
  // An update counts at most a tenth of a second: 0.5 s have passed, but the clock moves by 0.1
  // times the scale of 2, which is 0.2.
  app.Step(1, 0.5);
  time.Update();
  EXPECT_NEAR(time.Time() - start, 0.2f, 1e-4f);
  // A pause that comes soon after the last update counts in full, beyond the cap for an update:
  // 0.3 times 2 adds 0.6 and makes 0.8.
  app.Step(1, 0.3);
  time.OnApplicationPause(true);
  EXPECT_NEAR(time.Time() - start, 0.8f, 1e-4f);
  // Time spent paused does not count, whether an update or the resume comes first.
  app.Step(1, 5);
  time.Update();
  time.OnApplicationPause(false);
  EXPECT_NEAR(time.Time() - start, 0.8f, 1e-4f);
  // After 0.6 s without an update the pause comes too late, and the gap is dropped as a whole
  // instead of being cut to the cap.
  app.Step(1, 0.6);
  time.OnApplicationPause(true);
  EXPECT_NEAR(time.Time() - start, 0.8f, 1e-4f);
  time.OnApplicationPause(false);
  // Ordinary steps count again after the resume: 0.05 times 2 takes 0.8 to 0.9.
  app.Step(1, 0.05);
  time.Update();
  EXPECT_NEAR(time.Time() - start, 0.9f, 1e-4f);
}

TEST(FabletLocaleTest, EachGameLanguageHasItsStoryLocale) {
  using Language = Framework::Language;
  const std::pair<Language, const char*> tags[] = {{Language::ChineseSimplified, "en"},
                                                   {Language::English, "en"},
                                                   {Language::ChineseTraditional, "hk"},
                                                   {Language::Japanese, "ja"},
                                                   {Language::Vietnamese, "zh"}};
  for (const auto& [language, tag] : tags) {
    ::Engine::Loc::Instance()->CurrentLang = language;
    // The tag follows the language of the shared Loc instance, so neither an app nor a session is
    // needed here.
    EXPECT_EQ(GamePlay::FabletComponent::GetFabletLocaleTag(), tag);
  }
}

}  // namespace
}  // namespace Testing

namespace Testing {
namespace {

TEST_F(FabletSessionTest, TheSoundFacadeReachesTheStorysVolumesWhileTheEngineIsThere) {
  // Without a running engine the volume reads as 0 instead of failing.
  EXPECT_EQ(::Engine::Sound::GetFabletSfxVolume(), 0);
  Initialize();
  ::Engine::Sound::SetFabletSfxVolume(0.5f);
  ::Engine::Sound::SetFabletMasterVolume(0.8f);
  // The master volume is not multiplied in: the channel still reads 0.5, not 0.4.
  EXPECT_FLOAT_EQ(::Engine::Sound::GetFabletSfxVolume(), 0.5f);
  EXPECT_FLOAT_EQ(Fablet::Engine::GetServiceOrErr<Fablet::AudioManager>().Volume(Fablet::AudioManager::Channel::Sfx),
                  0.5f);
  // Once the engine is torn down the facade falls back to 0 and does not keep the last volume.
  fablet->Teardown();
  EXPECT_EQ(::Engine::Sound::GetFabletSfxVolume(), 0);
}

}  // namespace
}  // namespace Testing
