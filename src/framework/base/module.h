#pragma once

namespace Framework {

// Modules are updated from the highest priority down, equals in the order they came, and shut down in reverse.
namespace ModulePriority {
inline constexpr int kEvents = 7;
inline constexpr int kObjectPools = 6;
inline constexpr int kDownloads = 5;
inline constexpr int kFileSystems = 4;
inline constexpr int kResources = 3;
inline constexpr int kScenes = 2;
inline constexpr int kStateMachines = 1;
inline constexpr int kDefault = 0;
inline constexpr int kDebugger = -1;
inline constexpr int kProcedures = -2;
}  // namespace ModulePriority

// A place in the framework's loop, for a Runtime::Object. Every FrameworkComponent has one; any other module is made by
// Entry::GetModule and goes with the scene. Each hook is guarded, and any of them may shut the framework down.
class Module {
 public:
  virtual ~Module() = default;

  virtual int Priority() const { return ModulePriority::kDefault; }
  // True from the start of OnShutdown. The object itself lives at least until the frame is over.
  bool IsShutDown() const { return m_ShutDown; }

 protected:
  virtual void OnModuleUpdate(float /*seconds*/, float /*realSeconds*/) {}
  // When the whole framework is about to go, and every module still works.
  virtual void BeforeShutdown() {}
  // Once: at a shutdown, at the end of the application, or when a component is destroyed before either.
  virtual void OnShutdown() {}

 private:
  friend class Entry;

  bool m_ShutDown = false;
};

}  // namespace Framework
