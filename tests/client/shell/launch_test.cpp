/*
 * Starts the application from a published copy of the sample and steps it through its start-up
 * procedures, against a local server whose requests and replies the tests can read, hold or add
 * to. Each test puts its settings and content edits in place, calls Publish, changes what the
 * server says if it needs to, and only then calls Launch. It steps frames until a named procedure
 * or a log line is reached and checks the state there: settings, loading stages, dialogs and
 * received requests.
 */
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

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
#include "tests/support/temp_folder.h"
#include "tools/backend/replies.h"

namespace Testing {
namespace {

using namespace Runtime;
using GamePlay::GameMain;
using GamePlay::LoadingType;
using testing::IsEmpty;

// The same pattern counts the request and holds its reply, so both speak of one request.
constexpr char kVersionCheck[] = "*/app/start/version/latest";

// Keeps the manager's own order, so the comparisons below check the order of the stages as well as
// their number.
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

  // Each pair is the number stored before the restart and the one expected after it. Here 8
  // survives, while 3 is replaced by 14, in the setting as well as in the language in use.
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
  // Update comes last, after the four stages that the package road has too.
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
  // With a top inset of zero the comparisons below would hold even if nothing had moved.
  ASSERT_GT(top, 0);
  const auto offsets = [](const Handle<Transform>& transform) {
    const auto rect = transform.As<RectTransform>();
    return std::pair(rect->OffsetMax().y, rect->OffsetMin().y);
  };
  const auto ui = Framework::Entry::GetComponent<Framework::UIComponent>();
  for (const auto& group : ui->GetAllUIGroups()) {
    // The top edge moves down by a negative offset and the bottom edge up by a positive one. The
    // amounts come from the platform component rather than from the 88 and 34 of the settings, so
    // the test depends on no scale between them.
    const auto expected = group->Name() == "Scene" ? std::pair(0.0f, 0.0f) : std::pair(-top, bottom);
    EXPECT_EQ(offsets(group->Helper()->GetTransform()), expected) << group->Name();
  }
  EXPECT_EQ(offsets(GameMain::Builtin->BuiltInRoot()), std::pair(-top, bottom));
}

TEST_F(LaunchTest, WithoutASplashTheRoadGoesOnAtOnce) {
  const Path scene = folder / "content/Builtin/Scenes/Start.scene";
  const std::string splash = R"("m_Splash": { "ref": "Canvas/Cover" }, )";
  std::string text = ReadFile(scene);
  // The text must match the scene to the letter: replacing at a position that was not found would
  // throw.
  ASSERT_NE(text.find(splash), std::string::npos);
  folder.Write("content/Builtin/Scenes/Start.scene", text.replace(text.find(splash), splash.size(), ""));
  Publish();
  // The editor's road uncovers the screen too, before it goes on.
  Launch("editor");
  StepUntilLogged("Preload sequence completed!");
  EXPECT_FALSE(Logged("PlaySplash"));
  EXPECT_TRUE(Logged("Editor resource mode detected."));
}

using VersionCheckTest = StartUpRoadTest;

TEST_F(VersionCheckTest, WithoutANetworkTheVersionIsAskedForAllTheSameAfterHalfAMinute) {
  settings["reachability"] = "none";
  Publish();
  Launch();
  StepUntilProcedure("CheckVersion");
  // 29 seconds, then 1.5 more, make 30.5: nothing may be asked before the half minute, and the
  // request must follow just after it. The local server still answers, since only the reported
  // reachability is "none", and so the road goes on.
  app->StepSeconds(29);
  EXPECT_THAT(server.Received(kVersionCheck), IsEmpty());
  app->StepSeconds(1.5);
  app->StepUntil([&] { return server.Received(kVersionCheck).size() == 1; });
  StepUntilProcedure("UpdateResources");
}

// Both would stop the road: a failure at the panel, this reply at the forced update's dialog.
TEST_F(VersionCheckTest, TheRepliesOfOtherRequestsAreNotTakenForTheVersion) {
  Publish();
  server.Route("/other", [](const Backend::Request&) {
    return Backend::JsonReply({{"code", 200}, {"data", {{"versionInfo", {{"forceUpdate", true}}}}}});
  });
  // While this reply is held, the road is still waiting for its version when the replies of the
  // other requests come in.
  auto held = server.Hold(kVersionCheck);
  Launch();
  app->StepUntil([&] { return server.Received(kVersionCheck).size() == 1; });
  app->Lua().Globals().Set("other", fmt::format("https://127.0.0.1:{}/other", server.SecurePort()));
  // The first request has the version check's path but a port where no answer is expected, so it
  // stands for a failure. The second succeeds with a body that would force an update if it were
  // taken for the version.
  EXPECT_EQ(app->LuaError(R"(
    local web = Host.GamePlay.GameMain.WebRequest
    web:AddWebRequest("https://127.0.0.1:1/app/start/version/latest")
    web:AddWebRequest(other, "{}", Host.Framework.WebRequestContentType.Json))"),
            "no error");
  app->StepUntil([&] { return server.Received("/other").size() == 1; });
  app->StepSeconds(1);
  EXPECT_EQ(NetworkErrorText(), "");
  EXPECT_EQ(DialogText(), "");
  EXPECT_FALSE(Logged("Force updating triggered."));

  // Only now does the true reply arrive, and the road going on shows that it was still being
  // waited for.
  held.Release();
  StepUntilProcedure("UpdateResources");
}

// The server's store link, and whether it reaches the opener: only a web address does.
class StoreLinkTest : public StartUpRoadTest, public testing::WithParamInterface<std::pair<std::string, bool>> {};

TEST_P(StoreLinkTest, TheStoreButtonOfAForcedUpdateOpensTheAndroidStoresWebAddressOnly) {
  const auto [link, opened] = GetParam();
  const TempFolder opener;
  // The script writes its argument to a temporary name and then renames it, so once open.got
  // exists it is complete. No newline is added, and the content can be compared with the link as
  // it is.
  opener.Write("open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.got\"");
  std::filesystem::permissions(opener / "open", std::filesystem::perms::owner_all);
  settings["urlOpener"] = (opener / "open").string();
  Publish();
  EditVersion([&](Json& version) {
    version["forceUpdate"] = true;
    version["androidStoreUrl"] = link;
    // A different link for the other platform, so that a mix-up would show in what the opener
    // received.
    version["iosStoreUrl"] = "https://store.test/ios";
  });
  Launch();
  app->StepUntil([&] { return !DialogText().empty(); });
  PressDialog(3);
  EXPECT_EQ(DialogText(), "");
  EXPECT_EQ(Logged("Only web addresses are opened"), !opened);
  // The opener is a process of its own.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Waits by the real clock, as the game's clock has no hold on another process. A refused link
  // skips the wait and is expected to leave no file.
  while (opened && !std::filesystem::exists(opener / "open.got") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  EXPECT_EQ(ReadFileIfPresent(opener / "open.got"), opened ? std::optional(link) : std::nullopt);
  app->StepSeconds(1);
  // Pressing the button does not let the road past the forced update.
  EXPECT_EQ(Procedure(), "CheckVersion");
}

INSTANTIATE_TEST_SUITE_P(Links, StoreLinkTest,
                         testing::Values(std::pair("https://store.test/android", true),
                                         std::pair("file:///etc/passwd", false)));

}  // namespace
}  // namespace Testing
