#pragma once

#include <string>

#include "client/shell/services_fwd.h"
#include "runtime/core/object.h"

namespace GamePlay {

// The game layer's way to the services: GameMain::Tcp->Connect(...), after including that component's header. A slot
// is false until InitBuiltinComponents has run, when the scene lacks its component, and once that is destroyed.
class GameMain {
 public:
  template <class T>
  class Slot {
   public:
    explicit operator bool() const { return bool(m_Component); }
    Runtime::Handle<T> Get() const { return m_Component.As<T>(); }
    Runtime::Handle<T> operator->() const { return Get(); }

   private:
    friend GameMain;
    Runtime::Handle<Runtime::Object> m_Component;
  };

  static void InitBuiltinComponents();

  // Reloads the start scene after this frame, and so runs the start-up road again. It may be called from any
  // callback, which runs on; the old components are gone after the frame, and their slots false.
  static void Restart();
  // Shuts the framework down and ends the application.
  static void Quit();
  // Leaves a running battle; anywhere else it does nothing.
  static void BackToMain();

  static std::string BuildNum() { return "2453"; }
  static std::string Channel() { return "release"; }
  static std::string AppVersion();
  // "stg" on the staging server, else "prd".
  static std::string Env();
  static std::string AppFullVersion() { return AppVersion() + "." + BuildNum() + "." + Env(); }

  static inline Slot<Framework::BaseComponent> Base;
  static inline Slot<Framework::ConfigComponent> Config;
  static inline Slot<Framework::DataNodeComponent> DataNode;
  static inline Slot<CustomDataTableComponent> DataTable;
  static inline Slot<Framework::DebuggerComponent> Debugger;
  static inline Slot<Framework::DownloadComponent> Download;
  static inline Slot<Framework::LocalizationComponent> Localization;
  static inline Slot<Framework::EntityComponent> Entity;
  static inline Slot<Framework::EventComponent> Event;
  static inline Slot<Framework::FsmComponent> Fsm;
  static inline Slot<Framework::NetworkComponent> Network;
  static inline Slot<Framework::ObjectPoolComponent> ObjectPool;
  static inline Slot<Framework::ProcedureComponent> Procedure;
  static inline Slot<Framework::ResourceComponent> Resource;
  static inline Slot<Framework::SceneComponent> Scene;
  static inline Slot<Framework::SettingComponent> Setting;
  static inline Slot<Framework::SoundComponent> Sound;
  static inline Slot<Framework::WebRequestComponent> WebRequest;
  static inline Slot<ZuviUIManager> UI;
  static inline Slot<GlobalDataComponent> GlobalData;
  static inline Slot<Engine::PlatformComponent> Platform;
  static inline Slot<MessageProcessComponent> MsgProcessor;
  static inline Slot<CoroutineComponent> Coroutine;
  static inline Slot<Engine::LuaComponent> Lua;
  static inline Slot<WaitingComponent> Waiting;
  static inline Slot<TcpComponent> Tcp;
  static inline Slot<TimeComponent> Time;
  static inline Slot<Engine::AtlasComponent> Atlas;
  static inline Slot<Engine::CustomFileComponent> File;
  static inline Slot<RedDotComponent> RedDot;
  static inline Slot<Engine::SplashComponent> Splash;
  static inline Slot<PreloadResourceComponent> PreloadResource;
  static inline Slot<Engine::StreamAssetComponent> StreamAsset;
  static inline Slot<FabletComponent> Fablet;
  static inline Slot<Engine::UIBlurComponent> UIBlur;
  static inline Slot<Engine::TouchComponent> Touch;
  static inline Slot<BuiltinDataComponent> Builtin;
  static inline Slot<Engine::SDKComponent> SDK;
  static inline Slot<LogComponent> Log;
  static inline Slot<Engine::DeviceTierComponent> DeviceTier;

 private:
  REFLECTED(GameMain);

  // Calls visit(slot's name, its component's class, its content) for each.
  template <class Visit>
  static void ForEachSlot(Visit visit);
};

}  // namespace GamePlay
