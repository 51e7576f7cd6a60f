/*
 * Runs an application with a small set of Lua scripts, protocol texts and a route map, either from
 * a plain folder in editor mode or from packed bundles. The constructor writes the content, spawns
 * the framework's components and waits until the resources are listed; Start then brings up the
 * Lua component, and Evaluate and TakeDiary need its environment, so they come after Start. The
 * scripts note what is called on them in a shared diary, from which a test reads what happened and
 * in which order.
 */
#pragma once

#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "framework/resources/resource_component.h"
#include "tests/framework/framework_test.h"
#include "tests/support/packed_content.h"

namespace Testing {

using Assets = std::map<std::string, std::string>;

// Nearly every hook of the entry script writes one word to the diary. The diary module begins with
// a UTF-8 byte order mark and the first protocol text has a CRLF line end, so loading has to cope
// with both.
inline const Assets kScripts = {
    {"Lua/Entry.lua.txt", R"(
      pb, diary = require "pb", require "Util.Diary"
      ProtoManager = { loadProto = function(text) pb.load(text) diary.note "proto" end,
                       loadMap = function(text) diary.note(require("cjson").decode(text).route) end }
      Hotfix = { Inject = diary.noting "inject", Dispose = function() Host.GamePlay.LuaLog.Info "disposed" end }
      LuaManager = { OnInit = diary.noting "init", Update = function(self, seconds) elapsed = seconds end }
      Loc = { onLanguageChanged = diary.note }
      PushManager = { onRegisterToken = diary.note }
      SpecManager = { parsePb = function(_, bytes) diary.note(pb.decode("Row", bytes).name) end,
                      createDataRow = function(_, name, line) diary.note(name .. ":" .. line) end }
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
    // In editor mode there are no bundles to list, so the wait below ends at once.
    bool listed = mode == "editor";
    if (!listed) Framework::Entry::GetComponent<Framework::ResourceComponent>()->InitResources([&] { listed = true; });
    app.StepUntil([&] { return listed; });
  }

  // Answers whether it got ready.
  bool Start() {
    // Stays unset until one of the two callbacks has run, which tells "not yet" from "failed".
    std::optional<bool> outcome;
    // The component has to exist before the built-in ones are gathered, and those must be in place
    // when Init runs.
    lua = Runtime::GameObject::Make("Lua")->AddComponent<Engine::LuaComponent>();
    GamePlay::GameMain::InitBuiltinComponents();
    lua->Init([&] { outcome = true; }, [&] { outcome = false; });
    app.StepUntil([&] { return outcome.has_value(); });
    return *outcome;
  }

  Runtime::Value Evaluate(std::string_view expression) {
    return lua->GetLuaEnv()->DoString(fmt::format("return {}", expression))[0];
  }
  // Reads and clears in one chunk, so a call returns just what was noted since the one before.
  std::string TakeDiary() {
    return lua->GetLuaEnv()->DoString("local text = diary.text diary.text = '' return text")[0].ToString();
  }

 private:
  TestApp::Setup Pack(const std::string& mode, Assets assets) {
    // insert leaves existing keys alone, so the caller's changes win over the default scripts. A
    // path changed to an empty text keeps its entry and is skipped in the loop below.
    assets.insert(kScripts.begin(), kScripts.end());
    for (const auto& [path, text] : assets) {
      if (!text.empty()) m_Content.AddAsset(path, text);
    }
    for (const char* bundle : {"Lua", "Protos", "Configs"})
      m_Content.AddBundle(bundle, Runtime::LoadType::LoadFromMemoryAndDecrypt);
    if (mode == "editor") {
      // The scripts are found under the application's folder, whose name a script must not be able to break out of.
      const Runtime::Path folder = m_Content.Content().parent_path() / R"(it's "a\ folder)";
      // The content is moved under the awkward name and used as plain files, so this branch
      // returns before any packing.
      std::filesystem::rename(m_Content.Content(), folder);
      return {.app = folder, .settings = {{"mode", mode}}};
    }
    // The table bundle exists just when a test has supplied that file.
    if (assets.contains("DataTables/Pb/GameSpec.bytes"))
      m_Content.AddBundle("DataTables", Runtime::LoadType::LoadFromBinary);
    m_Content.Pack();
    return {.app = m_Content.Package(), .settings = {{"mode", mode}}};
  }

  // Must stay declared before app: members are initialised in order of declaration, and Pack fills
  // this one while app is being constructed. It is also destroyed after app, which uses its files.
  PackedContent m_Content;

 public:
  TestApp app;
  Runtime::Handle<Engine::LuaComponent> lua;
};

}  // namespace Testing
