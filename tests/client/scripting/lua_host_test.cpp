/*
 * Runs the client's Lua side inside a test host and checks what passes between scripts and C++.
 * The scripts write words to a diary, and taking it returns and clears the text, so its order
 * shows which hooks ran and when. Start reports whether the scripts came up, and the other calls
 * on the host's Lua component need it to have succeeded. Later tests close the environment,
 * exhaust its memory, and follow behaviours and entities through their lives. The last ones check
 * bindings that need no started host.
 */
#include "tests/client/lua_host.h"

#include "client/scripting/lua_behaviour.h"
#include "client/scripting/lua_enum_selector.h"
#include "client/scripting/lua_object_binder.h"
#include "client/services/localisation/loc.h"
#include "framework/entities/entity_component.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/shape.h"
#include "runtime/scene/template.h"
#include "tests/client/shell/start_up_road_fixture.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::LuaHost;

// The parameter is the mode in which the host loads its scripts, so each test here runs once per
// mode.
class LuaHostModeTest : public testing::TestWithParam<std::string> {};

TEST_P(LuaHostModeTest, RunsTheEntryScriptAndHandsItTheSchemas) {
  LuaHost host(GetParam());
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(host.TakeDiary(), "inject init proto map ");
  // The name survives a round trip, and the length operator binds tighter than the concatenation.
  // The Ping message takes 2 bytes, one for the field's tag and one for the value 1, hence "a2".
  EXPECT_EQ(host.Evaluate("pb.decode('Row', pb.encode('Row', {name = 'a'})).name .. #pb.encode('Ping', {n = 1})"),
            Value("a2"));
  host.app.Step(2, 0.25);
  EXPECT_EQ(host.Evaluate("elapsed"), Value(0.25));
  EXPECT_THAT(host.app.TakeErrors(), IsEmpty());
}

// In either mode a module's chunk is named after its file, from the application's folder.
TEST_P(LuaHostModeTest, AModulesErrorsNameItsFile) {
  LuaHost host(GetParam(), {{"Lua/Util/Faulty.lua.txt", "local nothing\nreturn nothing.field"}});
  ASSERT_TRUE(host.Start());
  // pcall returns false and then the message; select(2, ...) keeps the message.
  EXPECT_EQ(host.Evaluate("select(2, pcall(require, 'Util.Faulty'))"),
            Value("Assets/Main/Lua/Util/Faulty.lua.txt:2: attempt to index a nil value (local 'nothing')"));
}

INSTANTIATE_TEST_SUITE_P(Modes, LuaHostModeTest, testing::Values("editor", "package"));

// Holds the path of a file to replace, its new text, and a fragment of the error this must cause.
class LuaHostFailureTest : public testing::TestWithParam<std::tuple<std::string, std::string, std::string>> {};

TEST_P(LuaHostFailureTest, IsLoggedAndReported) {
  const auto [path, text, message] = GetParam();
  LuaHost host("package", {{path, text}});
  EXPECT_FALSE(host.Start());
  EXPECT_THAT(host.app.TakeErrors(), Contains(HasSubstr(message)));
}

INSTANTIATE_TEST_SUITE_P(Inputs, LuaHostFailureTest,
                         testing::Values(std::tuple("Protos/SpecProtos.proto.txt", "", "Invalid proto file"),
                                         std::tuple("Lua/Util/Diary.lua.txt", "", "Lua Load Failed =>Util.Diary"),
                                         std::tuple("Configs/routeMap.json", "{", "Expected")));

using LuaHostRoadTest = Testing::StartUpRoadTest;

TEST_F(LuaHostRoadTest, ScriptsThatCannotStartStopThePreloadAndOfferARestart) {
  assets.erase("Configs/routeMap.json");
  Publish();
  Launch("editor");
  StepUntilProcedure("Preload");
  app->StepUntil([&] { return !NetworkErrorText().empty(); });
  // Steps on after the text appears, to show that the procedure stays put and the message is not
  // logged again each frame.
  app->Step(10);
  EXPECT_EQ(Procedure(), "Preload");
  EXPECT_EQ(NetworkErrorText(), Engine::Loc::GetString("connectionerror4"));
  EXPECT_EQ(CountLogged("Preload stopped: the scripts could not be loaded."), 1);
  EXPECT_THAT(app->TakeErrors(), Contains("Invalid proto file"));

  // Above the login screen that the preload showed, the panel's button starts over.
  PressRetry();
  app->StepUntil([&] { return CountLogged("Shutting the framework down (Restart)...") == 1; });
}

TEST(LuaHostTest, LooksGlobalsUpWhenNeededAndPassesNewsOn) {
  LuaHost host("editor");
  ASSERT_TRUE(host.Start());
  // Ready is 7 and the unknown Late counts as 0, so the sum checks both lookups.
  EXPECT_EQ(host.lua->GetEventId("Ready") + host.lua->GetEventId("Late"), 7);
  EXPECT_TRUE(host.app.Logged("EventId 'Late' not found in Lua table. "));
  EXPECT_FALSE(host.lua->GetMessageHandler());
  host.lua->GetLuaEnv()->DoString("EventId.Late = 8 NetworkManager = { handle = print } diary.text = ''");
  // Still 0 although the script has since defined it as 8: a failed event lookup is remembered.
  // The message handler, by contrast, was missing earlier and is found now.
  EXPECT_EQ(host.lua->GetEventId("Late"), 0);
  EXPECT_TRUE(host.lua->GetMessageHandler());

  host.lua->OnPushRegisterToken("token");
  host.lua->OnPushLogout();
  Loc::OnLanguageChanged().Raise();
  // The logout adds no word, so the entry after the token comes from the language change.
  EXPECT_EQ(host.TakeDiary(), "token Japanese ");
}

TEST(LuaHostTest, TheEnvironmentClosesWithItsComponentOnceTheScriptsTeardownHasRun) {
  LuaHost host("editor", {{"Lua/Parting.lua.txt", R"(
    Parting = { Awake = function() end, OnEnable = function() end, OnDisable = function() end,
                OnDestroy = function() Host.GamePlay.LuaLog.Info("parting " .. diary.text) end }
    function Parting:New() return setmetatable({}, { __index = self }) end)"}});
  ASSERT_TRUE(host.Start());
  // Counted while this host's environment is open, so closing it must give one less.
  const int openBefore = Runtime::Lua::Environment::OpenCount();
  const auto old = host.Evaluate("function() return 1 end").AsFunction();
  const auto later = host.Evaluate("function() diary.note 'late' end").AsFunction();
  Action hook;
  // The frame puts the function on the Lua stack, where -1 is the top, and the marshaller wraps it
  // in an Action. The frame ends with this statement, but the Action lives on past the
  // environment.
  if (const Runtime::Lua::Frame frame{later}) hook = Runtime::Lua::Marshal<Action>::Read(frame.State(), -1);
  // Destroyed together, and after the component: its hook still finds the scripts.
  const auto behaviour = host.app.Spawn(
      R"({"components": [{"type": "LuaBehaviour", "m_TextAsset": {"asset": "Assets/Main/Lua/Parting.lua.txt"}}]})");
  const std::vector<Handle<Object>> together = {host.lua->GetGameObject(), behaviour};
  DestroyTogether(together);

  EXPECT_TRUE(host.app.Logged("disposed"));
  // The script's OnDestroy could read the diary, so the environment was still open when it ran.
  EXPECT_TRUE(host.app.Logged("parting inject init proto map "));
  EXPECT_EQ(Runtime::Lua::Environment::OpenCount(), openBefore - 1);
  // Script functions held by C++ turn false when their environment closes. Calling one is
  // harmless: it returns the default, 0 here, or does nothing.
  EXPECT_FALSE(old);
  EXPECT_EQ(old.Call<int>(), 0);
  EXPECT_FALSE(hook);
  hook();

  // The same component host can start again, with a fresh environment and an empty diary before
  // its entries.
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(Runtime::Lua::Environment::OpenCount(), openBefore);
  EXPECT_EQ(host.TakeDiary(), "inject init proto map ");
  host.app.Quit();
  EXPECT_EQ(Runtime::Lua::Environment::OpenCount(), openBefore - 1);
  EXPECT_THAT(host.app.TakeErrors(), IsEmpty());
}

TEST(LuaHostTest, AScriptPastTheMemoryLimitFailsLikeAnyScriptAndTheClientRunsOn) {
  // Set before the host exists, so that the limit is in place when the environment opens.
  AppSettings::Override("lua.memoryLimit", "64MiB");
  LuaHost host("editor");
  ASSERT_TRUE(host.Start());
  // The first frame hoards strings of just over 4 KiB, so 64 MiB is used up within about 16,000
  // entries. The second frame quits, which it can do only if updates go on after the failure.
  host.lua->GetLuaEnv()->DoString(R"(
    local frames = 0
    function LuaManager:Update()
      frames = frames + 1
      if frames == 1 then
        local all = {}
        while true do all[#all + 1] = ("x"):rep(4096) .. #all end
      end
      Host.GamePlay.GameMain.Quit()
    end)");
  host.app.Step(2);
  EXPECT_THAT(host.app.TakeErrors(), ElementsAre(HasSubstr("not enough memory")));
  EXPECT_EQ(Application::ExitStatus(), 0);
}

TEST(LuaHostTest, BehavioursShareTheirClassAndForwardTheirHooks) {
  LuaHost host("editor");
  ASSERT_TRUE(host.Start());
  host.TakeDiary();
  const auto first = host.app.Spawn(R"({"components": [{"type": "LuaBehaviour", "m_Update": true, "m_Interval": 0.5,
                                                        "m_TextAsset": {"asset": "Assets/Main/Lua/Blinker.lua.txt"}}]})");
  // Six steps of 0.2 make 1.2 seconds, which holds the 0.5 interval twice, hence two updates.
  host.app.Step(6, 0.2);
  first->GetComponent<GamePlay::LuaBehaviour>()->SetData({"a", "b"});
  DestroyImmediate(Instantiate(first));
  // "run" appears once for two behaviours, since the copy shares the class that the first one
  // loaded. The copy then wakes and goes without an update.
  EXPECT_EQ(host.TakeDiary(), "run awake on update update b awake on off gone ");

  host.app.Spawn(R"({"name": "bare", "components": [{"type": "LuaBehaviour"}]})");
  EXPECT_THAT(host.app.TakeErrors(), ElementsAre("textAsset is null:bare(Clone)"));
}

TEST(LuaHostTest, EntitiesForwardTheirLifeToTheirScript) {
  LuaHost host("editor", {{"hero.prefab", R"({"components": [{"type": "LuaObjectBinder"}]})"}});
  host.app.Spawn(R"({"components": [{"type": "ObjectPoolComponent"},
                                    {"type": "EntityComponent", "m_EntityGroups": [{"Name": "Default"}]}]})");
  ASSERT_TRUE(host.Start());
  host.TakeDiary();
  // Steps until idle before reading the diary, because showing an entity finishes in later frames.
  const auto run = [&](std::string_view chunk) {
    host.lua->GetLuaEnv()->DoString(chunk);
    host.app.StepUntilIdle();
    return host.TakeDiary();
  };
  EXPECT_EQ(run(R"(
    EntityManager = { GetEntityLogic = function(_, name, logic)
      entity = logic
      return setmetatable({ OnUpdate = function() end, InternalSetVisible = function() end },
                          { __index = function(_, hook) return diary.noting(name .. hook) end })
    end }
    Show, Entities, hero = Host.GamePlay.EntityExt.ShowEntity, Host.GamePlay.GameMain.Entity, "Assets/Main/hero.prefab"
    Show("a", hero, {}, "Default", 5))"),
            "aBind aSetLuaParams aOnInit aSetLuaParams aOnShow ");
  // Moving (1, 2, 3) by (0, 1, 0) gives a y of 3.0, and y is the second value returned.
  EXPECT_EQ(run("entity:SetPosition(1, 2, 3) entity:MovePosition(0, 1, 0) diary.note(select(2, entity:GetPosition())) "
                "Entities:HideEntity(5)"),
            "3.0 aOnHide aOnRecycle ");
  // The object recycled from "a" is used again, so there is no Bind or OnInit. A ValueMap arrives
  // through SetParams, where a Lua table went through SetLuaParams.
  EXPECT_EQ(run("Show('b', hero, Host.Runtime.ValueMap{ stage = 1 })"), "bSetParams bOnShow ");
  // `entity` is still b's logic when Destroy runs, as "c" has yet to load. With b destroyed and
  // not recycled, "c" gets a new object and is bound and initialised afresh.
  EXPECT_EQ(run("Show('c', hero) Host.Runtime.Object.Destroy(entity.GameObject)"), "bOnDestroy cBind cOnInit cOnShow ");
  EXPECT_THAT(host.app.TakeErrors(), IsEmpty());
}

// The doubled name is reported, yet the first entry stays usable: its object is the arm, whose
// parent is the hero.
TEST(LuaBindingsTest, ABinderListsItsObjectsAndReportsADoubledName) {
  Testing::TestApp app;
  const auto entity =
      app.Spawn(R"({"name": "hero", "children": [{"name": "arm"}], "components": [{"type": "LuaObjectBinder",
      "Objects": [{"Name": "limb", "Object": {"ref": "arm"}}, {"Name": "limb"}]}]})");
  EXPECT_THAT(app.TakeErrors(), ElementsAre("LuaObjectBinder failed to init object map hero(Clone) widgetlimb"));
  app.Lua().Globals().Set("binder", entity->GetComponent<LuaObjectBinder>());
  EXPECT_THAT(app.Lua().DoString("return binder.Objects[0].Object.Transform.Parent.Name"), ElementsAre(Value("hero")));
}

TEST(LuaBindingsTest, TheIdsOfASelectorListAreRebuiltOnlyAfterAChange) {
  auto list = FromJson<LuaEnumSelectorList>(JsonNode::Parse(R"({"m_Types": [{"Id": 3, "Name": "Mail"}]})", "list"));
  const auto ids = list.ToIntList();
  // Compares the returned handles, so an unchanged list must give back the very same ids. Adding
  // an entry makes the next call build new ones.
  EXPECT_EQ(list.ToIntList(), ids);
  list.Add({3, "Again"});
  EXPECT_THAT(*list.ToIntList(), ElementsAre(3, 3));
  // Two entries now have the id 3, and the lookup returns the earlier one.
  EXPECT_EQ(list.GetById(3)->Name, "Mail");
}

}  // namespace
}  // namespace Engine
