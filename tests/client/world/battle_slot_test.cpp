// The battle's slots with their effects, the players of its skeletons, and the controller of its animators.

#include "client/world/battle/battle_slot.h"

#include <gmock/gmock.h>

#include "client/world/battle/animator_controller.h"
#include "client/world/battle/spine_anim_player.h"
#include "runtime/motion/animator/animator.h"
#include "runtime/motion/particles/particle_system.h"
#include "runtime/motion/skeletons/skeleton_figure.h"
#include "runtime/render/bitmap.h"
#include "runtime/render/material.h"
#include "runtime/render/renderers/sprite_renderer.h"
#include "runtime/scene/transform.h"
#include "tests/support/test_app.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using namespace Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The path may go down several levels, as in "Attack/Off", and inactive objects are found too.
Handle<GameObject> Child(Handle<Component> of, std::string_view path) {
  return of->GetTransform()->Find(path)->GetGameObject();
}

// The argument true takes in renderers on inactive objects, so the switched-off child of the
// attack effect has its entry. The results are compared in hierarchy order: an object's own
// renderer comes before those of its children.
std::vector<int> Orders(Handle<GameObject> effect) {
  std::vector<int> orders;
  for (const auto& renderer : effect->GetComponentsInChildren<SpriteRenderer>(true)) {
    orders.push_back(renderer->SortingOrder());
  }
  return orders;
}

class BattleSlotTest : public testing::Test {
 protected:
  // The body runs before the members are destroyed, so the app can still be asked. Every test of
  // this fixture thus also checks that nothing was logged as an error.
  ~BattleSlotTest() override { EXPECT_THAT(app.TakeErrors(), IsEmpty()); }

  // Static, because it supplies the initial value of the app while the fixture is still being
  // constructed. The doubled braces are fmt's escape for single ones, so the first file holds
  // {"name": "aura0"}.
  static std::map<std::string, std::string> Files() {
    std::map<std::string, std::string> files;
    for (int aura = 0; aura < 6; ++aura) {
      files[fmt::format("Assets/aura{}.prefab", aura)] = fmt::format(R"({{"name": "aura{}"}})", aura);
    }
    return files;
  }

  // Has to stand before the slot, whose template is spawned in this app and refers to these files.
  TestApp app{{.files = Files()}};
  // The sorting orders are chosen for the tests below: the attack effect has 3, 5 and 10 on active
  // objects and 50 on a switched-off one, and the tip effect has negative orders alone.
  Handle<BattleSlot> slot = app.Spawn(R"({"name": "Slot", "components": [{"type": "BattleSlot", "m_Index": 3,
      "m_Effect": {"ref": "Select"}, "m_SlotEffect": {"ref": "Marker"}, "m_Shadow": {"ref": "Shadow"},
      "m_AttackEffect": {"ref": "Attack"}, "m_TipEffect": {"ref": "Tip"}, "m_PlayedEffect": {"ref": "Played"},
      "m_EnterEffect": {"ref": "Enter"}, "m_DeadEffect": {"ref": "Dead"},
      "m_QualityEffects": [{"asset": "Assets/aura0.prefab"}, {"asset": "Assets/aura1.prefab"},
                           {"asset": "Assets/aura2.prefab"}, {"asset": "Assets/aura3.prefab"},
                           {"asset": "Assets/aura4.prefab"}, {"asset": "Assets/aura5.prefab"}]}],
    "children": [{"name": "Select"}, {"name": "Marker"}, {"name": "Played"}, {"name": "Enter"}, {"name": "Dead"},
      {"name": "Shadow", "components": [{"type": "SpriteRenderer", "m_SortingOrder": 2}]},
      {"name": "Attack", "components": [{"type": "ParticleSystem"}, {"type": "SpriteRenderer", "m_SortingOrder": 3}],
       "children": [{"name": "Spark", "components": [{"type": "ParticleSystem"}, {"type": "SpriteRenderer", "m_SortingOrder": 5}]},
                    {"name": "Flash", "components": [{"type": "SpriteRenderer", "m_SortingOrder": 10}]},
                    {"name": "Off", "active": false, "components": [{"type": "ParticleSystem"},
                                                                    {"type": "SpriteRenderer", "m_SortingOrder": 50}]}]},
      {"name": "Tip", "children": [{"name": "Low", "components": [{"type": "SpriteRenderer", "m_SortingOrder": -4}]},
                                   {"name": "High", "components": [{"type": "SpriteRenderer", "m_SortingOrder": -2}]}]}]})")
                                ->GetComponent<BattleSlot>();
};

TEST_F(BattleSlotTest, TheQualityPicksItsAuraAndZeroShowsTheMarker) {
  // The template leaves these objects active, so it is the slot that has hidden them by the time
  // it is spawned.
  EXPECT_FALSE(Child(slot, "Attack")->IsActiveSelf() || Child(slot, "Tip")->IsActiveSelf() ||
               Child(slot, "Played")->IsActiveSelf() || Child(slot, "Marker")->IsActiveSelf() ||
               Child(slot, "Shadow")->IsActiveSelf() || Child(slot, "Select")->IsActiveSelf());
  // Qualities are not indexes into the list. Of the values tried, 1, 3 and 9 give entries 0, 1 and
  // 4, while 10 and -1 both give the last one.
  const std::pair<int, std::string_view> cases[] = {
      {1, "aura0"}, {3, "aura1"}, {9, "aura4"}, {10, "aura5"}, {-1, "aura5"}};
  for (const auto& [quality, aura] : cases) {
    slot->SetQuality(quality);
    ASSERT_TRUE(slot->ActiveQuality()) << quality;
    // Instances made from a prefab get "(Clone)" added to their name.
    EXPECT_EQ(slot->ActiveQuality()->Name(), std::string(aura) + "(Clone)") << quality;
    EXPECT_EQ(slot->ActiveQuality()->GetTransform()->Parent(), slot->GetTransform());
    EXPECT_FALSE(Child(slot, "Marker")->IsActiveSelf());
  }
  // Eight children come from the template and one is the current aura. No frame has run during the
  // loop, so each replaced aura must have left the slot within SetQuality.
  EXPECT_EQ(slot->GetTransform()->ChildCount(), 9);  // the earlier auras went at once
  slot->SetQuality(0);
  EXPECT_FALSE(slot->ActiveQuality());
  EXPECT_TRUE(Child(slot, "Marker")->IsActiveSelf());

  // A list without the entry shows no aura.
  const auto bare = app.Spawn(R"({"components": [{"type": "BattleSlot",
      "m_QualityEffects": [{"asset": "Assets/aura0.prefab"}, null]}]})")
                        ->GetComponent<BattleSlot>();
  // Quality 3 asks for entry 1, which is null here, and 9 asks for entry 4, which is past the end
  // of this list of two.
  bare->SetQuality(3);
  EXPECT_FALSE(bare->ActiveQuality());
  bare->SetQuality(9);
  EXPECT_FALSE(bare->ActiveQuality());
  bare->SetQuality(1);
  EXPECT_TRUE(bare->ActiveQuality());
}

TEST_F(BattleSlotTest, EffectsSortAsAGroupEvenWhenFirstUsedInactive) {
  const auto attack = Child(slot, "Attack");
  slot->SetEffectOrder(100);  // the attack effect is inactive, and its switched-off child stays out
  // The highest active order, 10, is moved to 100, so each order gets 90 added: 3 becomes 93 and 5
  // becomes 95. The inner order of the effect is kept.
  EXPECT_THAT(Orders(attack), ElementsAre(93, 95, 100, 50));
  // With negative orders alone the highest counts as 0, so 100 is added in full: -4 becomes 96 and
  // -2 becomes 98. The top renderer therefore does not land on 100 itself.
  EXPECT_THAT(Orders(Child(slot, "Tip")), ElementsAre(96, 98));
  slot->SetShadowOrder(7);
  EXPECT_THAT(Orders(Child(slot, "Shadow")), ElementsAre(7));
  // The same rule downwards: -20 - 10 = -30 is added to 3, 5 and 10.
  slot->SetSortingOrder(attack, -20);
  EXPECT_THAT(Orders(attack), ElementsAre(-27, -25, -20, 50));
  slot->ResetAllEffects();
  // The orders of the template come back whatever was set in between, for the shadow as well.
  EXPECT_THAT(Orders(attack), ElementsAre(3, 5, 10, 50));
  EXPECT_THAT(Orders(Child(slot, "Shadow")), ElementsAre(2));
  slot->SetSortingOrder(nullptr, 4);
}

TEST_F(BattleSlotTest, PlayedEffectsPlayPauseAndStopTheirParticles) {
  const auto attack = Child(slot, "Attack");
  const auto& particles = slot->GetParticles(attack);
  // The two systems are on the effect's root and on Spark. Flash has none, and the one on Off is
  // left out because its object is switched off.
  ASSERT_EQ(particles.size(), 2u);
  slot->ShowAttackEffect(true);
  EXPECT_TRUE(attack->IsActiveSelf());
  app.Step(3);
  EXPECT_TRUE(particles[0]->IsPlaying() && particles[1]->IsPlaying());

  slot->PauseEffects();
  EXPECT_TRUE(particles[0]->IsPaused() && particles[1]->IsPaused());
  slot->ResumeEffects();
  EXPECT_TRUE(particles[0]->IsPlaying());
  // Resuming must not start a system that was not part of the effect's list.
  EXPECT_FALSE(Child(slot, "Attack/Off")->GetComponent<ParticleSystem>()->IsPlaying());

  slot->ShowAttackEffect(false);
  EXPECT_FALSE(attack->IsActiveSelf());
  // Hiding the effect also removes its live particles, so old ones are not left over for the next
  // showing.
  EXPECT_EQ(particles[0]->ParticleCount(), 0);
  slot->PauseEffects();  // inactive effects are left alone
  EXPECT_FALSE(particles[0]->IsPaused());

  slot->ShowEffect(true);
  slot->ShowShadow(true);
  EXPECT_TRUE(Child(slot, "Select")->IsActiveSelf() && Child(slot, "Shadow")->IsActiveSelf());
  // Turning the component off and on again puts away the effects that were shown, which is why
  // Select is off afterwards.
  slot->SetEnabled(false);
  slot->SetEnabled(true);
  EXPECT_FALSE(Child(slot, "Select")->IsActiveSelf());
  // Scripts can call PauseEffects without arguments for all effects, or with one effect and a
  // flag. The dead effect is left showing so that its state can be checked from C++ below.
  EXPECT_EQ(app.LuaError(R"(
    local slot = Host.Runtime.GameObject.Find("Slot"):GetComponent(Host.GamePlay.BattleSlot)
    assert(slot.Index == 3)
    slot:PauseEffects()
    slot:PauseEffects(Host.Runtime.GameObject.Find("Slot/Attack"), false)
    slot:ShowDeadEffect(true)
    slot:SetQuality(2))"),
            "no error");
  EXPECT_TRUE(Child(slot, "Dead")->IsActiveSelf());
}

// A skeleton of one part, whose animations last a second.
constexpr char kSkeleton[] = R"({"atlas": {"asset": "Assets/white.png"}, "size": [1, 1],
  "bones": [{"name": "root"}], "parts": [{"name": "body", "bone": "root", "sprite": "white"}],
  "animations": [{"name": "attack", "length": 1}, {"name": "idle", "length": 1}]})";

// The picture is encoded in memory, so the tests need no image on disk. Its size of 2 x 2 must
// match the sprite rectangle in the .meta file below.
Bytes White() {
  Bitmap picture(2, 2);
  picture.Fill(Color::White());
  return picture.EncodePng();
}

class SpineAnimPlayerTest : public testing::Test {
 protected:
  ~SpineAnimPlayerTest() override { EXPECT_THAT(app.TakeErrors(), IsEmpty()); }

  // Read from the figure's property block, which is where the player writes the amount, and not
  // from the shared material.
  float Dissolve() const { return figure->GetPropertyBlock().GetFloat(SpineAnimPlayer::DissolveId); }

  // The three files depend on each other: the skeleton names the picture as its atlas, and its
  // part uses the sprite "white" that the .meta file defines.
  TestApp app{{.files = {{"Assets/white.png", White()},
                         {"Assets/white.png.meta", R"({"sprites": [{"name": "white", "rect": [0, 0, 2, 2]}]})"},
                         {"Assets/unit.skeleton", kSkeleton}}}};
  // Two objects are called "tip", one below the hand and one directly below the unit, for the
  // lookup by name. The sorting order of 4 is the one ResetOrder has to bring back.
  Handle<GameObject> unit = app.Spawn(R"({"name": "Unit", "components": [
      {"type": "SkeletonFigure", "m_Model": {"asset": "Assets/unit.skeleton"}, "m_SortingOrder": 4},
      {"type": "SpineAnimPlayer"}],
    "children": [{"name": "hand", "children": [{"name": "tip"}]}, {"name": "tip"}]})");
  Handle<SkeletonFigure> figure = unit->GetComponent<SkeletonFigure>();
  Handle<SpineAnimPlayer> player = unit->GetComponent<SpineAnimPlayer>();
};

TEST_F(SpineAnimPlayerTest, EveryCompletionIsReportedByName) {
  std::vector<std::string> heard;
  player->OnAnimationFinished = [&](const std::string& name) { heard.push_back(name); };
  EXPECT_TRUE(player->HasAnimation("attack"));
  EXPECT_FALSE(player->HasAnimation("fly"));
  // An unknown animation leaves the track empty and logs no error, which the destructor would
  // report.
  player->Play("fly", 0, false);
  EXPECT_EQ(figure->CurrentAnimation(0), "");
  player->Play("idle", 0, true);
  player->Play("attack", 1, false);
  // Both animations last a second. The loop on track 0 completes at 1 and 2 seconds and the single
  // run on track 1 at 1 second, where track 0 reports first. The extra 0.05 keeps the second
  // completion clear of rounding.
  app.StepSeconds(2.05, 0.1);
  EXPECT_THAT(heard, ElementsAre("idle", "attack", "idle"));

  player->ClearSpineState();
  EXPECT_FALSE(player->IsSpineUpdateEnabled() || figure->IsUpdating() || figure->IsEnabled());
  EXPECT_FALSE(figure->CurrentPlayback());
  EXPECT_FALSE(player->OnAnimationFinished);
  // Clearing has dropped the callback, so it has to be set again before the next Play.
  player->OnAnimationFinished = [&](const std::string& name) { heard.push_back("again " + name); };
  player->Play("attack", 0, false);  // turns updating on, on a new playback
  EXPECT_TRUE(figure->IsUpdating() && figure->IsEnabled());
  app.StepSeconds(1.05, 0.1);
  // One new entry and not two: the new playback reports each completion once.
  EXPECT_THAT(heard, ElementsAre("idle", "attack", "idle", "again attack"));
}

TEST_F(SpineAnimPlayerTest, PausingKeepsTheTimeScaleFromBeforeTheFirstPause) {
  player->SetTimeScale(0.5f);
  player->Pause();
  // The figure's scale is already 0 here. If the second pause recorded it, Resume would leave the
  // unit frozen.
  player->Pause();
  EXPECT_EQ(figure->TimeScale(), 0);
  player->SetTimeScale(3);  // at once, also while paused
  EXPECT_EQ(figure->TimeScale(), 3);
  player->Resume();
  // Resume returns to the 0.5 recorded by the first pause, not to the 3 set meanwhile. It then
  // forgets the record, so the second Resume changes nothing.
  EXPECT_EQ(figure->TimeScale(), 0.5f);
  EXPECT_FALSE(player->PausedTimeScale());
  player->Resume();
  EXPECT_EQ(figure->TimeScale(), 0.5f);

  player->EnableMix(true);
  EXPECT_EQ(figure->Playback()->Mixing()->defaultMix, 0);
}

TEST_F(SpineAnimPlayerTest, SortingBoundsAndBones) {
  player->SetSortingOrder(9);
  player->SetSortingLayer("Default");
  EXPECT_EQ(player->GetSortingOrder(), 9);
  player->ResetOrder();
  EXPECT_EQ(player->GetSortingOrder(), 4);
  ASSERT_TRUE(player->GetBounds());
  EXPECT_EQ(player->GetBounds()->Size(), Vector3(0.02f, 0.02f, 0));
  EXPECT_EQ(player->FindBone("Unit"), unit->GetTransform());
  // The search goes through the whole hierarchy, and a later match replaces an earlier one. The
  // order is hand, hand/tip, tip, so the direct child wins.
  EXPECT_EQ(player->FindBone("tip"), unit->GetTransform()->GetChild(1));  // the later one
  EXPECT_FALSE(player->FindBone("nothing"));
  player->SetSpineUpdateEnabled(false);
  EXPECT_FALSE(figure->IsEnabled());
  player->SetSpineUpdateEnabled(true);
  // Play is not needed to undo the switch: turning updates on enables the figure and its updating
  // together.
  EXPECT_TRUE(figure->IsEnabled() && figure->IsUpdating());

  // A player without a figure answers with defaults instead of failing.
  const auto bare = app.Spawn(R"({"components": [{"type": "SpineAnimPlayer"}]})")->GetComponent<SpineAnimPlayer>();
  EXPECT_EQ(bare->GetSortingOrder(), 0);
  EXPECT_FALSE(bare->GetBounds() || bare->HasAnimation("idle"));
  int called = 0;
  // With nothing to dissolve the callback still runs, and within the call, so code waiting for it
  // is not held up.
  bare->PlayDissolve(1, [&] { ++called; });
  EXPECT_EQ(called, 1);
}

TEST_F(SpineAnimPlayerTest, TheDissolveEasesToOneAndARestartDropsTheFirstCallback) {
  std::vector<std::string> heard;
  // Amounts are limited to 1, and setting one also switches the effect on in the property block.
  player->SetDissolveAmount(2);
  EXPECT_EQ(Dissolve(), 1);
  EXPECT_EQ(figure->GetPropertyBlock().GetFloat(SpineAnimPlayer::EnableDissolveId), 1);
  player->SetDissolveAmount(0.2f);
  player->PlayDissolve(1, [&] { heard.push_back("first"); });
  app.StepSeconds(0.5, 0.1);
  const float halfWay = Dissolve();
  // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75, so the amount is 0.2 + 0.8 * 0.75 = 0.8.
  EXPECT_NEAR(halfWay, 0.2f + 0.8f * 0.75f, 0.02f);  // out-quad
  // Pause holds the dissolve as well as the animation, so the exact same amount is expected half a
  // second later.
  player->Pause();
  app.StepSeconds(0.5, 0.1);
  EXPECT_EQ(Dissolve(), halfWay);
  player->Resume();
  // Started while the first dissolve is still unfinished. The first callback is dropped for good
  // and not called early.
  player->PlayDissolve(1, [&] { heard.push_back("second"); });
  app.StepSeconds(1.1, 0.1);
  EXPECT_THAT(heard, ElementsAre("second"));
  EXPECT_EQ(Dissolve(), 1);

  player->SetDissolveAmount(0);
  player->PlayDissolve(1, [&] { heard.push_back("stopped"); });
  app.StepSeconds(0.3, 0.1);
  // Stopping leaves the amount where it is and does not count as finishing, so "stopped" must not
  // be heard.
  player->StopDissolve();
  const float left = Dissolve();
  app.StepSeconds(1, 0.1);
  EXPECT_EQ(Dissolve(), left);
  EXPECT_THAT(heard, ElementsAre("second"));

  // This material lacks the dissolve property. The player logs that and calls back at once; the
  // message is not an error, or the destructor would fail the test.
  figure->SetSharedMaterial(Material::DefaultSprite());
  player->PlayDissolve(1, [&] { heard.push_back("at once"); });
  EXPECT_THAT(heard, ElementsAre("second", "at once"));
  EXPECT_TRUE(app.Logged("Material does not have property '_DissolveAmount'. Shader: Sprites/Default"));
}

TEST_F(SpineAnimPlayerTest, ScriptsDriveThePlayer) {
  EXPECT_EQ(app.LuaError(R"(
    local player = Host.Runtime.GameObject.Find("Unit"):GetComponent(Host.GamePlay.SpineAnimPlayer)
    finished = {}
    player.OnAnimationFinished = function(name) finished[#finished + 1] = name end
    assert(player:HasAnimation("attack") and player:IsSpineUpdateEnabled())
    player:Play("attack", 0, false)
    player:PlayDissolve(0.2)
    assert(player:FindBone("hand") and not player:FindBone("foot") and player:GetSortingOrder() == 4)
    local bounds = player:GetBounds()
    assert(bounds.Size.x > 0))"),
            "no error");
  app.StepSeconds(1.05, 0.1);
  // Exactly one entry also shows that the end of the dissolve, which has no callback here, is not
  // reported as a finished animation.
  EXPECT_EQ(app.LuaError("assert(finished[1] == 'attack' and #finished == 1)"), "no error");
}

class AnimatorControllerTest : public testing::Test {
 protected:
  ~AnimatorControllerTest() override { EXPECT_THAT(app.TakeErrors(), IsEmpty()); }

  // An animator that is disabled is listed as -1, to tell it apart from one that is enabled with a
  // speed of 0.
  std::vector<float> Speeds() const {
    std::vector<float> speeds;
    for (const auto& animator : controller->Animators())
      speeds.push_back(animator->IsEnabled() ? animator->Speed() : -1);
    return speeds;
  }

  TestApp app;
  // The root has no speed of its own in the template and counts as 1. Birds is inactive but must
  // still be among the animators, with its 0.5.
  Handle<AnimatorController> controller =
      app.Spawn(R"({"name": "Backdrop", "components": [{"type": "Animator"}, {"type": "AnimatorController"}],
        "children": [{"name": "Waves", "components": [{"type": "Animator", "m_Speed": 2}]},
                     {"name": "Birds", "active": false, "components": [{"type": "Animator", "m_Speed": 0.5}]}]})")
          ->GetComponent<AnimatorController>();
};

TEST_F(AnimatorControllerTest, PausingResumingAndScalingKeepTheRecordedSpeeds) {
  EXPECT_THAT(Speeds(), ElementsAre(1, 2, 0.5f));
  controller->Pause();
  EXPECT_TRUE(controller->IsPaused());
  // Pausing disables the animators and does not set their speed to 0.
  EXPECT_THAT(Speeds(), ElementsAre(-1, -1, -1));
  controller->RefreshAnimators();  // while paused: the speeds recorded stay
  controller->Resume();
  EXPECT_THAT(Speeds(), ElementsAre(1, 2, 0.5f));

  controller->Pause();
  // The factor applies to the recorded speeds: 1, 2 and 0.5 become 2, 4 and 1. It also sets the
  // animators running although the controller still counts as paused.
  controller->SetSpeed(2);
  EXPECT_TRUE(controller->IsPaused());
  EXPECT_THAT(Speeds(), ElementsAre(2, 4, 1));
  // Has no effect, because the controller is already marked as paused. Resume is what clears the
  // mark.
  controller->Pause();
  EXPECT_THAT(Speeds(), ElementsAre(2, 4, 1));
  controller->Resume();
  EXPECT_FALSE(controller->IsPaused());

  // Disabling the component acts as a pause and enabling it as a resume, and the factor of 2
  // outlasts both.
  controller->SetEnabled(false);
  EXPECT_TRUE(controller->IsPaused());
  EXPECT_THAT(Speeds(), ElementsAre(-1, -1, -1));
  controller->SetEnabled(true);
  EXPECT_THAT(Speeds(), ElementsAre(2, 4, 1));
  EXPECT_EQ(app.LuaError(R"(
    local controller = Host.Runtime.GameObject.Find("Backdrop"):GetComponent(Host.GamePlay.AnimatorController)
    controller:Pause()
    assert(controller.IsPaused)
    controller:SetSpeed(1)
    controller:RefreshAnimators()
    controller:Resume()
    assert(not controller.IsPaused))"),
            "no error");
  // Back to the template's speeds, so factors do not build on one another: a factor of 1 on top of
  // the former 2, 4 and 1 would have left those unchanged.
  EXPECT_THAT(Speeds(), ElementsAre(1, 2, 0.5f));
}

}  // namespace
}  // namespace GamePlay
