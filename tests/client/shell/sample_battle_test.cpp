#include "client/scripting/lua_component.h"
#include "client/services/cameras/camera_manager.h"
#include "client/services/images/atlas_component.h"
#include "client/shell/game_main.h"
#include "client/world/battle/animator_controller.h"
#include "client/world/battle/battle_camera.h"
#include "client/world/battle/battle_slot.h"
#include "client/world/battle/spine_anim_player.h"
#include "client/world/battle/ui_text_manager.h"
#include "runtime/lua/environment.h"
#include "runtime/motion/skeletons/skeleton_figure.h"
#include "runtime/os/screen.h"
#include "runtime/render/camera.h"
#include "runtime/render/renderers/sprite_renderer.h"
#include "runtime/render/rig/camera_brain.h"
#include "runtime/render/rig/impulse.h"
#include "runtime/render/rig/virtual_camera.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/shell/sample_game_fixture.h"
#include "tests/support/pixels.h"

namespace Testing {
namespace {

using namespace Runtime;
using GamePlay::GameMain;

constexpr char kBattle[] = "ui_battle(Clone)";

// The sample's battle as a player sees it: into it from the main screen, its scripted fight watched shot by shot, and
// back.
class SampleBattleTest : public SampleGameTest {
 protected:
  static Handle<GamePlay::BattleCamera> Rig() {
    const auto rig = GameObject::Find("BattleRig");
    return rig ? rig->GetComponent<GamePlay::BattleCamera>() : nullptr;
  }
  static Handle<Camera> Lens() { return Rig()->GetCamera(); }
  static std::string Leading() {
    const auto brain = Lens()->GetComponent<CameraBrain>();
    const auto shot = brain ? brain->ActiveVirtualCamera() : nullptr;
    return shot ? shot->Name() : "";
  }
  static Handle<GameObject> Unit(std::string_view name) {
    return GameObject::Find(fmt::format("Battlefield/Units/{}", name));
  }
  static Handle<SkeletonFigure> Figure(std::string_view unit) {
    return Unit(unit)->GetComponentInChildren<SkeletonFigure>();
  }
  // As the figure draws with it: the block of its first material, else its own.
  static float Property(std::string_view unit, std::string_view name) {
    const PropertyBlock first = Figure(unit)->GetPropertyBlock(0);
    return (first.IsEmpty() ? Figure(unit)->GetPropertyBlock() : first).GetFloat(name);
  }
  static bool EffectShows(std::string_view unit, std::string_view effect) {
    return Unit(unit)->GetTransform()->Find(effect)->GetGameObject()->IsActiveSelf();
  }
  static Handle<GamePlay::AnimatorController> Backdrop() {
    return GameObject::Find("Battlefield/Backdrop")->GetComponent<GamePlay::AnimatorController>();
  }
  // How many pixels within a unit's figure differ between two pictures.
  int ChangedOnFigure(std::string_view unit, const Bitmap& one, const Bitmap& other) const {
    const Bounds bounds = Figure(unit)->GetBounds();
    const Vector3 low = Lens()->WorldToScreenPoint(bounds.Min());
    const Vector3 high = Lens()->WorldToScreenPoint(bounds.Max());
    int changed = 0;
    for (int y = std::max(0, static_cast<int>(low.y)); y < std::min(one.Height(), static_cast<int>(high.y)); ++y) {
      for (int x = std::max(0, static_cast<int>(low.x)); x < std::min(one.Width(), static_cast<int>(high.x)); ++x) {
        changed += one.Pixel(x, y) != other.Pixel(x, y);
      }
    }
    return changed;
  }
  static Handle<GamePlay::UITextManager> Texts() {
    const auto form = GameObject::Find(kBattle);
    return form ? form->GetComponent<GamePlay::UITextManager>() : nullptr;
  }
  // The steps of the fight that have run, by name.
  static std::string Steps() {
    const auto scripts = GameMain::Lua->GetLuaEnv();
    const auto result = scripts->DoString(R"(
      local form = UIBattle and UIBattle.current
      return form and form.fight and table.concat(form.fight.shots, ",") or "")");
    return result.empty() ? "" : result[0].ToString();
  }
  bool HasRun(std::string_view step) const {
    return ("," + Steps() + ",").find(fmt::format(",{},", step)) != std::string::npos;
  }

  void IntoBattle() {
    TapWhenShown("m_btnBattle");
    app->StepUntil([&] { return Procedure() == "Battle" && Shows(kBattle) && Rig() && HasRun("prepare"); });
  }
  void BackToMain() {
    TapWhenShown(fmt::format("{}/m_btnBack", kBattle));
    app->StepUntil([&] { return Procedure() == "Main" && Shows(kMainPage) && !Rig(); });
  }
  Bitmap Shot(std::string_view name) {
    app->StepDrawn();
    return SaveScreenshot(fmt::format("battle_{}", name));
  }
};

TEST_F(SampleBattleTest, TheFightIsWatchedShotByShotAndTheWayBackLeavesTheMainScreenAsItWas) {
  ToMainScreen();
  // The heroine of the main screen moves between frames: what is compared is the rest of the screen.
  const auto stillScreen = [&](std::string_view name) {
    if (const auto hero = GameObject::Find(fmt::format("{}/Page/Stage/m_spnHero", kMainPage))) hero->SetActive(false);
    return Shot(name);
  };
  const Bitmap before = stillScreen("0_main");
  IntoBattle();

  app->StepUntil([&] { return Leading() == "Prepare"; });
  EXPECT_TRUE(Lens()->IsOrthographic());
  // Every unit stands on its slot with its shadow and the aura of its quality, and idles.
  for (const char* unit : {"Hero1", "Hero2", "Hero3", "Foe1", "Foe2", "Foe3"}) {
    const auto slot = Unit(unit)->GetComponent<GamePlay::BattleSlot>();
    EXPECT_TRUE(EffectShows(unit, "Shadow")) << unit;
    EXPECT_TRUE(slot->ActiveQuality()) << unit;
    EXPECT_EQ(Figure(unit)->CurrentAnimation(0), "idle") << unit;
  }
  Shot("1_prepare");

  // The fight shot, reached by a switch that eases in and snaps onto its pose.
  const auto fight = Rig()->GetTransform()->Find("Default");
  app->StepUntil([&] { return HasRun("fight") && Leading() == "Default" && !Rig()->IsMoving(); });
  EXPECT_EQ(fight->Position(), Vector3(0, -1, -10));
  const Bitmap fightShot = Shot("2_fight");
  // The characters move between frames, while the camera stands still.
  const Vector3 head = *Figure("Hero3")->BonePosition("head");
  app->StepSeconds(0.3);
  EXPECT_NE(*Figure("Hero3")->BonePosition("head"), head);
  EXPECT_GT(ChangedOnFigure("Hero3", fightShot, Shot("2_fight_later")), 200);

  // A blow shakes the picture, which comes back to rest when the shake's envelope ends.
  const auto offset = [&] { return Vector3::Distance(Lens()->GetTransform()->Position(), fight->Position()); };
  app->StepUntil([&] { return ImpulseSource::LiveCount() > 0 && offset() > 0.03f; });
  Shot("3_shake");
  app->StepUntil([&] { return ImpulseSource::LiveCount() == 0; });
  app->Step();
  EXPECT_EQ(Lens()->GetTransform()->Position(), fight->Position());

  app->StepUntil([&] { return !Texts()->ActiveTexts().empty(); });
  app->StepSeconds(0.2);
  Shot("4_damage");
  // Each blow has played through and reported its end, and the units idle again, unmarked.
  app->StepUntil([&] { return Figure("Hero2")->CurrentAnimation(0) == "idle"; });
  EXPECT_FALSE(EffectShows("Hero2", "Selection"));
  EXPECT_EQ(Figure("Foe2")->CurrentAnimation(0), "idle");

  // The hero whose turn comes is outlined, until the close-up takes the outline off.
  app->StepUntil([&] { return HasRun("miss"); });
  EXPECT_EQ(Property("Hero1", "_OutlineFactor"), 1);
  EXPECT_TRUE(EffectShows("Hero1", "Tip"));
  Shot("4_outlined");

  // The close-up: a perspective shot of the first hero over a darkened field.
  app->StepUntil([&] {
    const auto backdrop = Rig()->GetTransform()->Find("Highlight")->GetGameObject();
    return Leading() == "Show" && !Lens()->GetComponent<CameraBrain>()->IsBlending() && backdrop->IsActiveSelf() &&
           backdrop->GetComponent<SpriteRenderer>()->GetColor().a >= 0.6f;
  });
  EXPECT_FALSE(Lens()->IsOrthographic());
  EXPECT_EQ(Property("Hero1", "_OutlineFactor"), 0);
  EXPECT_TRUE(Backdrop()->IsPaused());
  EXPECT_EQ(Figure("Hero1")->SortingOrder(), 30);
  Shot("5_closeup");
  app->StepUntil([&] { return HasRun("back"); });
  EXPECT_FALSE(Backdrop()->IsPaused());
  EXPECT_EQ(Figure("Hero1")->SortingOrder(), 0);

  app->StepUntil([&] { return Shows(fmt::format("{}/m_Goal/Goals/m_star1", kBattle)); });
  app->StepSeconds(0.3);
  Shot("6_star");
  EXPECT_FALSE(Shows(fmt::format("{}/m_Goal/Goals/m_star3", kBattle)));
  EXPECT_FALSE(Texts()->CanShow());
  // The fallen foe has dissolved whole, and its slot is bare.
  EXPECT_EQ(Property("Foe2", "_DissolveAmount"), 1);
  EXPECT_FALSE(EffectShows("Foe2", "Shadow"));
  EXPECT_FALSE(Unit("Foe2")->GetComponent<GamePlay::BattleSlot>()->ActiveQuality());

  BackToMain();
  app->StepSeconds(0.5);
  const Bitmap after = stillScreen("7_back");
  EXPECT_TRUE(std::ranges::equal(after.Data(), before.Data()));
  EXPECT_THAT(app->TakeErrors(), testing::IsEmpty());
}

// Every art number finds a sprite for each character that it may show, whatever the prefix of its type.
TEST_F(SampleBattleTest, TheAtlasHoldsTheDigitsOfEveryArtNumber) {
  ToMainScreen();
  IntoBattle();
  for (const char* prefix : {"dmg_", "crit_", "healing_", "energy_", "shield_", "weak_", "resist_"}) {
    for (const char character : std::string_view("0123456789-+")) {
      EXPECT_TRUE(GameMain::Atlas->GetSprite("Battle", fmt::format("{}{}", prefix, character))) << prefix << character;
    }
  }
}

// The battle's own texts follow the language that the main screen chose.
TEST_F(SampleBattleTest, TheBattleScreenSpeaksTheMainScreensLanguage) {
  ToMainScreen();
  const std::pair<const char*, std::vector<std::string>> languages[] = {
      {"", {"1-1 夜の港", "敵をすべて倒す", "港へ戻る"}},
      {"m_btnEn", {"1-1 The Harbour at Night", "Defeat every foe", "Back to the harbour"}},
      {"m_btnZh", {"1-1 夜之港", "击败所有敌人", "返回港口"}}};
  for (const auto& [button, texts] : languages) {
    if (*button) TapWhenShown(button);
    IntoBattle();
    app->Step();
    const auto label = [](std::string_view path) {
      return GameObject::Find(fmt::format("{}/m_Goal/{}", kBattle, path))->GetComponent<TextMesh>()->GetText();
    };
    EXPECT_EQ(label("m_StageName"), texts[0]);
    EXPECT_EQ(label("Goals/m_txtGoal1"), texts[1]);
    EXPECT_EQ(TextOf(fmt::format("{}/m_btnBack", kBattle)), texts[2]);
    Shot(fmt::format("language_{}", *button ? button + 5 : "Ja"));
    BackToMain();
  }
  EXPECT_THAT(app->TakeErrors(), testing::IsEmpty());
}

// The restart turns the battle's camera off before anything else, so that the UI's camera draws by itself again.
TEST_F(SampleBattleTest, ARestartFromInsideTheBattleHandsTheScreenBackAndReachesTheLoginPrompt) {
  ToMainScreen();
  IntoBattle();
  app->StepUntil([&] { return HasRun("fight"); });
  const auto lens = Lens();
  const auto ui = Engine::CameraManager::Instance()->GetUICamera();
  EXPECT_THAT(lens->Stack(), testing::Contains(ui));
  GameMain::Restart();
  EXPECT_FALSE(lens->GetGameObject()->IsActiveSelf());
  EXPECT_TRUE(lens->Stack().empty());
  app->StepUntil([&] { return OnTop(kLoginButton); });
  EXPECT_EQ(Procedure(), "Login");
  EXPECT_FALSE(Rig());
  Shot("restarted");
  EXPECT_THAT(app->TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Testing
