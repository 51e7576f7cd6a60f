#include "client/foundation/constants.h"
#include "client/platform/platform_component.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/game_main.h"
#include "client/shell/loading/loading_manager.h"
#include "framework/base/entry.h"
#include "framework/forms/ui_component.h"
#include "framework/forms/ui_group.h"
#include "framework/localization/localization_component.h"
#include "framework/settings/setting_component.h"
#include "runtime/scene/rect_transform.h"
#include "tests/client/shell/start_up_road_fixture.h"

namespace Testing {
namespace {

using namespace Runtime;
using GamePlay::GameMain;
using GamePlay::LoadingType;

std::vector<LoadingType> Stages() {
  std::vector<LoadingType> types;
  for (const auto& stage : GamePlay::LoadingManager::Instance()->GetAllStages()) types.push_back(stage->Type);
  return types;
}

using LaunchTest = StartUpRoadTest;

TEST_F(LaunchTest, OnlyALanguageThatTheGameSupportsIsKept) {
  const std::string key = GamePlay::Constants::SettingKeys::UIPlayerInfoSetting_Language;
  Publish();
  Launch("editor");
  StepUntilProcedure("Preload");
  // The device reports a language that the game lacks.
  EXPECT_EQ(GameMain::Setting->GetInt(key), 14);
  EXPECT_EQ(GameMain::Localization->GetLanguage(), Framework::Language::English);

  for (const auto& [stored, kept] : {std::pair(8, 8), std::pair(3, 14), std::pair(14, 14)}) {
    GameMain::Setting->SetInt(key, stored);
    Restart();
    StepUntilProcedure("Preload");
    EXPECT_EQ(GameMain::Setting->GetInt(key), kept) << stored;
    EXPECT_EQ(static_cast<int>(GameMain::Localization->GetLanguage()), kept) << stored;
  }
}

TEST_F(LaunchTest, TheUpdatableRoadHasOneStageMore) {
  Publish();
  Launch("updatable");
  StepUntilProcedure("CheckVersion");
  using enum LoadingType;
  EXPECT_EQ(Stages(), (std::vector{Script, Audio, Resource, ScriptPlayer, Update}));
}

TEST_F(LaunchTest, APackageRoadHasTheFourStagesOfThePreload) {
  Publish();
  Launch("package");
  StepUntilProcedure("InitResources");
  using enum LoadingType;
  EXPECT_EQ(Stages(), (std::vector{Script, Audio, Resource, ScriptPlayer}));
}

TEST_F(LaunchTest, EveryUIGroupButTheSceneAndTheBuiltInRootKeepClearOfTheNotch) {
  settings["screen.insets.top"] = "88";
  settings["screen.insets.bottom"] = "34";
  Publish();
  Launch("editor");
  StepUntilProcedure("Preload");
  const auto [top, bottom] = GameMain::Platform->GetTopAndBottom();
  ASSERT_GT(top, 0);
  const auto offsets = [](const Handle<Transform>& transform) {
    const auto rect = transform.As<RectTransform>();
    return std::pair(rect->OffsetMax().y, rect->OffsetMin().y);
  };
  const auto ui = Framework::Entry::GetComponent<Framework::UIComponent>();
  for (const auto& group : ui->GetAllUIGroups()) {
    const auto expected = group->Name() == "Scene" ? std::pair(0.0f, 0.0f) : std::pair(-top, bottom);
    EXPECT_EQ(offsets(group->Helper()->GetTransform()), expected) << group->Name();
  }
  EXPECT_EQ(offsets(GameMain::Builtin->BuiltInRoot()), std::pair(-top, bottom));
}

}  // namespace
}  // namespace Testing
