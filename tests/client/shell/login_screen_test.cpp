#include "client/services/localisation/loc.h"
#include "client/services/localisation/localizer.h"
#include "client/shell/game_main.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/login/ui_login.h"
#include "client/shell/login/ui_login_loading_group.h"
#include "client/shell/login/ui_login_login_group.h"
#include "client/shell/login/ui_login_update_group.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using Type = LoadingType;
using namespace Testing;

// The shipped start scene and sample game, in editor mode, with the procedures left out: the test drives the stages.
class LoginScreenTest : public testing::Test {
 protected:
  LoginScreenTest() {
    app.StepUntilIdle();
    GameMain::InitBuiltinComponents();
    Engine::Loc::Instance()->SetLocalizer(std::make_shared<Engine::Localizer>());
    Engine::Loc::Instance()->SetLanguage(Framework::Language::English);
    app.StepUntilIdle();
  }

  Handle<UILogin> Open(bool needUpdateResources = false) {
    LoadingManager::ShowLoadingScene(needUpdateResources, [this] { ++opened; });
    app.StepUntilIdle();
    app.Step(2);
    return UILogin::FindInScene();
  }

  static bool Shown(const Handle<Engine::UIFormBase>& group) { return group && group->Visible(); }

  TestApp app{{.app = Path(ZUVI_SOURCE_DIR) / "content", .settings = {{"mode", "editor"}}}};
  LoadingManager& loading = *LoadingManager::Instance();
  int opened = 0;
};

TEST_F(LoginScreenTest, TheScreenFollowsTheStagesFromTheDownloadToTheLoginPrompt) {
  const auto screen = Open(true);
  ASSERT_TRUE(screen);
  EXPECT_EQ(opened, 1);
  loading.Init({Type::Script, Type::Audio, Type::Update});
  loading.AddLoading(Type::Update, 4);
  loading.StartLoading(Type::Update);
  app.StepUntilIdle();
  app.Step(2);
  EXPECT_TRUE(Shown(screen->UpdateGroup()));
  SaveScreenshot("login_update");

  loading.StartLoading(Type::Script);
  app.StepUntilIdle();
  app.Step(2);
  EXPECT_FALSE(Shown(screen->UpdateGroup()));
  EXPECT_TRUE(Shown(screen->LoadingGroup()));
  SaveScreenshot("login_loading");

  for (const Type type : {Type::Script, Type::Audio, Type::Update}) loading.RemoveLoading(type);
  app.StepUntilIdle();
  app.Step(2);
  EXPECT_FALSE(Shown(screen->LoadingGroup()));
  EXPECT_TRUE(Shown(screen->LoginGroup()));
  SaveScreenshot("login_prompt");
}

}  // namespace
}  // namespace GamePlay
