/*
 * Loads data tables and shared assets inside a Lua host and checks what is delivered, how often
 * callbacks and events fire, and what is logged. The table tests start the host, empty its diary
 * of startup entries and then load, so the diary read at the end holds just the tables' rows. The
 * preload tests set up the built-in components themselves instead of starting the host. Loading
 * goes on while the app steps, so results are read after stepping.
 */
#include "client/services/images/custom_file_component.h"
#include "client/shell/custom_data_table_component.h"
#include "client/shell/game_events.h"
#include "client/shell/preload_resource_component.h"
#include "runtime/motion/clips/clip.h"
#include "runtime/os/app_settings.h"
#include "runtime/render/material.h"
#include "tests/client/lua_host.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using Testing::LuaHost;

// One source of table data and its expected outcome. Both delivered and logged are regular
// expressions that must match the whole text, so an empty one demands that nothing was delivered
// or logged.
struct SpecCase {
  std::string name;
  std::string mode;
  Testing::Assets assets;
  std::string delivered;
  int announcements;
  std::string logged;
};

// Also supplies the test name through PrintToStringParamName, so each name must be unique and made
// of characters googletest allows there.
void PrintTo(const SpecCase& each, std::ostream* stream) { *stream << each.name; }

class GameSpecTest : public testing::TestWithParam<SpecCase> {};

TEST_P(GameSpecTest, AlwaysCallsBackAndAnnouncesOnlyWholeData) {
  LuaHost host(GetParam().mode, GetParam().assets);
  ASSERT_TRUE(host.Start());
  host.TakeDiary();
  int callbacks = 0;
  int announcements = 0;
  GameMain::Event->Subscribe(static_cast<int>(EventId::OnLoadDataTableComplete),
                             [&](const Value&, const std::shared_ptr<Framework::EventArgs>&) { ++announcements; });
  GameObject::Make("Tables")->AddComponent<CustomDataTableComponent>()->Initialize([&] { ++callbacks; });
  host.app.StepUntilIdle();

  // The callback comes once in every case, failed loads included; only the announcement tells
  // whether the data is whole.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(announcements, GetParam().announcements);
  EXPECT_THAT(host.TakeDiary(), testing::MatchesRegex(GetParam().delivered));
  EXPECT_THAT(Join(host.app.TakeErrors(), "\n"), testing::MatchesRegex(GetParam().logged));
}

// In Blob and DamagedBlob the hex escape ends at the letter h; text starting with a to f would be
// swallowed by it. In Tables, the list skips its comment and blank line, sub/A.txt is found as
// DataTables/A.txt, and B gains its extension. A lone carriage return also ends a row, so A yields
// 1 and 2. The two tables may arrive in either order, hence the alternation, yet they are
// announced once together.
const SpecCase kSpecCases[] = {
    {"Blob", "package", {{"DataTables/Pb/GameSpec.bytes", "\x0A\x04hero"}}, "hero ", 1, ""},
    {"DamagedBlob", "package", {{"DataTables/Pb/GameSpec.bytes", "\x0A\x09he"}}, "", 0, ".*decode.*"},
    {"NoBlob", "package", {}, "", 0, "Load pb datatable failed: asset not found .*"},
    {"Tables",
     "editor",
     {{"DataTables/FileList.txt", "# list\r\nsub/A.txt\r\n\nB"},
      {"DataTables/A.txt", "#id\r\n1\r2\n"},
      {"DataTables/B.txt", "3"}},
     "A:1 A:2 B:3 |B:3 A:1 A:2 ",
     1,
     ""},
    {"NoList", "editor", {}, "", 0, "Failed loading data table file list with error .*"},
};

INSTANTIATE_TEST_SUITE_P(Sources, GameSpecTest, testing::ValuesIn(kSpecCases), testing::PrintToStringParamName());

TEST(GameSpecTest, OutsideTheEditorATableIsAFileBesideTheAssets) {
  LuaHost host("editor", {{"DataTables/FileList.txt", "# none"}, {"DataTables/C.txt", "#id\n1\n2"}});
  GameObject::Make("Files")->AddComponent<Engine::CustomFileComponent>();
  ASSERT_TRUE(host.Start());
  const auto tables = GameObject::Make("Tables")->AddComponent<CustomDataTableComponent>();
  tables->Initialize({});
  host.app.StepUntilIdle();
  host.TakeDiary();
  int announcements = 0;
  // Subscribed after the initial load has settled, so that only the load of C is counted.
  GameMain::Event->Subscribe(static_cast<int>(EventId::OnLoadDataTableComplete),
                             [&](const Value&, const std::shared_ptr<Framework::EventArgs>&) { ++announcements; });

  // The mode matters just while LoadDataTable runs: it queues one file task, which finishes in
  // later steps although the mode is back to editor by then.
  AppSettings::Override("mode", "package");
  tables->LoadDataTable("C");
  AppSettings::Override("mode", "editor");
  EXPECT_EQ(GameMain::File->TaskCount(), 1);
  host.app.StepUntil([&] { return announcements > 0; });
  EXPECT_EQ(host.TakeDiary(), "C:1 C:2 ");
  EXPECT_EQ(announcements, 1);
}

TEST(PreloadResourceTest, SharedAssetsArriveIndependentlyAndAFormDoesNotLoseTheClip) {
  // NAME is replaced for each prefab below, so the red dot prefab plays the same clip that
  // GetRedDotClip returns, and the tips prefab plays another.
  const std::string player =
      R"({"components": [{"type": "ClipPlayer", "m_Clips": [{"asset": "Assets/Main/NAME.clip"}]}]})";
  LuaHost host("editor", {{"Materials/misc/UIGray.mat", R"({"shader": "UI/Default"})"},
                          {"common_red_dot.clip", "{}"},
                          {"open.clip", "{}"},
                          {"Prefab/UI/Common/common_red_dot.prefab", ReplaceAll(player, "NAME", "common_red_dot")},
                          {"Prefab/UI/Common/ui_tips.prefab", ReplaceAll(player, "NAME", "open")}});
  GameMain::InitBuiltinComponents();
  const auto preload = GameObject::Make("Preload")->AddComponent<PreloadResourceComponent>();
  preload->Init();
  // Init returns before anything has loaded, so the material is not there until the app has
  // stepped.
  EXPECT_FALSE(preload->GetMaterial("misc/UIGray"));
  host.app.StepUntilIdle();
  // UIMask is not among the assets; its failure must not hold back UIGray.
  EXPECT_TRUE(preload->GetMaterial("misc/UIGray") && !preload->GetMaterial("misc/UIMask"));
  EXPECT_EQ(preload->GetRedDotClip()->Name(), "common_red_dot");
}

TEST(PreloadResourceTest, ABatchReportsOnceAndItsCallbackMayStartTheNext) {
  LuaHost host("editor");
  GameMain::InitBuiltinComponents();
  host.app.Lua().Globals().Set("preload", GameObject::Make("Preload")->AddComponent<PreloadResourceComponent>());
  // Each note appends the loaded and failed counts as digits. Starting with nothing added reports
  // 00 at once. The next batch names routeMap twice but counts it once, giving 2 loaded and 1
  // failed, so 21. Its callback then adds Entry again and starts a third batch, which reports 10.
  host.app.Lua().DoString(R"(
    log = ""
    local function note(loaded, failed) log = log .. loaded .. failed .. " " end
    preload:StartLoad(note)
    for _, name in ipairs { "Configs/routeMap.json", "Configs/routeMap.json", "Lua/Entry.lua.txt", "absent" } do
      preload:AddAsset("Assets/Main/" .. name)
    end
    preload:StartLoad(function(...)
      note(...)
      preload:AddAsset("Assets/Main/Lua/Entry.lua.txt")
      preload:StartLoad(note)
    end))");
  host.app.StepUntilIdle();
  EXPECT_EQ(host.app.Lua().Globals().Get<std::string>("log"), "00 21 10 ");
  EXPECT_TRUE(host.app.Logged("Preload failed: Assets/Main/absent, status=NotExist"));
}

}  // namespace
}  // namespace GamePlay
