#pragma once

// The long-lived services of the start scene, by name only.

// The slots of GameMain, in the order InitBuiltinComponents fills them: each one's name, and its service's namespace
// and class. The slots are declared, forward-declared and filled from this one list, and the class is looked up by its
// name, so that the filling does not depend on every service.
// clang-format off
#define ZUVI_GAME_MAIN_SLOTS(SLOT) \
  SLOT(Base, Framework, BaseComponent) \
  SLOT(Config, Framework, ConfigComponent) \
  SLOT(DataNode, Framework, DataNodeComponent) \
  SLOT(DataTable, GamePlay, CustomDataTableComponent) \
  SLOT(Debugger, Framework, DebuggerComponent) \
  SLOT(Download, Framework, DownloadComponent) \
  SLOT(Localization, Framework, LocalizationComponent) \
  SLOT(Entity, Framework, EntityComponent) \
  SLOT(Event, Framework, EventComponent) \
  SLOT(Fsm, Framework, FsmComponent) \
  SLOT(Network, Framework, NetworkComponent) \
  SLOT(ObjectPool, Framework, ObjectPoolComponent) \
  SLOT(Procedure, Framework, ProcedureComponent) \
  SLOT(Resource, Framework, ResourceComponent) \
  SLOT(Scene, Framework, SceneComponent) \
  SLOT(Setting, Framework, SettingComponent) \
  SLOT(Sound, Framework, SoundComponent) \
  SLOT(WebRequest, Framework, WebRequestComponent) \
  SLOT(UI, GamePlay, ZuviUIManager) \
  SLOT(GlobalData, GamePlay, GlobalDataComponent) \
  SLOT(Platform, Engine, PlatformComponent) \
  SLOT(MsgProcessor, GamePlay, MessageProcessComponent) \
  SLOT(Coroutine, GamePlay, CoroutineComponent) \
  SLOT(Lua, Engine, LuaComponent) \
  SLOT(Waiting, GamePlay, WaitingComponent) \
  SLOT(Tcp, GamePlay, TcpComponent) \
  SLOT(Time, GamePlay, TimeComponent) \
  SLOT(Atlas, Engine, AtlasComponent) \
  SLOT(File, Engine, CustomFileComponent) \
  SLOT(RedDot, GamePlay, RedDotComponent) \
  SLOT(Splash, Engine, SplashComponent) \
  SLOT(PreloadResource, GamePlay, PreloadResourceComponent) \
  SLOT(StreamAsset, Engine, StreamAssetComponent) \
  SLOT(Fablet, GamePlay, FabletComponent) \
  SLOT(UIBlur, Engine, UIBlurComponent) \
  SLOT(Touch, Engine, TouchComponent) \
  SLOT(Builtin, GamePlay, BuiltinDataComponent) \
  SLOT(SDK, Engine, SDKComponent) \
  SLOT(Log, GamePlay, LogComponent) \
  SLOT(DeviceTier, Engine, DeviceTierComponent)
// clang-format on

#define ZUVI_FORWARD_SLOT(name, Namespace, Class) \
  namespace Namespace {                           \
  class Class;                                    \
  }
ZUVI_GAME_MAIN_SLOTS(ZUVI_FORWARD_SLOT)
#undef ZUVI_FORWARD_SLOT
