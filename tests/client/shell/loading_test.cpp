/*
 * Checks the loading manager's stages, counts and notifications, from scripts and from C++, and
 * the labels for byte counts. The fixture's script listeners append what they hear to a Lua
 * string, which the tests read and empty to see what was announced since the last look. The
 * manager is a single shared instance, so each test that uses it sets its own stages with Init
 * before it starts them.
 */
#include "client/shell/game_main.h"
#include "client/shell/loading/loading_manager.h"
#include "client/shell/login/ui_login_loading_group.h"
#include "framework/localization/localization_component.h"
#include "framework/resources/resource_component.h"
#include "tests/framework/framework_test.h"

namespace GamePlay {
namespace {

using namespace Runtime;

class LoadingStagesTest : public Testing::FrameworkTest {
 protected:
  LoadingStagesTest() {
    // Added before InitBuiltinComponents, so that GameMain can find it. A test that adds another
    // component later calls InitBuiltinComponents again.
    Add<Framework::LocalizationComponent>();
    GameMain::InitBuiltinComponents();
    app.Lua().DoString(R"(
      Game = Host.GamePlay
      Loading, Type = Game.LoadingManager.Instance, Game.LoadingType
      log = ""
      function note(text) log = log .. text .. " " end
      Game.LoadingManager.OnLoadingStageChanged:Add(function(stage) note(stage.Description) end)
      Game.LoadingManager.OnLoadingCompleted:Add(function() note "completed" end))");
  }

  // Reading empties the log, so each expectation covers only what came after the one before.
  std::string Log() { return app.Lua().DoString("local text = log log = '' return text")[0].ToString(); }
  // The result must be the boolean true itself: a condition that yields a number or a string
  // fails, though Lua would take it as true.
  void Expect(std::string_view condition) {
    EXPECT_EQ(app.Lua().DoString(fmt::format("return {}", condition))[0], Value(true)) << condition;
  }
};

TEST_F(LoadingStagesTest, StartedStagesComeFirstAndTheLastRemovalCompletes) {
  app.Lua().DoString(R"(
    Loading:Init { Type.Script, Type.Audio, Type.Update }
    assert(Loading:GetCurrent() == nil and Loading:GetCurrentProgress() == 1 and Loading:GetCurrentDescription() == "")
    Loading:AddLoading(Type.Script, 2)
    Loading:AddLoading(Type.Script, 1)
    Loading:StartLoading(Type.Update)
    Loading:StartLoading(Type.Script)
    Loading:CompleteTask(Type.Script)
    Loading:StartLoading(Type.Login))");
  // The two AddLoading calls add up to three tasks. Update has none, so its text carries no count,
  // and finishing a task of Script announces nothing.
  EXPECT_EQ(Log(), "Fetching Fresh Content... Warming Up The Magic... (0/3) ");
  EXPECT_TRUE(app.Logged("Cannot start loading for Login - stage not found"));
  Expect(
      "Loading:GetCurrent().LoadingType == Type.Script and Loading:GetCurrentDescription() == "
      "'Warming Up The Magic... (1/3)' and Loading:GetRemainingTaskCount() == 2");
  // A stage without tasks counts as complete, which makes Audio and Update the two. The overall
  // progress is the mean of the stages: (1/3 + 1 + 1) / 3, about 0.78.
  Expect("Loading:GetTotalStagesCount() == 3 and Loading:GetCompletedStagesCount() == 2");
  Expect("math.abs(Loading:GetOverallProgress() - (1 / 3 + 1 + 1) / 3) < 1e-6");

  app.Lua().DoString(R"(
    Loading:RemoveLoading(Type.Script)
    assert(Loading:GetCurrent().LoadingType == Type.Update, "the stage before becomes current again")
    Loading:RemoveLoading(Type.Update)
    assert(Loading:GetCurrent() == nil, "a stage that never started is not current")
    Loading:RemoveLoading(Type.Login)
    Loading:RemoveLoading(Type.Audio)
    Loading:RemoveLoading(Type.Audio)
    Loading:Init { Type.Audio }
    Loading:Clear()
    Loading.UpdateTotalCompressedLength = 1 << 40
    assert(Loading.UpdateTotalCompressedLength == 1 << 40)
    -- The screens are the class's.
    Game.LoadingManager.HideLoading()
    assert(not Game.LoadingManager.IsLoginAssetPreloaded()))");
  // One announcement for all of the above: falling back to Update tells the listeners nothing, and
  // neither do the second removal of Audio, the removal of the unknown Login stage, or Clear.
  EXPECT_EQ(Log(), "completed ");
  EXPECT_TRUE(app.Logged("Removed loading stage: Script"));
  EXPECT_TRUE(app.Logged("Initialized LoadingManager with 1 stages"));
}

TEST_F(LoadingStagesTest, CountsAreUnclampedButForUpdateProgress) {
  // UpdateProgress caps at the total but has no floor: 9 of 4 becomes 4, and -3 of 4 gives -0.75.
  // CompleteTask has no cap, so 4 + 2 of 4 gives 1.5. In the wrapping part, 0x7fffffff - (-2) is
  // one of the values beyond 32 signed bits and comes out as -0x7fffffff.
  app.Lua().DoString(R"lua(
    Loading:Init { Type.Resource, Type.PlayerData, Type.None }
    Loading:AddLoading(Type.Resource, 4)
    Loading:UpdateProgress(Type.Resource, 9)
    local stages = Loading:GetAllStages()
    assert(stages[0].CompletedCount == 4 and stages[1].Progress == 1 and stages[1].Description == "Fetching Player Data...")
    Loading:CompleteTask(Type.Resource, 2)
    assert(stages[0].Progress == 1.5)
    Loading:UpdateProgress(Type.Resource, -3)
    assert(stages[0].Progress == -0.75 and stages[0].Description == "Gathering Treasures... (-3/4)")
    assert(stages[2].Description == "..." and Game.LoadingStage.LocKeyLogin == "loading_stage_login")
    Loading:UpdateProgress(Type.Login, 1)
    Loading:CompleteTask(Type.Login)
    -- Counts beyond the 32 bits wrap around.
    Loading:StartLoading(Type.PlayerData)
    Loading:AddLoading(Type.PlayerData, 0x7fffffff)
    Loading:CompleteTask(Type.PlayerData, -2)
    assert(Loading:GetRemainingTaskCount() == -0x7fffffff, Loading:GetRemainingTaskCount())
    Loading:AddLoading(Type.PlayerData, 1)
    Loading:CompleteTask(Type.PlayerData, -0x7fffffff)
    assert(Loading:GetCurrentTaskCount() == -0x80000000 and Loading:GetCurrentCompletedCount() == 0x7fffffff))lua");
}

TEST_F(LoadingStagesTest, TheDictionaryNamesTheStages) {
  // The dictionary supplies only the stage's name; the dots and the count are appended to it.
  GameMain::Localization->AddRawString("loading_stage_audio", "音合わせ");
  app.Lua().DoString("Loading:Init { Type.Audio } Loading:AddLoading(Type.Audio, 2) Loading:StartLoading(Type.Audio)");
  EXPECT_EQ(Log(), "音合わせ... (0/2) ");
}

TEST_F(LoadingStagesTest, TheResourceStageFollowsTheWaitingLoads) {
  // With nothing to load, all the stage's tasks are done; with more waiting than it counted, fewer than none.
  Add<Framework::ResourceComponent>();
  // Called again, since the fixture's call came before the resource component existed.
  GameMain::InitBuiltinComponents();
  auto& loading = *LoadingManager::Instance();
  loading.Init({LoadingType::Resource, LoadingType::Audio});
  loading.AddLoading(LoadingType::Resource, 3);
  loading.Update();
  EXPECT_EQ(loading.GetAllStages()[0]->CompletedCount, 0) << "not current yet";
  loading.StartLoading(LoadingType::Resource);
  loading.Update();
  // Three tasks counted and no load waiting: 3 - 0 = 3 done.
  EXPECT_EQ(loading.GetCurrentCompletedCount(), 3);
  loading.StartLoading(LoadingType::Audio);
  loading.UpdateProgress(LoadingType::Resource, 1);
  loading.Update();
  // Audio was started last and moved to the front, so index 1 is now Resource. It keeps the 1 set
  // by hand, because Update recounts it only while it is current; otherwise it would be 3 again.
  EXPECT_EQ(loading.GetAllStages()[1]->CompletedCount, 1);
}

}  // namespace
}  // namespace GamePlay

namespace GamePlay {
namespace {

TEST_F(LoadingStagesTest, ARestartDropsTheScriptsListenersAndKeepsTheHosts) {
  int heard = 0;
  const auto counted = std::make_shared<int>(0);
  LoadingManager::OnLoadingCompleted().Add({counted, [&heard] { ++heard; }});
  LoadingManager::OnRestart();
  app.Lua().DoString("Loading:Init { Type.Audio } Loading:StartLoading(Type.Audio) Loading:RemoveLoading(Type.Audio)");
  // The fixture's script listeners are gone, while the one added from C++ hears the completion.
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(heard, 1);
}

TEST_F(LoadingStagesTest, ScriptsMayReplaceTheWholeListOfListeners) {
  int heard = 0;
  const auto owner = std::make_shared<int>(0);
  LoadingManager::OnLoadingCompleted().Add({owner, [&heard] { ++heard; }});
  // The two listeners are the fixture's and the one added just above. Assigning a function puts it
  // in place of both, the host's included, and assigning nil empties the list.
  app.Lua().DoString(R"(
    local Manager = Game.LoadingManager
    assert(#Manager.OnLoadingCompleted == 2 and Manager.OnLoadingStageChanged.Count == 1)
    Manager.OnLoadingCompleted = function() note "replaced" end
    Manager.OnLoadingStageChanged = nil
    assert(#Manager.OnLoadingCompleted == 1 and #Manager.OnLoadingStageChanged == 0)
    Loading:Init { Type.Audio } Loading:StartLoading(Type.Audio) Loading:RemoveLoading(Type.Audio))");
  EXPECT_EQ(Log(), "replaced ");
  EXPECT_EQ(heard, 0);
}

// The unit is chosen before rounding: 1048575 bytes are still below a mebibyte, and 1023.999 then
// rounds to "1024.00 KB". Below 1024 the number is printed whole, without decimals.
TEST(LoadingGroupTest, ByteCountsGrowByKibibytes) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0 Bytes"},
      {512, "512 Bytes"},
      {1023, "1023 Bytes"},
      {1536, "1.50 KB"},
      {(1 << 20) - 1, "1024.00 KB"},
      {int64_t{5} << 30, "5.00 GB"},
      {int64_t{3} << 40, "3.00 TB"},
      {int64_t{1} << 50, "1.00 PB"},
      {int64_t{1} << 62, "4.00 EB"},
  };
  for (const auto& [length, text] : cases) EXPECT_EQ(UILogin_LoadingGroup::GetByteLengthString(length), text);
}

}  // namespace
}  // namespace GamePlay
