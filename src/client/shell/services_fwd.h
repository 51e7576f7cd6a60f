#pragma once

// The long-lived services of the start scene, by name only.

namespace Framework {
class BaseComponent;
class ConfigComponent;
class DataNodeComponent;
class DebuggerComponent;
class DownloadComponent;
class EntityComponent;
class EventComponent;
class FsmComponent;
class LocalizationComponent;
class NetworkComponent;
class ObjectPoolComponent;
class ProcedureComponent;
class ResourceComponent;
class SceneComponent;
class SettingComponent;
class SoundComponent;
class WebRequestComponent;
}  // namespace Framework

namespace Engine {
class AtlasComponent;
class CustomFileComponent;
class DeviceTierComponent;
class LuaComponent;
class PlatformComponent;
class SDKComponent;
class SplashComponent;
class StreamAssetComponent;
class TouchComponent;
class UIBlurComponent;
}  // namespace Engine

namespace GamePlay {
class BuiltinDataComponent;
class CoroutineComponent;
class CustomDataTableComponent;
class FabletComponent;
class GlobalDataComponent;
class LogComponent;
class MessageProcessComponent;
class PreloadResourceComponent;
class RedDotComponent;
class TcpComponent;
class TimeComponent;
class WaitingComponent;
class ZuviUIManager;
}  // namespace GamePlay
