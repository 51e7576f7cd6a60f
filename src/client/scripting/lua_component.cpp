/*
 * Builds the Lua environment in stages and then keeps the host's links to the scripts. Init starts
 * the build at once in editor mode, or after the script bundle has loaded; running Entry gives the
 * globals that BindGlobals stores, and BindGlobals requests the three schema inputs. The last
 * input to arrive in OnSchemaInput hands the collected text to the scripts and reports success,
 * while the failure paths end in Fail. Update passes frames on only when all three inputs are in.
 * Teardown has two steps: OnDestroy while the environment is still open, then Unlink, which closes
 * it.
 */
#include "client/scripting/lua_component.h"

#include "client/services/localisation/loc.h"
#include "client/shell/component_manager.h"
#include "framework/base/base_component.h"
#include "framework/base/log.h"
#include "framework/resources/asset_bundle.h"
#include "framework/resources/resource_component.h"
#include "runtime/assets/builtin_resources.h"
#include "runtime/core/console.h"
#include "runtime/core/scoped.h"
#include "runtime/lua/pb/pb.h"
#include "runtime/motion/tweens.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;
using Runtime::Lua::Environment;
using Runtime::Lua::Function;
using Runtime::Lua::Table;
namespace Log = Framework::Log;

namespace {

constexpr std::string_view kSyntaxStatement = R"(syntax = "proto3";)";
constexpr uint64_t kDefaultMemoryLimit = uint64_t{1} << 30;

bool IsEditorMode() {
  const auto base = ComponentManager::GetBaseComponent();
  return base && base->EditorResourceMode();
}

// An empty table or a missing function makes this do nothing, so a script defines only the hooks
// it wants.
template <class... Arguments>
void CallIfPresent(const Table& table, std::string_view name, const Arguments&... arguments) {
  if (const Function function = table ? table.Get(name).AsFunction() : nullptr) function.Call(arguments...);
}

}  // namespace

Event<Environment&>& LuaComponent::OnEnvironmentCreated() { return Immortal<Event<Environment&>, LuaComponent>(); }

// ---- Life cycle ----

void LuaComponent::Awake() {
  FrameworkComponent::Awake();
  Application::On().lowMemory.Add({this, &LuaComponent::CollectLuaHeap});
  Loc::OnLanguageChanged().Add({this, &LuaComponent::OnLanguageChanged});
}

void LuaComponent::Update() {
  // The frame that first sees the bundle only clears the flag. Ticks and script updates begin on a
  // later frame, once all three schema inputs are in as well.
  if (m_Initializing) {
    m_Initializing = !m_LuaBundle;
  } else if (IsAllReady()) {
    if (m_EnableLuaEnvTick && m_LuaEnv) m_LuaEnv->Tick();
    if (m_LuaManager) m_LuaManager.Update(Time::Delta(), Time::UnscaledDelta());
  }
}

void LuaComponent::OnDestroy() {
  Application::On().lowMemory.Remove({this, &LuaComponent::CollectLuaHeap});
  Loc::OnLanguageChanged().Remove({this, &LuaComponent::OnLanguageChanged});
  Tweens::KillAll();
  // These and Dispose come before Unlink closes the environment, because Dispose still has to run
  // script code.
  m_LoadPB = m_LoadMap = nullptr;
  if (m_Hotfix) m_Hotfix.Dispose();
}

// After the destroy hooks of all that goes with this component, the scripts' among them. What outlives it and still
// holds a script's function or table holds nothing from here on.
void LuaComponent::Unlink() {
  FrameworkComponent::Unlink();
  // The member is emptied before Close runs, so IsLuaEnvReady already answers false to anything
  // that asks during the closing.
  if (const auto environment = std::exchange(m_LuaEnv, nullptr)) environment->Close();
}

// ---- Building the environment ----

void LuaComponent::Init(Action onComplete, Action onFailure) {
  // A repeated Init must start from nothing: flags left over from the last run would make
  // IsAllReady true before the new files arrive, and old text would be joined to the new.
  m_ProtoReady = m_SpecProtoReady = m_ProtoMapReady = false;
  m_Proto = fmt::format("{}\n", kSyntaxStatement);
  m_ProtoMap.clear();
  m_OnLoadBundleComplete = std::move(onComplete);
  m_OnFailure = std::move(onFailure);
  if (!Guarded([this] { IsEditorMode() ? BuildEnvironment() : LoadBundle(); })) Fail();
}

void LuaComponent::LoadBundle() {
  m_Initializing = true;
  const auto onLoaded = [this](const std::string&, Handle<Framework::AssetBundle> bundle, const Value&) {
    // The bundle is stored before the build starts, because requiring Entry calls LoadModule,
    // which reads scripts from m_LuaBundle.
    m_LuaBundle = bundle;
    if (!bundle) Log::Error("[Lua] Failed to load Lua bundle.");
    if (!bundle || !Guarded([this] { BuildEnvironment(); })) Fail();
  };
  ComponentManager::GetResourceComponent()->LoadResource(LuaBundleName, "dat", {this, onLoaded});
}

void LuaComponent::BuildEnvironment() {
  if (m_LuaEnv) m_LuaEnv->Close();
  const auto environment = m_LuaEnv = Environment::Open();
  environment->SetMemoryLimit(AppSettings::ByteCount("lua.memoryLimit", kDefaultMemoryLimit));
  if (IsEditorMode()) {
    const std::string dataPath = Application::AppPath() / "Assets";
    // Lua's own require puts the module name in place of the question mark, so 'Entry' is read
    // from Main/Lua//Entry.lua.txt under the data path. This must be set before Entry is required
    // below.
    environment->Globals().Get<Table>("package").Set("path", dataPath + "/Main/Lua//?.lua.txt");
    environment->SetScriptRoot(Application::AppPath().string() + "/");
  } else {
    environment->AddLoader({this, &LuaComponent::LoadModule});
  }
  // The native modules and the creation event come before Entry, so that scripts can already
  // require pb and cjson while they load.
  environment->RegisterModule("pb", Runtime::Lua::OpenPb);
  environment->RegisterModule("cjson", Runtime::Lua::OpenCjson);
  OnEnvironmentCreated().RaiseGuarded(*environment);
  environment->DoString("require('Entry')");
  BindGlobals();
}

void LuaComponent::BindGlobals() {
  const Table globals = m_LuaEnv->Globals();
  m_ProtoManager = globals.Get<Table>("ProtoManager");
  // Both functions are fetched before the files are requested, since OnSchemaInput calls them when
  // the last file is in.
  m_LoadPB = m_ProtoManager.Get<Function>("loadProto");
  m_LoadMap = m_ProtoManager.Get<Function>("loadMap");
  for (const char* path : {ProtoFileForLua, SpecProtoFileForLua, ProtoMap}) LoadSchemaInput(path);

  m_GameRequestManager = globals.Get<Table>("GameRequest");
  m_Hotfix = globals.Get<IHotfix>("Hotfix");
  m_Hotfix.Inject();
  m_LocManager = globals.Get<Table>("Loc");
  m_BattleManager = globals.Get<Table>("BattleManager");
  m_PushManager = globals.Get<Table>("PushManager");
  m_LuaManager = globals.Get<Lua::ILuaManager>("LuaManager");
  m_LuaManager.OnInit();
}

// The bundle is searched by the last part of the module name alone, the built-in resources by the
// whole path. "UI.Shop.Panel" is first looked up as "Panel.lua.txt", then as "UI/Shop/Panel.lua".
// Scripts in the bundle therefore need distinct last parts.
std::optional<Environment::Module> LuaComponent::LoadModule(const std::string& module) const {
  const std::string fileName = Split(module, '.').back() + ".lua.txt";
  if (!m_LuaBundle) Log::Warning("[Lua] LuaLoader called before Lua bundle is ready: {}", fileName);
  Handle<TextAsset> script = m_LuaBundle ? m_LuaBundle->LoadAsset<TextAsset>(fileName) : nullptr;
  std::string file = script ? m_LuaBundle->PathOf(fileName) : "";
  const auto hasBytes = [&] { return script && !script->GetBytes().empty(); };
  // A script without bytes counts as missing, both here and after the fallback.
  if (!hasBytes()) {
    file = ReplaceAll(module, ".", "/") + ".lua";
    script = BuiltinResources::Load<TextAsset>(file);
  }
  if (!hasBytes()) {
    Log::Error("Lua Load Failed =>{}", module);
    return std::nullopt;
  }
  // A byte-order mark becomes spaces.
  return Environment::Module{Bytes(script->GetBytes().size() - script->Text().size(), ' ').append(script->Text()),
                             std::move(file)};
}

std::string ScriptFileOf(Handle<TextAsset> script) {
  const auto resources = ComponentManager::GetResourceComponent();
  return resources && script ? resources->GetAssetPath(script) : "";
}

void LuaComponent::LoadSchemaInput(const std::string& path) {
  const auto onSuccess = [this](const std::string& name, const Value& asset, float, const Value&) {
    if (!Guarded([&] { OnSchemaInput(name, asset); })) Fail();
  };
  const auto onFailure = [this](const std::string& name, Framework::LoadResourceStatus, const std::string& reason,
                                const Value&) {
    Log::Error(reason);
    // An empty value takes the failed load down the same path as an asset of the wrong type, which
    // ends in Fail.
    OnSchemaInput(name, {});
  };
  ComponentManager::GetResourceComponent()->LoadAsset(path, {{this, onSuccess}, {this, onFailure}});
}

// The files may arrive in any order. Each sets its own flag, and only the call that completes the
// set goes past the IsAllReady test. The two schemas stand in m_Proto in their order of arrival.
void LuaComponent::OnSchemaInput(const std::string& path, const Value& asset) {
  const auto file = asset.AsObject<TextAsset>();
  if (!file) {
    Log::Error("Invalid proto file");
    return Fail();
  }
  const std::string_view text = file->Text();
  if (path == ProtoMap) {
    m_ProtoMapReady = true;
    m_ProtoMap += text;
  } else {
    // The combined text has one syntax statement, and each file begins with its own.
    (path == ProtoFileForLua ? m_ProtoReady : m_SpecProtoReady) = true;
    // The statement is 18 characters long. A file of 10 characters adds only a newline, where
    // substr(18) without the min would throw.
    m_Proto.append(text.substr(std::min(text.size(), kSyntaxStatement.size()))).push_back('\n');
  }
  // The view in text refers to the asset's contents, so the asset is given back only after they
  // have been copied.
  ComponentManager::GetResourceComponent()->UnloadAsset(asset);

  if (!IsAllReady()) return;
  m_LoadPB.Call(m_Proto);
  m_LoadMap.Call(m_ProtoMap);
  // The failure callback goes first, so that only one of the two can run. The success callback is
  // moved out of its member before the call, so one that calls Init again keeps the callbacks it
  // has just set.
  m_OnFailure = nullptr;
  std::exchange(m_OnLoadBundleComplete, {})();
}

void LuaComponent::Fail() {
  // The mirror of the success path: the other callback is dropped, and the failure one leaves its
  // member before it runs.
  m_OnLoadBundleComplete = nullptr;
  std::exchange(m_OnFailure, {})();
}

// ---- The way to the scripts ----

bool LuaComponent::IsLuaEnvReady() const { return m_LuaEnv && (m_LuaBundle || IsEditorMode()); }

std::shared_ptr<Environment> LuaComponent::GetLuaEnv() const {
  if (IsLuaEnvReady()) return m_LuaEnv;
  Log::Warning("[Lua] GetLuaEnv called before Lua bundle/environment is ready.");
  return nullptr;
}

void LuaComponent::CollectLuaHeap() {
  // Also runs on low memory, which can strike before the scripts are up. The plain test avoids the
  // warning that GetLuaEnv would log.
  if (IsLuaEnvReady()) m_LuaEnv->CollectGarbage();
}

ILuaEntityManager LuaComponent::GetEntityManager() {
  if (!IsLuaEnvReady()) return {};
  // An empty view is not final: the next call looks the global up again.
  if (!m_EntityManager) m_EntityManager = m_LuaEnv->Globals().Get<ILuaEntityManager>("EntityManager");
  return m_EntityManager;
}

Table LuaComponent::RequireEntityLogic(std::string_view logicName, Object& entityLogic) {
  const ILuaEntityManager manager = GetEntityManager();
  return manager ? manager.GetEntityLogic(logicName, entityLogic) : nullptr;
}

Function LuaComponent::GetMessageHandler() { return NetworkFunction(m_MessageHandler, "handle"); }

Function LuaComponent::GetErrorHandler() { return NetworkFunction(m_ErrorHandler, "handleError"); }

// The caller's member serves as the cache. Readiness is tested before it, so a stored function is
// not given out once the environment is gone.
Function LuaComponent::NetworkFunction(Function& cached, std::string_view name) const {
  if (!IsLuaEnvReady()) return nullptr;
  if (cached) return cached;
  const Table manager = m_LuaEnv->Globals().Get<Table>("NetworkManager");
  return cached = manager ? manager.Get<Function>(name) : nullptr;
}

// Answers from the cache where it can. A 0 given because the environment or the table is not there
// yet is not stored, so a later call may still find the real id.
int LuaComponent::GetEventId(const std::string& name) {
  if (name.empty()) return 0;
  if (const auto known = m_EventIdCache.find(name); known != m_EventIdCache.end()) return known->second;

  if (!m_EventIdTable) {
    const auto environment = GetLuaEnv();
    if (!environment) return 0;
    m_EventIdTable = environment->Globals().Get<Table>("EventId");
    if (!m_EventIdTable) {
      Log::Error("Lua EventId table not found!");
      return 0;
    }
  }
  int id = 0;
  try {
    id = m_EventIdTable.Get<int>(name);
  } catch (const Error& error) {
    Log::Warning("EventId '{}' not found in Lua table. {}", name, error.what());
  }
  // A name whose lookup threw is stored as 0 too, so it warns once and is then answered from the
  // cache.
  return m_EventIdCache[name] = id;
}

std::optional<std::string> LuaComponent::GetLuaChunkName(const std::string& fileName) const {
  const auto found = m_LuaMap.find(fileName);
  return found == m_LuaMap.end() ? std::nullopt : std::optional(found->second);
}

void LuaComponent::OnPushRegisterToken(const std::string& token) const {
  // Without a PushManager the token is not kept for later: the call below does nothing on an empty
  // table.
  if (!m_PushManager) Log::Warning("[Push] LuaComponent OnPushRegisterToken: PushManager not loaded");
  CallIfPresent(m_PushManager, "onRegisterToken", token);
}

void LuaComponent::OnPushLoginSuccess() const { CallIfPresent(m_PushManager, "onLoginSuccess"); }

void LuaComponent::OnPushLogout() const { CallIfPresent(m_PushManager, "onLogout"); }

void LuaComponent::OnPushNotification(const std::string& userInfoJson) const {
  CallIfPresent(m_PushManager, "onReceiveNotification", userInfoJson);
}

void LuaComponent::OnPushAuthChanged(const std::string& json) const {
  CallIfPresent(m_PushManager, "onAuthorizationChanged", json);
}

// Scripts get the name of the language's enumerator, not its number. A change before the globals
// are bound finds an empty table and is ignored.
void LuaComponent::OnLanguageChanged() const {
  CallIfPresent(m_LocManager, "onLanguageChanged", EnumName(Loc::Instance()->CurrentLang));
}

REFLECT(LuaComponent, type) {
  type.Method("Init", &LuaComponent::Init);
  type.Method("CollectLuaHeap", &LuaComponent::CollectLuaHeap);
  type.Method("IsLuaEnvDispose", &LuaComponent::IsLuaEnvDispose);
  type.Method("IsLuaDebug", &LuaComponent::IsLuaDebug);
  type.Method("OnPushLoginSuccess", &LuaComponent::OnPushLoginSuccess);
  // The manager tables are registered with a getter alone, so they are read-only here, while
  // EnableLuaEnvTick also has a setter.
  type.Property("GameRequestManager", &LuaComponent::GameRequestManager);
  type.Property("ProtoManager", &LuaComponent::ProtoManager);
  type.Property("BattleManager", &LuaComponent::BattleManager);
  type.Property("PushManager", &LuaComponent::PushManager);
  type.Property("EnableLuaEnvTick", &LuaComponent::EnableLuaEnvTick, &LuaComponent::SetEnableLuaEnvTick);
}

}  // namespace Engine
