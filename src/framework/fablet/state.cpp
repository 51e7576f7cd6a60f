/*
 * Keeps rollback snapshots of the story and saves global variables to a JSON file. Each time a
 * printed line begins to wait, the player's event leads to PushRollbackSnapshot, which records the
 * script position, the local variables and the state of the registered parts. RollbackPlayerAsync
 * drops the newest snapshots until it meets one that allows a return, and LoadSnapshotAsync puts
 * that one back and hands the position to the player. Global variables are not part of a rollback;
 * they pass only through SaveGlobalAsync and LoadGlobal.
 */
#include "framework/fablet/state.h"

#include <nlohmann/json.hpp>

#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "runtime/core/console.h"
#include "runtime/core/json.h"
#include "runtime/os/files.h"
#include "runtime/scene/application.h"

namespace Fablet {

using namespace Runtime;

Task<> StateManager::InitializeServiceAsync() {
  LoadGlobal();
  if (const auto player = Engine::GetService<ScriptPlayer>()) {
    // Kept as a member so that DestroyService can remove the same handler. It looks the manager up
    // at each call instead of capturing this.
    m_OnWaiting = {player, [](void) {
                     if (const auto state = Engine::GetService<StateManager>()) state->PushRollbackSnapshot();
                   }};
    player->OnWaitingForInput.Add(m_OnWaiting);
  }
  return Task<>::Completed();
}

void StateManager::DestroyService() {
  if (const auto player = Engine::GetService<ScriptPlayer>()) player->OnWaitingForInput.Remove(m_OnWaiting);
  m_Snapshots.clear();
  m_Parts.clear();
}

void StateManager::AddStateful(std::weak_ptr<IStateful> part) { m_Parts.push_back({std::move(part), nullptr}); }

void StateManager::AddStateful(Handle<Object> object) { m_Parts.push_back({{}, object}); }

// A part is registered either as an object handle or as a weak pointer. The answer is null when
// the part is gone or the object is not stateful, and it does not own the part.
IStateful* StateManager::Resolve(const Part& part) {
  if (part.object) return dynamic_cast<IStateful*>(part.object.Get());
  return part.shared.lock().get();
}

void StateManager::PushRollbackSnapshot() {
  const auto player = Engine::GetService<ScriptPlayer>();
  // While a rollback restores things, a line that begins to wait must not add a snapshot of the
  // half-restored state.
  if (!player || !player->PlayedScript() || m_RollingBack) return;
  auto snapshot = std::make_shared<GameStateMap>();
  snapshot->scriptPath = player->PlayedScript()->Path();
  snapshot->playlistIndex = player->PlayedIndex();
  if (const auto variables = Engine::GetService<CustomVariableManager>()) snapshot->variables = variables->Locals();
  // Parts that are gone are dropped first, which is why the loop below uses Resolve without a null
  // check.
  std::erase_if(m_Parts, [](const Part& part) { return !Resolve(part); });
  for (const Part& part : m_Parts) Resolve(part)->SaveState(*snapshot);
  m_Snapshots.push_back(std::move(snapshot));
  if (m_Snapshots.size() > kRollbackDepth) m_Snapshots.pop_front();
}

bool StateManager::CanRollbackPlayer() const {
  // The newest snapshot does not count, since it is the line on screen. Writing i + 1 instead of
  // size() - 1 keeps an empty list from wrapping around.
  for (size_t i = 0; i + 1 < m_Snapshots.size(); ++i) {
    if (m_Snapshots[i]->playerRollbackAllowed) return true;
  }
  return false;
}

Task<bool> StateManager::RollbackPlayerAsync() {
  if (m_RollingBack) co_return false;
  // The newest snapshot is the line that waits now; the reader goes back from there.
  while (m_Snapshots.size() > 1) {
    // With snapshots A, B and C, where B forbids a return, C and B are dropped and A is loaded. A
    // stays in the list as the line that waits now.
    m_Snapshots.pop_back();
    if (m_Snapshots.back()->playerRollbackAllowed) {
      const auto target = m_Snapshots.back();
      co_await LoadSnapshotAsync(target);
      co_return true;
    }
  }
  co_return false;
}

Task<> StateManager::LoadSnapshotAsync(std::shared_ptr<const GameStateMap> snapshot) {
  auto& player = Engine::GetServiceOrErr<ScriptPlayer>();
  const auto self = Engine::GetService<StateManager>();
  // Set before the first await, so a second rollback request answers false in the meantime.
  self->m_RollingBack = true;
  player.Halt();
  // The exception is kept so that m_RollingBack is cleared before it goes on to the caller. After
  // a failure the player stays halted.
  std::exception_ptr failure;
  try {
    if (const auto variables = Engine::GetService<CustomVariableManager>()) {
      // Variables come back before the parts, so a part that reads them while loading sees the
      // restored values.
      variables->RestoreLocals(snapshot->variables);
    }
    if (!player.PlayedScript() || player.PlayedScript()->Path() != snapshot->scriptPath) {
      const auto scripts = Engine::GetService<ScriptManager>();
      if (scripts) co_await scripts->LoadScriptAsync(snapshot->scriptPath);
    }
    // A copy, because parts may be registered during the awaits, which would invalidate an
    // iteration over the member.
    const std::vector<Part> parts = self->m_Parts;
    for (const Part& part : parts) {
      if (IStateful* stateful = Resolve(part)) co_await stateful->LoadStateAsync(snapshot);
    }
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  self->m_RollingBack = false;
  if (failure) std::rethrow_exception(failure);
  if (const auto current = Engine::GetService<ScriptPlayer>()) {
    // RestoreAsync sets the wait without raising OnWaitingForInput, so the restored line does not
    // get a second snapshot.
    co_await current->RestoreAsync(snapshot->scriptPath, snapshot->playlistIndex);
  }
  self->OnRollbackFinished.RaiseGuarded();
}

std::string StateManager::GlobalSavePath() {
  return (Application::PersistentPath() / "Fablet" / "GlobalSave.json").string();
}

Task<> StateManager::SaveGlobalAsync() {
  Json saved = Json::object();
  if (const auto variables = Engine::GetService<CustomVariableManager>()) {
    for (const auto& [name, value] : variables->Globals()) {
      // Each value is written as its own JSON type, which is how LoadGlobal tells numbers,
      // booleans and strings apart again.
      switch (value.Type()) {
        case CustomVariableValueType::Numeric:
          saved[name] = value.Number();
          break;
        case CustomVariableValueType::Boolean:
          saved[name] = value.Boolean();
          break;
        case CustomVariableValueType::String:
          saved[name] = value.String();
          break;
      }
    }
  }
  const Path path = GlobalSavePath();
  std::filesystem::create_directories(path.parent_path());
  ReplaceFile(path, WriteJson(Json{{"variables", saved}}, 2));
  return Task<>::Completed();
}

void StateManager::LoadGlobal() {
  const auto variables = Engine::GetService<CustomVariableManager>();
  const auto bytes = ReadFileIfPresent(GlobalSavePath());
  // No save file is the normal case at a first start, and the variables then keep the values they
  // have.
  if (!variables || !bytes) return;
  try {
    const JsonNode root = JsonNode::Parse(*bytes, GlobalSavePath());
    for (const auto& [name, value] : root["variables"].Members()) {
      // Names in the file that do not count as global are skipped, so the save cannot set local
      // variables.
      if (!CustomVariableManager::IsGlobal(name)) continue;
      if (value.IsBool()) {
        variables->SetVariableValue(std::string(name), CustomVariableValue(value.Bool()));
      } else if (value.IsNumber()) {
        variables->SetVariableValue(std::string(name), CustomVariableValue(value.Float()));
      } else {
        variables->SetVariableValue(std::string(name), CustomVariableValue(value.Text()));
      }
    }
  } catch (const std::exception& error) {
    // A save that does not parse gives a warning and does not keep the service from starting.
    Console::Warning(fmt::format("The story's global save is unreadable and starts anew: {}", error.what()));
  }
}

}  // namespace Fablet
