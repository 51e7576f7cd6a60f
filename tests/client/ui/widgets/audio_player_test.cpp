/*
 * Spawns an audio player from JSON, steps the app's clock, and checks three views of it against
 * each other: whether the player says it is playing, which sounds were started, and whether the
 * tone is audible in the mix. UISounds hands over the starts since its last call, so a check also
 * clears the list for the next one. Timings lean on the test tone lasting one second.
 */
#include "client/ui/framework/widgets/ui_audio_player.h"
#include "runtime/scene/game_object.h"
#include "tests/client/ui/widgets/widget_test.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using testing::ElementsAre;

// A player on a node of its own, with one second of a high tone by default. The mix tells what plays.
class AudioPlayerTest : public Testing::WidgetTest {
 protected:
  // Its sound has loaded by the time it answers.
  Handle<UIAudioPlayer> Make(std::string_view settings) {
    const auto player = Spawn<UIAudioPlayer>(fmt::format(
        R"({{"name": "player", "components": [{{"type": "UIAudioPlayer", "m_AudioPath": "UI/High.wav" {}}}]}})",
        settings));
    app.StepUntilIdle();
    return player;
  }
  bool Sounding() { return Testing::Listen(app).LevelAt(kHigh) > 0.05f; }
};

TEST_F(AudioPlayerTest, EnablingPlaysOnceAtOnce) {
  const auto player = Make("");
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_THAT(UISounds(), ElementsAre("High"));
  EXPECT_TRUE(Sounding());
  app.StepSeconds(1.1);
  EXPECT_FALSE(Sounding());
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_THAT(UISounds(), testing::IsEmpty());
}

TEST_F(AudioPlayerTest, RepetitionByTheSoundSystemByCountAndWithPauses) {
  // A plain loop is one start that the sound system keeps going. A count of 3 gives three starts
  // and is over by 3.5 s, and a count without m_Loop has no effect. With pauses of 2 s the starts
  // fall at 0, 3 and 6 s, so the third still sounds at 6.5 s.
  struct Case {
    std::string settings;
    double seconds;
    int plays;
    bool playingAfter;
  } cases[] = {
      {R"(, "m_Loop": true)", 3.5, 1, true},
      {R"(, "m_Loop": true, "m_LoopCount": 3)", 3.5, 3, false},
      {R"(, "m_Loop": false, "m_LoopCount": 5)", 3.5, 1, false},
      {R"(, "m_Loop": true, "m_LoopIntervalSeconds": 2)", 6.5, 3, true},
  };
  for (const auto& c : cases) {
    const auto player = Make(c.settings);
    app.StepSeconds(c.seconds);
    EXPECT_EQ(UISounds().size(), static_cast<size_t>(c.plays)) << c.settings;
    EXPECT_EQ(player->IsPlaying(), c.playingAfter) << c.settings;
    EXPECT_EQ(Sounding(), c.playingAfter) << c.settings;
    // The player must go before the next case, or its tone would be heard in that case's mix.
    DestroyImmediate(player->GetGameObject());
    app.Step();
    EXPECT_FALSE(Sounding());
  }
}

TEST_F(AudioPlayerTest, APauseHearsNothingAndDeactivatingDuringItEndsTheRepetition) {
  const auto player = Make(R"(, "m_Loop": true, "m_LoopIntervalSeconds": 2)");
  // At 1.5 s the tone is over and the next start is due at 3 s. The player counts as playing
  // through the pause.
  app.StepSeconds(1.5);
  EXPECT_FALSE(Sounding());
  EXPECT_TRUE(player->IsPlaying());
  player->GetGameObject()->SetActive(false);
  app.StepSeconds(3);
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_THAT(UISounds(), ElementsAre("High"));
}

TEST_F(AudioPlayerTest, ADelayComesFirstAndAFullPathIsNotInTheAudioFolder) {
  // These settings follow the default path in the JSON, so the second m_AudioPath is the one that
  // takes effect.
  const auto player = Make(R"(, "m_DelaySeconds": 0.5, "m_AudioPath": "Assets/Main/Audio/low.wav")");
  EXPECT_FALSE(player->IsPlaying());
  app.StepSeconds(0.3);
  EXPECT_THAT(UISounds(), testing::IsEmpty());
  app.StepSeconds(0.3);
  EXPECT_THAT(UISounds(), ElementsAre("low"));
  EXPECT_GT(Testing::Listen(app).LevelAt(kLow), 0.05f);

  // Played again, and stopped in its delay, it never starts.
  player->Play();
  player->Stop();
  app.StepSeconds(1);
  EXPECT_THAT(UISounds(), testing::IsEmpty());
}

TEST_F(AudioPlayerTest, StoppingFadesOutWhenAskedAndAnEmptyPathPlaysNothing) {
  const auto fading = Make(R"(, "m_FadeOutSeconds": 0.5)");
  app.Step();
  const float full = Testing::Listen(app).LevelAt(kHigh);
  fading->Stop();
  // The player reports the stop at once, while the sound itself is still fading.
  EXPECT_FALSE(fading->IsPlaying());
  app.StepSeconds(0.2);
  const float fadingLevel = Testing::Listen(app).LevelAt(kHigh);
  EXPECT_GT(fadingLevel, 0.05f);
  EXPECT_LT(fadingLevel, full);
  // About 0.7 s in, the fade of 0.5 s is over but the tone would still have time left, so the
  // silence comes from the fade.
  app.StepSeconds(0.5);
  EXPECT_FALSE(Sounding());

  const auto sudden = Make("");
  app.Step();
  sudden->Stop();
  EXPECT_FALSE(Sounding());

  const auto silent = Make(R"(, "m_AudioPath": "")");
  EXPECT_FALSE(silent->IsPlaying());
  // One start each from the fading and the sudden player, none from the empty path.
  EXPECT_THAT(UISounds(), ElementsAre("High", "High"));
}

}  // namespace
}  // namespace GamePlay
