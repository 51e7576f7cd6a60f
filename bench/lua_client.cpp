/*
 * Sets up the Lua-driven client in which UI benchmarks run. EditorSetup adds the settings and a
 * do-nothing entry script to the caller's files; the constructor then creates the requested
 * components, starts Lua, steps frames until it is ready, and builds a camera and a canvas. Spawn
 * places prefabs under that canvas, and Lua gives access to the environment.
 */
#include "bench/lua_client.h"

#include "client/scripting/lua_component.h"
#include "client/services/cameras/camera_base.h"
#include "client/shell/game_main.h"
#include "runtime/reflect/type.h"
#include "runtime/render/camera.h"

namespace Bench {
namespace {

using namespace Runtime;
using Engine::LuaComponent;
using GamePlay::GameMain;

constexpr char kEntry[] = R"(
  ProtoManager = { loadProto = function() end, loadMap = function() end }
  Hotfix = { Inject = function() end, Dispose = function() end }
  LuaManager = { OnInit = function() end, Update = function() end }
  Loc = { onLanguageChanged = function() end }
  PushManager = {})";

Testing::TestApp::Setup EditorSetup(LuaClient::Files files) {
  files.emplace("app.json", R"({"mode": "editor"})");
  files.emplace("Assets/Main/Lua/Entry.lua.txt", kEntry);
  for (const char* proto : {LuaComponent::ProtoFileForLua, LuaComponent::SpecProtoFileForLua, LuaComponent::ProtoMap}) {
    files.emplace(proto, " ");
  }
  return {.files = std::move(files), .settings = {{"mode", "editor"}}};
}

}  // namespace

LuaClient::LuaClient(Files files, std::initializer_list<std::string_view> components)
    : m_App(EditorSetup(std::move(files))) {
  for (const std::string_view name : components) {
    // Each name needs a registered type called after it, as "Atlas" needs AtlasComponent, since
    // the result of Find is dereferenced unchecked.
    GameObject::Make(std::string(name))->AddComponent(*Type::Find(fmt::format("{}Component", name)));
  }
  // Has to follow the loop, which creates the components, and precede the next line, which reaches
  // Lua through GameMain.
  GameMain::InitBuiltinComponents();
  GameMain::Lua->Init({});
  m_App.StepUntil([] { return GameMain::Lua->IsAllReady(); });

  const auto camera = GameObject::Make("UI Camera");
  const auto lens = camera->AddComponent<Camera>();
  camera->AddComponent<Engine::UICamera>();
  m_Canvas = GameObject::MakeRect("UI")->AddComponent<Runtime::Canvas>();
  m_Canvas->SetMode(CanvasMode::Camera);
  m_Canvas->SetWorldCamera(lens);
}

Lua::Environment& LuaClient::Lua() const { return *GameMain::Lua->GetLuaEnv(); }

Handle<GameObject> LuaClient::Spawn(std::string_view json) { return m_App.Spawn(json, m_Canvas->GetTransform()); }

}  // namespace Bench
