/*
 * Advances tweens by hand and compares the values they write with ones that can be worked out on
 * paper. The fixture's Turn makes a linear tween on a Dial, Step moves the normal update's clock,
 * and ExpectReadings reads the dial after each step. Running tweens are reached through the static
 * Tweens functions and not through the fixture, which therefore kills what is left after a test.
 * Callbacks put words into notes, whose order shows when they ran. The ease and curve tests need
 * no tween at all.
 */
#include <gmock/gmock.h>

#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/motion/tweens.h"

namespace Runtime {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

struct Dial final : Object {
  float Reading() const { return reading; }
  void SetReading(float value) { reading = value; }

  float reading = 0;
};

class TweenTest : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so a kill callback made by Note can still
  // write to notes.
  ~TweenTest() override { Tweens::KillAll(); }

  TweenerPtr Turn(float to, float duration) {
    TweenerPtr tween = Tweens::Property(*dial, &Dial::Reading, &Dial::SetReading, to, duration);
    tween->SetEase(Ease::Linear);
    return tween;
  }
  Action Note(std::string word) {
    return [this, word] { notes.push_back(word); };
  }

  static void Step(float seconds) { Tweens::Advance(UpdateType::Normal, seconds, seconds); }
  // Takes as many steps as there are values expected, so a repeated last value checks that a
  // finished tween writes nothing more.
  void ExpectReadings(float step, const std::vector<float>& expected) {
    std::vector<float> readings;
    while (readings.size() < expected.size()) {
      Step(step);
      readings.push_back(dial->reading);
    }
    EXPECT_THAT(readings, Pointwise(FloatNear(1e-4f), expected));
  }

  Handle<Dial> dial = Create<Dial>();
  std::vector<std::string> notes;
};

TEST(EaseTest, EasesHaveTheirUsualShapesAndNoJumps) {
  const std::tuple<Ease, double, double> points[] = {{Ease{1}, 0.3, 0.3},
                                                     {Ease::Default, 0.5, 0.75},
                                                     {Ease::InOutSine, 0.25, 0.1464},
                                                     {Ease::OutCubic, 0.5, 0.875},
                                                     {Ease::OutBack, 0.5, 1.0877},
                                                     {Ease::OutBounce, 0.5, 0.7656},
                                                     {Ease::OutElastic, 0.15, 1.3536}};
  for (const auto& [ease, at, value] : points) EXPECT_NEAR(Eased(ease, at), value, 1e-4);
  // Goes through the eases by number. Inputs a thousandth apart may differ by at most 0.05, which
  // leaves room for the steep ones but not for a jump between two pieces of a curve.
  for (int ease = 0; ease <= static_cast<int>(Ease::InOutBounce); ++ease) {
    for (int i = 0; i < 1000; ++i) {
      ASSERT_NEAR(Eased(Ease{ease}, i / 1000.0), Eased(Ease{ease}, (i + 1) / 1000.0), 0.05) << ease << " at " << i;
    }
  }
}

TEST(CurveTest, FollowsTangentsWeightsAndSteps) {
  // The keys are given out of order and sorted by time, so a key at 4 gets index 3, while a second
  // key at time 2 is refused with -1. The infinite tangent holds 10 until time 3. From 20 to 30
  // with flat tangents, a quarter of the way gives 20 + 10 * 0.15625.
  Curve curve({{2, 10, 5, INFINITY}, {0, 0, 5, 5}, {3, 20}});
  EXPECT_EQ(curve.AddKey({2, 0}), -1);
  EXPECT_EQ(curve.AddKey({4, 30}), 3);
  for (const auto& [time, value] :
       {std::pair{-1.0f, 0.0f}, {0.5f, 2.5f}, {2.9f, 10}, {3, 20}, {3.25f, 21.5625f}, {9, 30}}) {
    EXPECT_NEAR(curve.Evaluate(time), value, 1e-4) << time;
  }
  // Flat tangents alone would give 0.15625 here; with weights of 0 they have no pull and the curve
  // is a straight line.
  const Curve weightless({{0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}});
  EXPECT_NEAR(weightless.Evaluate(0.25f), 0.25f, 1e-4);
  EXPECT_THROW(curve.RemoveKey(4), Error);
}

TEST_F(TweenTest, StartsFromTheValueAfterTheDelayAndEndsOnTime) {
  const TweenPtr tween = Turn(40, 0.3f)->SetDelay(0.2f)->OnStart(Note("start"))->OnComplete(Note("replaced"));
  tween->OnComplete(Note("complete"))->OnKill(Note("kill"));
  Step(0.1f);
  // Set during the delay, so the tween must read its start value only when the delay is over: 10,
  // then a third of the way to 40 with each step.
  dial->reading = 10;
  ExpectReadings(0.1f, {10, 20, 30, 40});
  EXPECT_THAT(notes, ElementsAre("start", "complete", "kill"));
  EXPECT_FALSE(tween->IsActive());

  // A tween that has completed and been killed does not come back, so the dial stays at 40.
  tween->Restart();
  ExpectReadings(0.1f, {40});
}

TEST_F(TweenTest, LoopsRestartReverseOrAddUp) {
  // The steps fall at 0.6, 1.2, 1.8, 2.4, 3 and 3.6. At 1.2, for example, the second round is 0.2
  // old: 2 after a restart, 8 on the way back, and 10 + 2 when the rounds add up.
  const std::pair<LoopType, std::vector<float>> cases[] = {{LoopType::Restart, {6, 2, 8, 4, 10, 10}},
                                                           {LoopType::Yoyo, {6, 8, 2, 4, 10, 10}},
                                                           {LoopType::Incremental, {6, 12, 18, 24, 30, 30}}};
  for (const auto& [type, readings] : cases) {
    dial->reading = 0;
    Turn(10, 1)->SetLoops(3, type);
    ExpectReadings(0.6f, readings);
  }
}

TEST_F(TweenTest, FromRelativeSnappingAndShortestTurn) {
  dial->reading = 5;
  // The target becomes 5 + 3, and From swaps the ends and writes 8 at once. After 0.4 the value
  // 6.8 is rounded to 7.
  Turn(3, 1)->SetRelative()->SetSnapping()->From();
  EXPECT_EQ(dial->reading, 8);
  ExpectReadings(0.4f, {7, 6, 5});
  // From 5 to 345 the short way is 20 degrees down, so the tween ends at -15.
  Turn(345, 1)->SetShortestTurn();
  ExpectReadings(0.5f, {-5, -15});

  int count = 0;
  // A float cannot hold this number, so the result shows that whole numbers are not reckoned in
  // floats.
  Tweens::Between<int>(0, 2000000001, 1, [&](int value) { count = value; })->Complete();
  EXPECT_EQ(count, 2000000001);
}

TEST_F(TweenTest, PausesRunsBackwardsAndIgnoresTheTimeScaleOnRequest) {
  const TweenPtr tween = Turn(10, 1)->SetAutoKill(false)->SetUnscaledTime();
  // Only unscaled time passes, which brings the tween to 5. The late update after it must not move
  // a tween of the normal one.
  Tweens::Advance(UpdateType::Normal, 0, 0.5f);
  Tweens::Advance(UpdateType::Late, 1, 1);
  EXPECT_EQ(Tweens::Pause(dial), 1);
  ExpectReadings(0.3f, {5});
  tween->Play();
  ExpectReadings(0.3f, {8, 10});
  tween->PlayBackwards();
  ExpectReadings(0.6f, {4, 0});
  EXPECT_TRUE(tween->IsActive() && !tween->IsPlaying());
}

TEST_F(TweenTest, KillingAndCompletingByTargetCountOnlyItsTweens) {
  const TweenPtr other = Tweens::DelayedCall(1, Note("other"));
  Turn(10, 1)->OnComplete(Note("killed"));
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
  EXPECT_EQ(Tweens::Kill(dial), 1);
  Turn(20, 1)->SetDelay(5)->OnComplete(Note("completed"));
  Turn(30, 1)->SetLoops(-1);
  // The tween that loops for ever has no end to jump to and is not counted. The other skips its
  // delay, writes 20 and is gone, which leaves one for the kill that follows.
  EXPECT_EQ(Tweens::Complete(dial), 1);
  EXPECT_EQ(dial->reading, 20);
  EXPECT_EQ(Tweens::Kill(dial, true), 1);
  EXPECT_EQ(Tweens::KillAll(), 1);
  Step(9);
  EXPECT_THAT(notes, ElementsAre("completed"));
}

TEST_F(TweenTest, DiesWithItsTargetAndLetsGoOfItsCallbacks) {
  TweenPtr tween = Turn(10, 1)->OnKill(Note("kill"))->Pause();
  // The callback holds its own tween, a cycle that would keep it alive for good. It ends only
  // because a killed tween drops its callbacks, after which the weak pointer expires.
  tween->OnComplete([tween] { ADD_FAILURE(); });
  const std::weak_ptr<Tween> weak = std::exchange(tween, nullptr);
  DestroyImmediate(dial);
  Step(2);
  EXPECT_THAT(notes, ElementsAre("kill"));
  EXPECT_TRUE(weak.expired());
}

TEST_F(TweenTest, CallbacksMayThrowRestartKillAndStartTweens) {
  Console::OnMessage().Add({dial, [this](const std::string&, const std::string&, LogKind) { Note("logged")(); }});
  Tweens::Between<float>(0, 1, 1, [](float) { throw Error("setter"); })->OnComplete(Note("never"));
  Tweens::DelayedCall(1, [] { throw Error("callback"); });
  const TweenPtr again = Turn(10, 1);
  // The first end restarts the tween, so the dial reads 0. The second kills everything and starts
  // a new tween from 10, which reads 5 and 0. Both times the tween is changed from within its own
  // callback.
  again->OnComplete([&] { again->OnComplete([&] { Tweens::KillAll(), Turn(0, 2); })->Restart(); });
  ExpectReadings(1, {0, 10, 5, 0});
  EXPECT_THAT(notes, ElementsAre("logged", "logged"));
}

TEST_F(TweenTest, SequenceRunsItsStepsInOrderEvenInOneLongFrame) {
  const auto build = [&] {
    dial->reading = 0;
    notes.clear();
    // The joined call counts its 0.2 from the start of the tween appended before it, so "c" comes
    // at 1.7 and "d" at 2.5. That tween starts from the 10 the first one left.
    return Tweens::NewSequence()
        ->AppendCallback(Note("a"))
        ->Append(Turn(10, 1)->OnComplete(Note("b")))
        ->AppendInterval(0.5f)
        ->Append(Turn(30, 1))
        ->Join(Tweens::DelayedCall(0.2f, Note("c")))
        ->AppendCallback(Note("d"))
        ->OnComplete(Note("e"));
  };
  build();
  ExpectReadings(0.5f, {5, 10, 10, 20, 30});
  EXPECT_THAT(notes, ElementsAre("a", "b", "c", "d", "e"));
  build();
  ExpectReadings(60, {30});
  EXPECT_THAT(notes, ElementsAre("a", "b", "c", "d", "e"));
  // Completing writes the end values but skips the callbacks inside the sequence; only its own is
  // called.
  build()->Complete();
  EXPECT_EQ(dial->reading, 30);
  EXPECT_THAT(notes, ElementsAre("e"));
}

TEST_F(TweenTest, SequenceLoopsUndoTheirTweens) {
  Tweens::NewSequence()->Append(Turn(10, 1))->Append(Turn(30, 1))->AppendCallback(Note("end"))->SetLoops(2);
  // At 2.5 the second round is half a second old and reads 5, so the first tween must start from 0
  // again and not from the 30 that ended the round.
  ExpectReadings(1.25f, {15, 5, 25, 30});
  EXPECT_THAT(notes, ElementsAre("end", "end"));

  dial->reading = 0;
  Tweens::NewSequence()->Append(Turn(10, 1))->Append(Turn(30, 1))->SetLoops(2, LoopType::Yoyo);
  ExpectReadings(1.25f, {15, 20, 2.5f, 0});
}

TEST_F(TweenTest, SequenceStopsAtTheCallbackThatKillsItAndRefusesWhatItCannotHold) {
  const SequencePtr sequence = Tweens::NewSequence();
  const SequencePtr inner = Tweens::NewSequence()->Append(Turn(10, 1));
  // The kill comes at time 0, before the inner sequence has had its turn, so the dial is never
  // moved. The inner one belongs to the outer and dies with it.
  sequence->AppendCallback([&] { sequence->Kill(); })->Append(inner);
  EXPECT_THROW(inner->Append(sequence), Error);
  EXPECT_THROW(sequence->Append(sequence), Error);
  EXPECT_THROW(sequence->Append(nullptr), Error);
  EXPECT_THROW(sequence->Append(Tweens::NewSequence()->SetLoops(-1)), Error);
  ExpectReadings(1, {0});
  EXPECT_FALSE(inner->IsActive());
}

}  // namespace
}  // namespace Runtime
