/*
 * Checks the components that play clips on UI nodes and report when they end: the legacy player,
 * the player with named clips and mask reveals, and the one that closes its form. Spawn builds a
 * node with three clips and the player under test, and Report appends each callback to notes, so
 * one string shows which callbacks ran, in what order and with what result. Time moves just when a
 * test steps the application, so a note that appears without a step was written inside the call
 * itself.
 */
#include "client/ui/framework/widgets/animation_play.h"
#include "client/ui/framework/widgets/ui_animation_player.h"
#include "client/ui/framework/widgets/ui_legacy_animation_player.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/scene/rect_transform.h"
#include "tests/client/ui/framework/forms_fixture.h"

namespace Testing {
namespace {

using Runtime::Handle;

// Keys leave out the Assets/Main/ that the references carry. The slide's slope of 200 matches its
// rise from 0 to 100 in half a second, so it moves evenly.
const Assets kClips = {
    {"Clips/panel_close_fast.clip", R"({"length": 0.2})"},
    {"Clips/close.clip", R"({"length": 0.6})"},
    {"Clips/slide.clip", R"({"length": 0.5, "tracks": [
      {"type": "RectTransform", "field": "m_AnchoredPosition.x", "keys": [[0, 0, 200, 200], [0.5, 100, 200, 200]]}]})"},
    {"Prefab/UI/Test/self_closing.prefab", R"({"rect": {}, "components": [
      {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Page.lua.txt"}, "m_SoundEffectOpen": ""}],
      "children": [{"name": "ani_close", "rect": {}, "components": [
        {"type": "ClipPlayer", "m_Clips": [{"asset": "Assets/Main/Clips/close.clip"}]},
        {"type": "AnimationPlay", "animationName": "close", "luaUIForm": {"ref": ".."}}]}]})"},
};

class AnimationTest : public FormsTest {
 protected:
  AnimationTest() : FormsTest(kClips) {}

  template <class Player>
  Handle<Player> Spawn(std::string_view extra = "") {
    // The clip order matters: panel_close_fast comes before close, and both contain the word
    // close. A non-empty extra must begin with a comma. The mask's two anchors coincide, so its
    // size does not stretch with the 300-wide parent.
    return host.app
        .Spawn(fmt::format(R"({{"name": "ani", "rect": {{"m_SizeDelta": [300, 40]}}, "components": [
          {{"type": "ClipPlayer", "m_Clips": [{{"asset": "Assets/Main/Clips/panel_close_fast.clip"}},
            {{"asset": "Assets/Main/Clips/close.clip"}}, {{"asset": "Assets/Main/Clips/slide.clip"}}]}},
          {{"type": "{}" {}}}],
          "children": [{{"name": "mask", "rect": {{"m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0], "m_SizeDelta": [50, 40]}}}}]}})",
                           Runtime::TypeOf<Player>().ShortName(), extra))
        ->template GetComponent<Player>();
  }
  Runtime::Callback<void(const std::string&, bool)> Report() {
    return [this](const std::string& clip, bool success) { notes += fmt::format("{}:{} ", clip, success); };
  }

  std::string notes;
};

TEST_F(AnimationTest, TheLegacyPlayerTakesTheFirstClipThatHoldsTheKeyword) {
  const auto player = Spawn<Engine::UILegacyAnimationPlayer>();
  // The keyword picks panel_close_fast, the first clip that contains it, over the exact name
  // close. That clip lasts 0.2 s, so it is over after 0.3 s and its time is back at 0.
  player->Play("close", [this] { notes += "done "; });
  EXPECT_TRUE(player->Animation()->IsPlaying("panel_close_fast"));
  host.app.StepSeconds(0.3);
  EXPECT_EQ(notes, "done ");
  EXPECT_FLOAT_EQ(player->Animation()->GetState("panel_close_fast")->Time(), 0);

  player->Play("absent", [this] { notes += "at once "; });
  EXPECT_EQ(notes, "done at once ");
  // The keyword ignores case: without a match the callback would run at once, as for absent, and
  // leave its note. Stop then drops the callback, although 0.5 s would have been enough for the
  // clip to end.
  player->Play("CLOSE", [this] { notes += "never "; });
  player->Stop();
  host.app.StepSeconds(0.5);
  EXPECT_EQ(notes, "done at once ");
}

TEST_F(AnimationTest, OnlyTheLatestPlayReportsItsEnd) {
  const auto player = Spawn<Engine::UIAnimationPlayer>();
  player->PlayAnimation("close", Report());
  player->PlayAnimation("panel_close_fast", Report());
  host.app.StepSeconds(0.8);
  // The replaced play of close stays silent even though 0.8 s is longer than its 0.6 s. A play
  // ended by StopAnimation, below, does report, with false.
  EXPECT_EQ(notes, "panel_close_fast:true ");

  player->PlayAnimation("close", Report());
  player->StopAnimation();
  player->PlayAnimation("absent", Report());
  EXPECT_EQ(notes, "panel_close_fast:true close:false absent:false ");
  EXPECT_TRUE(host.app.Logged("Animation state not found: absent"));
  host.app.TakeErrors();
}

TEST_F(AnimationTest, AMaskRevealGrowsAtItsSpeedAndDisablingEndsIt) {
  const auto player = Spawn<Engine::UIAnimationPlayer>(
      R"(, "m_maskTransform": {"ref": "mask"}, "m_sizeTransform": {"ref": ""}, "m_maskSpeed": 600)");
  const auto mask = player->GetTransform()->Find("mask").As<Runtime::RectTransform>();
  player->PlayMaskAnimation(true, Report());
  EXPECT_FLOAT_EQ(mask->Size().x, 0);
  host.app.StepSeconds(0.25);
  // At 600 units a second, 0.25 s gives 150. The tolerance of 12 equals 0.02 s of growth, which
  // allows for the length of a frame.
  EXPECT_NEAR(mask->Size().x, 150, 12);
  EXPECT_EQ(notes, "");
  host.app.StepSeconds(0.3);
  // The full 300 takes 0.5 s; at 0.55 s the width is held at the parent's size and does not run on
  // to 330.
  EXPECT_FLOAT_EQ(mask->Size().x, 300);
  EXPECT_EQ(notes, ":true ");

  player->PlayMaskAnimation(true, Report());
  host.app.StepSeconds(0.1);
  player->GetGameObject()->SetActive(false);
  EXPECT_EQ(notes, ":true :false ");
  player->GetGameObject()->SetActive(true);
  player->PlayMaskAnimation(false, Report());
  // Without the reveal the mask takes its full width and reports success inside the call.
  EXPECT_FLOAT_EQ(mask->Size().x, 300);
  EXPECT_EQ(notes, ":true :false :true ");
}

TEST_F(AnimationTest, SnappingPosesTheNodeAtTheClipsEnd) {
  const auto player = Spawn<Engine::UIAnimationPlayer>();
  player->PlayAnimation("close", Report());
  // Even a failed snap ends the clip that was playing, as the next check shows.
  EXPECT_FALSE(player->SnapToClipEnd("absent"));
  EXPECT_FALSE(player->GetGameObject()->GetComponent<Runtime::ClipPlayer>()->IsPlayingAny());
  EXPECT_TRUE(player->SnapToClipEnd("slide"));
  EXPECT_FLOAT_EQ(player->GetGameObject()->GetRectTransform()->AnchoredPosition().x, 100);
  // Longer than the 0.6 s of close, so a callback that survived the snap would have left a note.
  host.app.StepSeconds(0.7);
  EXPECT_EQ(notes, "");
}

TEST_F(AnimationTest, AnAnimationPlayClosesItsFormAtTheClipsEnd) {
  const int id = OpenAndSettle("Test/self_closing");
  // The clip lasts 0.6 s: the form must still be open after 0.4 s and be gone after 0.8 s.
  host.app.StepSeconds(0.4);
  EXPECT_TRUE(ui->HasUIForm(id));
  host.app.StepSeconds(0.4);
  EXPECT_FALSE(ui->HasUIForm(id));

  // This one has neither a matching clip nor a form to close, and the error is all that may come
  // of it.
  Spawn<Engine::AnimationPlay>(R"(, "animationName": "absent")");
  host.app.StepSeconds(0.1);
  EXPECT_TRUE(host.app.Logged("Animation state not found: absent"));
  host.app.TakeErrors();
}

}  // namespace
}  // namespace Testing
