#include "client/scripting/lua_behaviour.h"
#include "client/scripting/lua_component.h"
#include "client/scripting/lua_enum_selector.h"
#include "client/scripting/lua_object_binder.h"
#include "client/services/localisation/loc.h"
#include "framework/resources/resource_component.h"
#include "runtime/reflect/shape.h"
#include "runtime/scene/template.h"
#include "tests/framework/framework_test.h"
#include "tests/support/packed_content.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Assets = std::map<std::string, std::string>;

const Assets kScripts = {
    {"Lua/Entry.lua.txt", R"(
      pb, diary = require "pb", require "Util.Diary"
      ProtoManager = { loadProto = function(text) pb.load(text) diary.note "proto" end,
                       loadMap = function(text) diary.note(require("cjson").decode(text).route) end }
      Hotfix = { Inject = diary.noting "inject", Dispose = function() Host.GamePlay.LuaLog.Info "disposed" end }
      LuaManager = { OnInit = diary.noting "init", Update = function(self, seconds) elapsed = seconds end }
      Loc = { onLanguageChanged = diary.note }
      PushManager = { onRegisterToken = diary.note }
      EventId = { Ready = 7 })"},
    {"Lua/Util/Diary.lua.txt",
     "\xEF\xBB\xBF"
     R"(
      local diary = { text = "" }
      function diary.note(entry) diary.text = diary.text .. entry .. " " end
      function diary.noting(entry) return function() diary.note(entry) end end
      return diary)"},
    {"Lua/Blinker.lua.txt", R"(
      diary.note "run"
      Blinker = { Awake = diary.noting "awake", OnEnable = diary.noting "on", OnDisable = diary.noting "off",
                  OnDestroy = diary.noting "gone", Update = diary.noting "update" }
      function Blinker:SetData(data) diary.note(data[1]) end
      function Blinker:New(host) return setmetatable({}, { __index = self }) end)"},
    {"Protos/GameProtos.proto.txt", "syntax = \"proto3\";\r\nmessage Ping { int32 n = 1; }"},
    {"Protos/SpecProtos.proto.txt", "syntax = \"proto3\";\nmessage Row { string name = 1; }"},
    {"Configs/routeMap.json", R"({"route": "map"})"},
};

// An application with the scripts above, less or other than `changes` say: an empty text takes the file away.
class LuaHost {
 public:
  explicit LuaHost(const std::string& mode, Assets changes = {}) : app(Pack(mode, std::move(changes))) {
    app.Spawn(
        R"({"components": [{"type": "BaseComponent"}, {"type": "EventComponent"}, {"type": "ResourceComponent"}]})");
    bool listed = mode == "editor";
    if (!listed) Framework::Entry::GetComponent<Framework::ResourceComponent>()->InitResources([&] { listed = true; });
    app.StepUntil([&] { return listed; });
  }

  // Answers whether it got ready.
  bool Start() {
    std::optional<bool> outcome;
    lua = GameObject::Make("Lua")->AddComponent<LuaComponent>();
    lua->Init([&] { outcome = true; }, [&] { outcome = false; });
    app.StepUntil([&] { return outcome.has_value(); });
    return *outcome;
  }

  Value Evaluate(std::string_view expression) {
    return lua->GetLuaEnv()->DoString(fmt::format("return {}", expression))[0];
  }
  std::string TakeDiary() {
    return lua->GetLuaEnv()->DoString("local text = diary.text diary.text = '' return text")[0].ToString();
  }

 private:
  Testing::TestApp::Setup Pack(const std::string& mode, Assets assets) {
    assets.insert(kScripts.begin(), kScripts.end());
    for (const auto& [path, text] : assets) {
      if (!text.empty()) m_Content.AddAsset(path, text);
    }
    for (const char* bundle : {"Lua", "Protos", "Configs"})
      m_Content.AddBundle(bundle, LoadType::LoadFromMemoryAndDecrypt);
    m_Content.Pack();
    return {.app = mode == "editor" ? m_Content.Content() : m_Content.Package(), .settings = {{"mode", mode}}};
  }

  Testing::PackedContent m_Content;

 public:
  Testing::TestApp app;
  Handle<LuaComponent> lua;
};

class LuaHostModeTest : public testing::TestWithParam<std::string> {};

TEST_P(LuaHostModeTest, RunsTheEntryScriptAndHandsItTheSchemas) {
  LuaHost host(GetParam());
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(host.TakeDiary(), "inject init proto map ");
  EXPECT_EQ(host.Evaluate("pb.decode('Row', pb.encode('Row', {name = 'a'})).name .. #pb.encode('Ping', {n = 1})"),
            Value("a2"));
  host.app.Step(2, 0.25);
  EXPECT_EQ(host.Evaluate("elapsed"), Value(0.25));
  EXPECT_THAT(host.app.TakeErrors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, LuaHostModeTest, testing::Values("editor", "package"));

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

TEST(LuaHostTest, LooksGlobalsUpWhenNeededAndPassesNewsOn) {
  LuaHost host("editor");
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(host.lua->GetEventId("Ready") + host.lua->GetEventId("Late"), 7);
  EXPECT_TRUE(host.app.Logged("EventId 'Late' not found in Lua table. "));
  EXPECT_FALSE(host.lua->GetMessageHandler());
  host.lua->GetLuaEnv()->DoString("EventId.Late = 8 NetworkManager = { handle = print } diary.text = ''");
  EXPECT_EQ(host.lua->GetEventId("Late"), 0);
  EXPECT_TRUE(host.lua->GetMessageHandler());

  host.lua->OnPushRegisterToken("token");
  host.lua->OnPushLogout();
  Loc::OnLanguageChanged().Raise();
  EXPECT_EQ(host.TakeDiary(), "token Japanese ");
}

TEST(LuaHostTest, AnEarlierEnvironmentStaysUsableUntilTheApplicationQuits) {
  LuaHost host("package");
  ASSERT_TRUE(host.Start());
  const auto old = host.Evaluate("function() return 1 end").AsFunction();
  DestroyImmediate(host.lua);
  EXPECT_TRUE(host.app.Logged("disposed"));
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(old.Call<int>(), 1);
  host.app.Quit();
  EXPECT_FALSE(old);
  EXPECT_THAT(host.app.TakeErrors(), IsEmpty());
}

TEST(LuaHostTest, BehavioursShareTheirClassAndForwardTheirHooks) {
  LuaHost host("editor");
  ASSERT_TRUE(host.Start());
  host.TakeDiary();
  const auto first = host.app.Spawn(R"({"components": [{"type": "LuaBehaviour", "m_Update": true, "m_Interval": 0.5,
                                                        "m_TextAsset": {"asset": "Assets/Main/Lua/Blinker.lua.txt"}}]})");
  host.app.Step(6, 0.2);
  first->GetComponent<GamePlay::LuaBehaviour>()->SetData({"a", "b"});
  DestroyImmediate(Instantiate(first));
  EXPECT_EQ(host.TakeDiary(), "run awake on update update b awake on off gone ");

  host.app.Spawn(R"({"name": "bare", "components": [{"type": "LuaBehaviour"}]})");
  EXPECT_THAT(host.app.TakeErrors(), ElementsAre("textAsset is null:bare(Clone)"));
}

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
  EXPECT_EQ(list.ToIntList(), ids);
  list.Add({3, "Again"});
  EXPECT_THAT(*list.ToIntList(), ElementsAre(3, 3));
  EXPECT_EQ(list.GetById(3)->Name, "Mail");
}

}  // namespace
}  // namespace Engine
