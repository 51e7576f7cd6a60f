#include "client/scripting/lua_component.h"
#include "client/services/cameras/camera_manager.h"
#include "client/shell/game_main.h"
#include "client/world/battle/battle_camera.h"
#include "client/world/battle/ui_text_manager.h"
#include "runtime/lua/environment.h"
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
  Shot("1_prepare");

  // The fight shot, reached by a switch that eases in and snaps onto its pose.
  const auto fight = Rig()->GetTransform()->Find("Default");
  app->StepUntil([&] { return HasRun("fight") && Leading() == "Default" && !Rig()->IsMoving(); });
  EXPECT_EQ(fight->Position(), Vector3(0, -1, -10));
  Shot("2_fight");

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

  // The close-up: a perspective shot of the first hero over a darkened field.
  app->StepUntil([&] {
    const auto backdrop = Rig()->GetTransform()->Find("Highlight")->GetGameObject();
    return Leading() == "Show" && !Lens()->GetComponent<CameraBrain>()->IsBlending() && backdrop->IsActiveSelf() &&
           backdrop->GetComponent<SpriteRenderer>()->GetColor().a >= 0.6f;
  });
  EXPECT_FALSE(Lens()->IsOrthographic());
  Shot("5_closeup");

  app->StepUntil([&] { return Shows(fmt::format("{}/m_Goal/Goals/m_star1", kBattle)); });
  app->StepSeconds(0.3);
  Shot("6_star");
  EXPECT_FALSE(Shows(fmt::format("{}/m_Goal/Goals/m_star3", kBattle)));
  EXPECT_FALSE(Texts()->CanShow());

  BackToMain();
  app->StepSeconds(0.5);
  const Bitmap after = stillScreen("7_back");
  EXPECT_TRUE(std::ranges::equal(after.Data(), before.Data()));
  EXPECT_THAT(app->TakeErrors(), testing::IsEmpty());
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
