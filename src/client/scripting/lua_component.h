#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/scripting/lua_contracts.h"
#include "framework/base/framework_component.h"
#include "runtime/lua/environment.h"

namespace Framework {
class AssetBundle;
}
namespace Runtime {
class TextAsset;
}

namespace Engine {

// The file that a script's text asset was loaded from, which the messages of its errors name; empty when unknown.
std::string ScriptFileOf(Runtime::Handle<Runtime::TextAsset> script);

// Builds the application's Lua environment from the script bundle, ticks it, and is the host's way to the scripts'
// fixed globals. The environment goes with the component, once the destroy hooks of all that goes with it have run, so
// that a restart or the quit leaves nothing of the old scripts running.
class LuaComponent final : public Framework::FrameworkComponent {
 public:
  static constexpr char LuaBundleName[] = "Lua";
  static constexpr char ProtoFileForLua[] = "Assets/Main/Protos/GameProtos.proto.txt";
  static constexpr char SpecProtoFileForLua[] = "Assets/Main/Protos/SpecProtos.proto.txt";
  static constexpr char ProtoMap[] = "Assets/Main/Configs/routeMap.json";

  // Raised with each new environment before its first script runs.
  static Runtime::Event<Runtime::Lua::Environment&>& OnEnvironmentCreated();

  // One of the two is called, once: when the scripts have their schemas and route map, or when they never will.
  void Init(Runtime::Action onComplete, Runtime::Action onFailure = {});

  bool IsLuaEnvReady() const;
  // Null, with a warning, until it is ready.
  std::shared_ptr<Runtime::Lua::Environment> GetLuaEnv() const;
  bool IsAllReady() const { return m_ProtoReady && m_SpecProtoReady && m_ProtoMapReady; }
  bool IsLuaEnvDispose() const { return !m_LuaEnv; }
  bool IsLuaDebug() const { return m_LuaDebug; }
  bool EnableLuaEnvTick() const { return m_EnableLuaEnvTick; }
  void SetEnableLuaEnvTick(bool enabled) { m_EnableLuaEnvTick = enabled; }
  void CollectLuaHeap();

  // Each is false while the scripts do not have it.
  Runtime::Lua::Table GameRequestManager() const { return m_GameRequestManager; }
  Runtime::Lua::Table ProtoManager() const { return m_ProtoManager; }
  Runtime::Lua::Table BattleManager() const { return m_BattleManager; }
  Runtime::Lua::Table PushManager() const { return m_PushManager; }
  Lua::ILuaManager GetLuaManager() const { return m_LuaManager; }
  ILuaEntityManager GetEntityManager();
  Runtime::Lua::Table RequireEntityLogic(std::string_view logicName, Runtime::Object& entityLogic);
  Runtime::Lua::Function GetMessageHandler();
  Runtime::Lua::Function GetErrorHandler();
  // From the scripts' `EventId` table; 0 when it is not there.
  int GetEventId(const std::string& name);

  // No script file has a chunk name of its own, so callers fall back to theirs.
  void BuildLuaFileMap() { m_LuaMap.clear(); }
  std::optional<std::string> GetLuaFilePath(const std::string&) const { return std::nullopt; }
  std::optional<std::string> GetLuaChunkName(const std::string& fileName) const;

  // Passed on to `PushManager`, where it has such a function.
  void OnPushRegisterToken(const std::string& token) const;
  void OnPushLoginSuccess() const;
  void OnPushLogout() const;
  void OnPushNotification(const std::string& userInfoJson) const;
  void OnPushAuthChanged(const std::string& json) const;

 private:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Unlink() override;

  void LoadBundle();
  void BuildEnvironment();
  void BindGlobals();
  std::optional<Runtime::Lua::Environment::Module> LoadModule(const std::string& module) const;
  void LoadSchemaInput(const std::string& path);
  void OnSchemaInput(const std::string& path, const Runtime::Value& asset);
  void Fail();

  Runtime::Lua::Function NetworkFunction(Runtime::Lua::Function& cached, std::string_view name) const;
  void OnLanguageChanged() const;

  bool m_LuaDebug = false;
  bool m_EnableLuaEnvTick = true;
  Runtime::Handle<Framework::AssetBundle> m_LuaBundle;
  std::shared_ptr<Runtime::Lua::Environment> m_LuaEnv;
  bool m_Initializing = false;
  Runtime::Action m_OnLoadBundleComplete;
  Runtime::Action m_OnFailure;

  bool m_ProtoReady = false;
  bool m_SpecProtoReady = false;
  bool m_ProtoMapReady = false;
  std::string m_Proto;
  std::string m_ProtoMap;

  Runtime::Lua::Function m_LoadPB;
  Runtime::Lua::Function m_LoadMap;
  Runtime::Lua::Function m_MessageHandler;
  Runtime::Lua::Function m_ErrorHandler;
  Runtime::Lua::Table m_GameRequestManager;
  Runtime::Lua::Table m_ProtoManager;
  Runtime::Lua::Table m_LocManager;
  Runtime::Lua::Table m_BattleManager;
  Runtime::Lua::Table m_PushManager;
  Runtime::Lua::Table m_EventIdTable;
  ILuaEntityManager m_EntityManager;
  IHotfix m_Hotfix;
  Lua::ILuaManager m_LuaManager;
  std::map<std::string, int> m_EventIdCache;
  std::map<std::string, std::string> m_LuaMap;
};

}  // namespace Engine
