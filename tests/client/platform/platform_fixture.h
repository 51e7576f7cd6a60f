/*
 * Sets up an application with just enough files and Lua tables for platform code to call into
 * scripts. Each stub appends its name and argument to one Lua string, which tests read back after
 * StartScripts has run.
 */
#pragma once

#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "framework/resources/resource_component.h"
#include "tests/framework/framework_test.h"

namespace Testing {

// An application whose scripts note what reaches their push manager and their sign-in module.
class PlatformFixture : public FrameworkTest {
 protected:
  // The script text is a static constant, so it can be handed to the base class before this
  // object's own part is constructed.
  explicit PlatformFixture(std::map<std::string, std::string> settings = {})
      : FrameworkTest({.files = {{"app.json", R"({"mode": "editor", "attribution": {"devKey": "key", "appId": "77"}})"},
                                 {"Assets/Main/Protos/GameProtos.proto.txt", "syntax = \"proto3\";\n"},
                                 {"Assets/Main/Protos/SpecProtos.proto.txt", "syntax = \"proto3\";\n"},
                                 {"Assets/Main/Configs/routeMap.json", "{}"},
                                 {"Assets/Main/Lua/Entry.lua.txt", kEntry}},
                       .settings = std::move(settings)}) {}

  // Resources come before Lua, and the built-in components are looked up only once Lua reports
  // that it is ready. RunInScripts reaches Lua through GameMain and therefore needs this first.
  void StartScripts() {
    Add<Framework::ResourceComponent>();
    const auto lua = Add<Engine::LuaComponent>();
    lua->Init({});
    app.StepUntil([&] { return lua->IsAllReady(); });
    GamePlay::GameMain::InitBuiltinComponents();
  }

  static std::string RunInScripts(std::string_view chunk) {
    const auto results = GamePlay::GameMain::Lua->GetLuaEnv()->DoString(chunk);
    return results.empty() ? "" : results[0].ToString();
  }
  // Reading also empties the record, so each check sees only what arrived since the last one.
  static std::string TakeHeard() { return RunInScripts("local text = heard heard = '' return text"); }

 private:
  // A missing argument is noted as empty text, giving "push()". The sign-in table is preloaded, so
  // requiring it needs no script file.
  static constexpr char kEntry[] = R"lua(
    heard = ""
    local function noting(name) return function(text) heard = heard .. name .. "(" .. (text or "") .. ")" end end
    ProtoManager = { loadProto = function() end, loadMap = function() end }
    Hotfix = { Inject = function() end, Dispose = function() end }
    LuaManager = { OnInit = function() end, Update = function() end }
    PushManager = { onRegisterToken = noting "token", onReceiveNotification = noting "push",
                    onAuthorizationChanged = noting "auth", onLogout = noting "logout" }
    SignIn = { onDeepLink = noting "link" }
    package.preload["Login.ThirdPartyLogin"] = function() return SignIn end)lua";
};

}  // namespace Testing
