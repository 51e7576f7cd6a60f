// The animator through templates, scripts and the frame loop.

#include "runtime/motion/animator/animator.h"

#include <gmock/gmock.h>

#include "runtime/assets/asset_kind.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"
#include "tests/support/test_app.h"

namespace Runtime {

// Collects the words that clip events send, in the order in which they arrive.
struct WaveListener final : Behaviour {
  void Hear(std::string word) { heard += word; }
  std::string heard;
};

// Makes the component known by name, so that a template can ask for it and a clip event can call
// Hear.
REFLECT(WaveListener, type) { type.Method("Hear", &WaveListener::Hear); }

namespace {

using namespace Testing;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The arm rises to 90 and falls back over one second; idle sways the body between 0 and 1 every two.
constexpr char kWave[] = R"({"tracks": [{"path": "arm", "type": "Transform", "field": "m_LocalEulerAngles.z",
    "keys": [[0, 0, 180, 180], [0.5, 90, 0, 0], [1, 0, -180, -180]]}],
    "events": [{"time": 0.5, "method": "Hear", "argument": "hi"}]})";
// The curve climbs by one unit a second from 0, so during the first second Body() equals the time
// spent in idle.
constexpr char kIdle[] = R"({"wrap": "Loop", "length": 2,
    "tracks": [{"type": "Transform", "field": "m_LocalPosition.x", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}]})";
// At speed 2.5 the one-second wave lasts 0.4 seconds. The state still has no clip and no
// transition of its own, and the star lets "rest" lead there from any state.
constexpr char kGraph[] = R"({"default": "idle",
    "states": [{"name": "idle", "clip": {"asset": "Assets/idle.clip"}},
               {"name": "wave", "clip": {"asset": "Assets/wave.clip"}, "speed": 2.5},
               {"name": "still"}],
    "transitions": [{"from": "idle", "to": "wave", "trigger": "wave"},
                    {"from": "wave", "to": "idle", "atEnd": true},
                    {"from": "*", "to": "still", "trigger": "rest"}]})";

class AnimatorTest : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so the application can still be asked. A test
  // that expects errors has to take them itself.
  ~AnimatorTest() override { EXPECT_THAT(app.TakeErrors(), IsEmpty()); }

  float Arm() const { return puppet->GetTransform()->Find("arm")->LocalEulerAngles().z; }
  float Body() const { return puppet->GetTransform()->LocalPosition().x; }
  std::string State() const { return animator->CurrentStateInfo().name; }
  void Tenths(int count) { app.Step(count, 0.1); }

  // The order of these members matters: the files must exist before the template names them, and
  // the animator is looked up on the spawned puppet.
  TestApp app{
      {.files = {{"Assets/idle.clip", kIdle}, {"Assets/wave.clip", kWave}, {"Assets/puppet.animator", kGraph}}}};
  Handle<GameObject> puppet = app.Spawn(R"({"name": "puppet", "components": [
      {"type": "Animator", "m_Graph": {"asset": "Assets/puppet.animator"}}, {"type": "WaveListener"}],
    "children": [{"name": "arm"}]})");
  Handle<Animator> animator = puppet->GetComponent<Animator>();
};

TEST_F(AnimatorTest, ATriggerLeadsToAStateWhoseEndLeadsBack) {
  Tenths(5);
  EXPECT_EQ(State(), "idle");
  EXPECT_NEAR(Body(), 0.5f, 1e-3);

  animator->SetTrigger("wave");
  // A step of no time takes the transition without moving the clip, so the arm is still at 0.
  // Taking the transition uses up the trigger.
  animator->Step(0);
  EXPECT_EQ(State(), "wave");
  EXPECT_FALSE(animator->IsTriggerSet("wave"));
  EXPECT_NEAR(Arm(), 0, 1e-3);
  Tenths(2);  // two and a half times as fast: half way up
  // Two tenths at 2.5 are 0.5 seconds of the clip: the key at 90 degrees, and also the time of the
  // event.
  EXPECT_NEAR(Arm(), 90, 1e-2);
  EXPECT_EQ(puppet->GetComponent<WaveListener>()->heard, "hi");
  EXPECT_NEAR(animator->CurrentStateInfo().normalizedTime, 0.5f, 1e-4);

  Tenths(3);  // at the end in the second, and back to idle from its start: a tenth into it
  EXPECT_EQ(State(), "idle");
  EXPECT_NEAR(Body(), 0.1f, 1e-3);
  EXPECT_TRUE(animator->CurrentStateInfo().loop);
}

TEST_F(AnimatorTest, TriggersWaitUntilTakenOrReset) {
  animator->Step(0);
  // A trigger that no transition names is not kept at all.
  animator->SetTrigger("nothing waits for this");
  EXPECT_FALSE(animator->IsTriggerSet("nothing waits for this"));

  animator->SetTrigger("rest");
  animator->SetTrigger("wave");
  // Both triggers are set and one is withdrawn before any step, so only "rest" is left to act.
  animator->ResetTrigger("wave");
  animator->Step(0);
  EXPECT_EQ(State(), "still");  // from any state; a state without a clip ends at once and has no way on
  animator->SetTrigger("wave");
  Tenths(3);
  EXPECT_EQ(State(), "still");
  EXPECT_TRUE(animator->IsTriggerSet("wave"));  // still waiting, for a state that it leads from

  // Back in idle, the trigger set earlier is still waiting, and the next step takes it at once.
  EXPECT_TRUE(animator->Play("idle"));
  animator->Step(0);
  EXPECT_EQ(State(), "wave");
  EXPECT_FALSE(animator->Play("nowhere"));
}

TEST_F(AnimatorTest, SpeedAndEnablingDecideHowItMoves) {
  animator->SetSpeed(2);
  Tenths(2);
  EXPECT_NEAR(Body(), 0.4f, 1e-3);
  // A speed that is not a number is ignored. The step by hand below shows it: 0.1 seconds move the
  // body by 0.2, so the speed is still 2.
  animator->SetSpeed(std::nanf(""));
  // The frame loop passes over a disabled animator, so the body stays at 0.4.
  animator->SetEnabled(false);
  Tenths(2);
  EXPECT_NEAR(Body(), 0.4f, 1e-3);
  animator->Step(0.1f);  // by hand, also while disabled
  EXPECT_NEAR(Body(), 0.6f, 1e-3);
}

TEST_F(AnimatorTest, ScriptsReadTheGraphAndDriveTheStates) {
  // There are three states but two clips, as still has none. The info reports the speed of the
  // state, 2.5, which is separate from the animator's own Speed.
  EXPECT_EQ(app.LuaError(R"(
    local animator = Host.Runtime.GameObject.Find("puppet"):GetComponent(Host.Runtime.Animator)
    local clips = animator.Graph.Clips
    assert(clips.Count == 2 and clips[0].Name == "idle" and clips[1].Name == "wave" and clips[1].Length == 1)
    animator:SetTrigger("wave")
    animator:Update(0)
    local info = animator:GetCurrentStateInfo()
    assert(info:IsName("wave") and info.length == 1 and info.speed == 2.5 and not info.loop)
    animator.Speed = 0.5
    assert(animator.Speed == 0.5))"),
            "no error");
}

TEST_F(AnimatorTest, DamagedGraphsAreRefused) {
  // Refuses every path, so the graphs below use no clips and must fail for their own faults.
  struct NoFiles final : AssetResolver {
    Handle<Object> Resolve(std::string_view path, const Type&) override { throw Error(std::string(path)); }
  } assets;
  // A transition needs exactly one of a trigger and atEnd, so having neither and having both give
  // the same message. The last case shows that an unknown key is refused, not skipped.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"states": []})", "needs a state"},
      {R"({"states": [{"name": "a"}, {"name": "a"}]})", "a second state"},
      {R"({"default": "b", "states": [{"name": "a"}]})", "no state \"b\""},
      {R"({"states": [{"name": "a"}], "transitions": [{"to": "a"}]})", "a trigger or the end"},
      {R"({"states": [{"name": "a"}], "transitions": [{"to": "a", "trigger": "t", "atEnd": true}]})",
       "a trigger or the end"},
      {R"({"states": [{"name": "a", "speed": 1, "loop": true}]})", "loop"},
  };
  for (const auto& [json, problem] : cases) {
    EXPECT_THAT([&] { AnimatorGraph::Read(JsonNode::Parse(json, "bad.animator"), assets); },
                ::testing::ThrowsMessage<Error>(HasSubstr(problem)))
        << json;
  }
}

}  // namespace
}  // namespace Runtime
