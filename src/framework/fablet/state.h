#pragma once

#include <any>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "framework/fablet/engine.h"
#include "framework/fablet/variables.h"
#include "runtime/core/event.h"

namespace Fablet {

// Records of the story's parts, one per type and key, as a snapshot holds them.
class GameStateMap {
 public:
  template <class T>
  void SetState(T state, const std::string& key = {}) {
    m_States[{typeid(T), key}] = std::move(state);
  }
  // Null when there is none.
  template <class T>
  const T* GetState(const std::string& key = {}) const {
    const auto found = m_States.find({typeid(T), key});
    return found == m_States.end() ? nullptr : std::any_cast<T>(&found->second);
  }
  void RemoveState(const std::type_info& type, const std::string& key = {}) { m_States.erase({type, key}); }

  std::string scriptPath;
  int playlistIndex = 0;
  CustomVariableManager::Variables variables;
  // Whether the reader may roll back to here.
  bool playerRollbackAllowed = true;

 private:
  std::map<std::pair<std::type_index, std::string>, std::any> m_States;
};

// A part of the story whose state goes into each snapshot: printers, actors, UIs.
class IStateful {
 public:
  virtual ~IStateful() = default;

  virtual void SaveState(GameStateMap& state) = 0;
  virtual Runtime::Task<> LoadStateAsync(std::shared_ptr<const GameStateMap> state) = 0;
};

// Takes a snapshot each time a printed line waits for the reader, and can go back to one: the variables, what was
// printed, the actors and the UIs return as they were, and playback goes on from there. Also keeps the global save,
// the global variables, as JSON in the data folder.
class StateManager final : public Service {
 public:
  static constexpr size_t kRollbackDepth = 128;

  Runtime::Event<> OnRollbackFinished;

  Runtime::Task<> InitializeServiceAsync() override;
  void ResetService() override { m_Snapshots.clear(); }
  void DestroyService() override;

  // Parts that take part in snapshots; each is held weakly.
  void AddStateful(std::weak_ptr<IStateful> part);
  // An object of the scene that is IStateful.
  void AddStateful(Runtime::Handle<Runtime::Object> object);

  size_t SnapshotCount() const { return m_Snapshots.size(); }
  // The newest snapshot, or null.
  std::shared_ptr<GameStateMap> PeekRollback() const { return m_Snapshots.empty() ? nullptr : m_Snapshots.back(); }
  void PushRollbackSnapshot();
  // Whether some snapshot before the newest allows the reader to go back to it.
  bool CanRollbackPlayer() const;
  // To the newest snapshot before the current line that allows it. False when there is none.
  Runtime::Task<bool> RollbackPlayerAsync();
  // Restores a snapshot and plays on from it.
  Runtime::Task<> LoadSnapshotAsync(std::shared_ptr<const GameStateMap> snapshot);
  bool IsRollingBack() const { return m_RollingBack; }

  // The global variables, written beside and renamed.
  Runtime::Task<> SaveGlobalAsync();
  static std::string GlobalSavePath();

 private:
  struct Part {
    std::weak_ptr<IStateful> shared;
    Runtime::Handle<Runtime::Object> object;
  };
  // Null once it is gone; used at once, never kept across a wait.
  static IStateful* Resolve(const Part& part);
  void LoadGlobal();

  std::deque<std::shared_ptr<GameStateMap>> m_Snapshots;
  std::vector<Part> m_Parts;
  Runtime::Callback<void()> m_OnWaiting;
  bool m_RollingBack = false;
};

}  // namespace Fablet
