/*
 * Drives the procedure state machine from the login through the main screen, battle loading and
 * battle, on a handful of in-memory assets and stub Lua scripts. The stubs write what happens to a
 * diary. Running a chunk steps the app until it is idle and returns what the diary gathered since
 * it was last taken, so the tests compare whole strings in which the order counts. The fixture
 * leaves the machine in the login; a test must log in before it enters a battle, because the
 * battle is asked of whichever procedure is current.
 */
#include "client/foundation/constants.h"
#include "client/shell/procedures/procedure_battle.h"
#include "client/shell/procedures/procedure_battle_loading.h"
#include "client/shell/procedures/procedure_login.h"
#include "client/shell/procedures/procedure_main.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "framework/procedures/procedure_component.h"
#include "framework/scenes/scene_component.h"
#include "runtime/reflect/reflect.h"
#include "tests/client/lua_host.h"

namespace Testing {

// Where the road stands before the login.
struct ProcedureBeforeLogin final : Framework::ProcedureBase {};

namespace {

using namespace GamePlay;
using namespace Runtime;
using testing::IsEmpty;
namespace Key = Constants::ProcedureDataKey;

constexpr char kForm[] = R"({"rect": {}, "components": [
  {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Form.lua.txt"}, "m_SoundEffectOpen": ""}]})";

const Assets kGame = {
    {"Lua/UI/Form.lua.txt", R"(
      -- The loading overlay opens once, whenever the loading manager first wants it.
      loading = { ['ui_loading(Clone)'] = true }
      Form = setmetatable({}, { __index = function(_, hook)
        return function(self, ...) if hook == "OnOpen" and not loading[self.logic.Name] then diary.note("open:" .. self.logic.Name) end
                                   return hook == "GetDataChangedMark" and 0 or nil end
      end })
      function Form:New(logic) return setmetatable({ logic = logic.GameObject }, { __index = Form }) end)"},
    {"Prefab/UI/Battle/ui_battle.prefab", kForm},
    {"Prefab/UI/Battle/ui_battle_text.prefab", kForm},
    {"Prefab/UI/Common/ui_loading.prefab", kForm},
    {"Prefab/UI/Home/home.prefab", kForm},
    {"Prefab/Battle/BattleConfig.prefab", R"({"components": [{"type": "LuaObjectBinder"}]})"},
    {"Prefab/Battle/Dummy.prefab", R"({"components": [{"type": "LuaObjectBinder"}]})"},
    {"Scenes/Arena.kiln", R"({"name": "arena"})"},
    {"Scenes/Extra.kiln", R"({"name": "extra"})"},
};

// setupScene has three outcomes that the tests choose by stage number: 7 names the scene Arena, 13
// raises, and other numbers, such as 0, return nothing. SetParams notes the stage the first time
// it is called on an entity and stays silent afterwards, so repeated calls do not change the
// expected diary.
constexpr char kScripts[] = R"(
  Game = Host.GamePlay
  EventId.LoginSucceed = 3001
  function LuaManager:OnEnter(name) diary.note("enter:" .. name) end
  function LuaManager:OnLeave(name) diary.note("leave:" .. name) end
  function LuaManager:OnEnterHome()
    diary.note "home"
    Game.GameMain.UI:OpenUIForm("Assets/Main/Prefab/UI/Home/home.prefab", "Normal")
  end
  BattleManager = { setupScene = function(self, cfgId)
    assert(self == BattleManager)
    if cfgId == 7 then return "Arena" end
    if cfgId == 13 then error("stage 13 is closed") end
  end }
  EntityManager = { GetEntityLogic = function(_, name, logic)
    diary.note("entity:" .. name)
    local heard = false
    local function SetParams(_, params)
      if not heard then heard = true diary.note("stage:" .. tostring(params.stageId) .. ":" .. params.data[1]) end
    end
    return setmetatable({ SetParams = SetParams }, { __index = function() return function() end end })
  end })";

class ProceduresTest : public testing::Test {
 protected:
  // The entrance is a procedure that does nothing, because the Lua hooks can be defined only once
  // the host has started. The login is entered by hand after them, and the closing Settle takes
  // whatever that noted, so the diary of a test begins with "leave:Login".
  ProceduresTest() {
    host.app.Spawn(R"({"components": [{"type": "ObjectPoolComponent"}, {"type": "FsmComponent"},
      {"type": "ProcedureComponent", "m_AvailableProcedureTypeNames": ["Testing.ProcedureBeforeLogin",
         "GamePlay.ProcedureLogin", "GamePlay.ProcedureMain", "GamePlay.ProcedureBattleLoading", "GamePlay.ProcedureBattle"],
       "m_EntranceProcedureTypeName": "Testing.ProcedureBeforeLogin"},
      {"type": "SceneComponent"}, {"type": "EntityComponent", "m_EntityGroups": [{"Name": "Default"}]},
      {"type": "UIComponent", "m_UIFormHelperTypeName": "UIFormHelper", "m_UIGroupHelperTypeName": "UIGroupHelper",
       "m_UIGroups": [{"Name": "Normal", "Depth": 3}, {"Name": "Battle", "Depth": 4}, {"Name": "System", "Depth": 6}]}]})");
    EXPECT_TRUE(host.Start());
    Run(kScripts);
    machine = GameMain::Procedure->Machine();
    machine->ChangeState<ProcedureLogin>();
    Settle();
  }

  std::string Run(std::string_view chunk) {
    host.lua->GetLuaEnv()->DoString(chunk);
    return Settle();
  }
  // Taking the diary also empties it, so a result holds just the notes since the last call. A test
  // that ignores the result, as with a bare LogIn(), still clears it for the next comparison.
  std::string Settle() {
    host.app.StepUntilIdle();
    host.app.Step(2);
    return host.TakeDiary();
  }
  // The short name drops the namespace: GamePlay.ProcedureMain reads as "ProcedureMain".
  std::string Current() const { return std::string(TypeOf(*GameMain::Procedure->CurrentProcedure()).ShortName()); }
  std::string LogIn() { return Run("Game.EventExt.Fire(nil, EventId.LoginSucceed, 0)"); }
  // Doubled braces are fmt's escape for single ones: for 7 the chunk ends in EnterBattle(7, { 'x'
  // }, true). The 'x' comes back as params.data[1], hence "stage:7:x" in the diary.
  std::string EnterBattle(int cfgId) {
    return Run(fmt::format("Game.GameMain.Procedure.CurrentProcedure:EnterBattle({}, {{ 'x' }}, true)", cfgId));
  }

  // Declared before the machine, so it exists when the constructor body runs and is destroyed
  // after the handle.
  LuaHost host{"editor", kGame};
  Handle<Framework::Fsm> machine;
};

TEST_F(ProceduresTest, TheLoginLeadsHomeWhoseFormsComeBackAfterABattle) {
  EXPECT_EQ(LogIn(), "leave:Login home enter:Main open:home(Clone) ");
  EXPECT_EQ(Current(), "ProcedureMain");

  EXPECT_EQ(EnterBattle(7),
            "leave:Main enter:BattleLoading entity:BattleEntity stage:7:x leave:BattleLoading "
            "enter:Battle open:ui_battle(Clone) open:ui_battle_text(Clone) ");
  EXPECT_EQ(Current(), "ProcedureBattle");
  EXPECT_TRUE(GameMain::Scene->SceneIsLoaded("Assets/Main/Scenes/Arena.kiln"));

  // Twice: the second does nothing. The scripts reopen the home forms.
  EXPECT_EQ(Run("Game.GameMain.BackToMain() Game.GameMain.BackToMain()"), "leave:Battle enter:Main ");
  EXPECT_FALSE(GameMain::Scene->SceneIsLoaded("Assets/Main/Scenes/Arena.kiln"));
  // Data on the machine outlives the procedure that set it, so a key left here would still be
  // present when the next battle starts.
  for (const char* key : {Key::WillReopenUIForm, Key::BattleCfgId, Key::BattleParam, Key::BattleScenePath,
                          Key::BattleSceneLoadCallBack}) {
    EXPECT_FALSE(machine->HasData(key)) << key;
  }
  EXPECT_THAT(host.app.TakeErrors(), IsEmpty());
}

TEST_F(ProceduresTest, AStageWhoseSetUpRaisesWaitsAsOneWithoutAScene) {
  LogIn();
  // The diary stops at the loading procedure: no entity is shown and no battle entered.
  EXPECT_EQ(EnterBattle(13), "leave:Main enter:BattleLoading ");
  EXPECT_EQ(Current(), "ProcedureBattleLoading");
  const auto errors = host.app.TakeErrors();
  // Two errors are looked for: the one raised in Lua, whose text may be wrapped in more, and the
  // report that the stage is invalid.
  EXPECT_THAT(errors, testing::Contains(testing::HasSubstr("stage 13 is closed")));
  EXPECT_THAT(errors, testing::Contains("BattleManager setup scene error. stage 13 is invalid."));
}

TEST_F(ProceduresTest, ABattleWaitsForItsOwnSceneAndItsOwnEntity) {
  LogIn();
  EXPECT_EQ(EnterBattle(0), "leave:Main enter:BattleLoading ");
  // Stage 0 returns nothing instead of raising, so the report is the sole error, which ElementsAre
  // checks.
  EXPECT_THAT(host.app.TakeErrors(), testing::ElementsAre("BattleManager setup scene error. stage 0 is invalid."));

  // Another scene and another entity arrive while the battle waits. Neither may end the wait.
  Run(R"(Game.GameMain.Scene:LoadScene("Assets/Main/Scenes/Extra.kiln")
         Game.EntityExt.ShowEntity("Dummy", "Assets/Main/Prefab/Battle/Dummy.prefab"))");
  EXPECT_EQ(Current(), "ProcedureBattleLoading");

  // An unload tells which scene to wait for.
  Run(R"(Game.GameMain.Scene:UnloadScene("Assets/Main/Scenes/Extra.kiln", "Assets/Main/Scenes/Extra.kiln"))");
  // The same load as before now carries the battle on, because the unload in between named this
  // scene as the one awaited.
  EXPECT_EQ(Run(R"(Game.GameMain.Scene:LoadScene("Assets/Main/Scenes/Extra.kiln"))"),
            "entity:BattleEntity stage:0:x leave:BattleLoading enter:Battle open:ui_battle(Clone) "
            "open:ui_battle_text(Clone) ");
}

}  // namespace

// Registers the type under the name by which the component's JSON lists it,
// Testing.ProcedureBeforeLogin.
REFLECT(ProcedureBeforeLogin, type) {}

}  // namespace Testing
