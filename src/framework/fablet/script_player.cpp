/*
 * Loads and caches story scripts and plays one of them as a loop over its commands. Begin sets the
 * position and raises m_Generation; Run then repeats three steps: wait while the wait flag is set,
 * execute the command at m_Next, work out the next index. Public calls do not touch the loop
 * itself: they change flags, complete or cancel the command token, or raise the generation, and
 * Run looks at these after each await. A run whose generation is out of date ends without changing
 * the player.
 */
#include "framework/fablet/script_player.h"

#include "framework/fablet/resources.h"
#include "framework/fablet/script.h"
#include "framework/fablet/ui.h"
#include "runtime/core/console.h"

namespace Fablet {

using namespace Runtime;

namespace {

// How long auto-play lets a shown line stand, before the configured delay and the play speed.
constexpr float kAutoPlaySeconds = 1.0f;

}  // namespace

std::string ScriptManager::PathOf(std::string_view nameOrPath) const {
  const std::string& prefix = Engine::Config().scriptsPrefix;
  // The slash test keeps a longer folder name apart: with the prefix Scripts, "Scripts/Prologue"
  // stays as it is, while "ScriptsOld/Prologue" still gets the prefix.
  if (prefix.empty() ||
      (nameOrPath.starts_with(prefix) && nameOrPath.size() > prefix.size() && nameOrPath[prefix.size()] == '/')) {
    return std::string(nameOrPath);
  }
  return fmt::format("{}/{}", prefix, nameOrPath);
}

Task<std::shared_ptr<Script>> ScriptManager::LoadScriptAsync(std::string nameOrPath) {
  const auto self = Engine::GetService<ScriptManager>();
  const std::string path = PathOf(nameOrPath);
  if (self) {
    if (const auto known = self->m_Scripts.find(path); known != self->m_Scripts.end()) co_return known->second;
  }
  auto& resources = Engine::GetServiceOrErr<ResourceProviderManager>();
  const Resource resource = co_await resources.LoadAsync<Script>(path);
  if (!resource.script) throw Error("'{}' is not a story script.", path);
  // Preloads one command after another. The script enters the cache only afterwards, so one whose
  // preloading throws is loaded again at the next request.
  for (const auto& command : resource.script->Playlist()) co_await command->PreloadResourcesAsync();
  // Asks for the service again, because it may have gone during the awaits.
  if (const auto manager = Engine::GetService<ScriptManager>()) manager->m_Scripts[path] = resource.script;
  co_return resource.script;
}

void ScriptManager::ResetService() {
  // Empties the map before anything is released, so the loop walks a copy that no call from a
  // command can change.
  for (const auto& [path, script] : std::exchange(m_Scripts, {})) {
    for (const auto& command : script->Playlist()) command->ReleaseResources();
  }
}

void ScriptPlayer::ResetService() {
  // Halt rather than Stop, so a reset raises no OnStop.
  Halt();
  m_Script.reset();
  m_Index = 0;
  m_AutoPlay = false;
  m_Skip = false;
  m_PlaySpeed = 1;
}

Command* ScriptPlayer::PlayedCommand() const {
  if (!m_Script || !m_Executing || m_Index < 0 || m_Index >= m_Script->CommandCount()) return nullptr;
  return m_Script->Playlist()[m_Index].get();
}

void ScriptPlayer::SetWaitingForInput(bool waiting) {
  m_WaitingForInput = waiting;
  if (!waiting) m_HeldForReader = false;
}

void ScriptPlayer::WaitForReader() {
  m_WaitingForInput = true;
  m_HeldForReader = true;
  m_WaitingSince = Engine::Time().Time();
  // Comes last, so that handlers find the flags and the time set. StateManager takes its rollback
  // snapshot on this event.
  OnWaitingForInput.RaiseGuarded();
}

void ScriptPlayer::SetAutoPlayEnabled(bool enabled) {
  if (m_AutoPlay == enabled) return;
  m_AutoPlay = enabled;
  // The auto-play wait counts from now, so a line that has stood for long does not vanish the
  // moment auto-play is switched on.
  m_WaitingSince = Engine::Time().Time();
  OnAutoPlay.RaiseGuarded(enabled);
}

void ScriptPlayer::SetSkipEnabled(bool enabled) {
  if (m_Skip == enabled) return;
  m_Skip = enabled;
  // Hurries the command that runs now. A line already held needs nothing here: Run's wait asks
  // ShouldAdvanceByItself, which sees m_Skip.
  if (enabled && m_Executing) m_CommandToken.Complete();
  OnSkip.RaiseGuarded(enabled);
}

void ScriptPlayer::SetPlaySpeed(float speed) {
  if (speed <= 0) throw Error("A play speed must be above 0, not {}.", speed);
  m_PlaySpeed = speed;
}

Task<> ScriptPlayer::LoadAndPlayAt(std::string path, std::optional<std::string> label, int index) {
  const auto self = shared_from_this();
  auto& scripts = Engine::GetServiceOrErr<ScriptManager>();
  const auto script = co_await scripts.LoadScriptAsync(path);
  if (label) {
    const auto found = script->IndexOfLabel(*label);
    if (!found) throw Error("The story script '{}' has no label '{}'.", script->Path(), *label);
    index = *found;
  }
  // The command count itself is allowed, for a label at the end; Run then stops at once. These
  // checks come before Stop, so a failed load or unknown label leaves the current playback alone.
  if (index < 0 || index > script->CommandCount()) {
    throw Error("The story script '{}' has no command {}.", script->Path(), index);
  }
  self->Stop();
  self->Begin(script, index, index, false);
  self->OnPlay.RaiseGuarded(script);
  // Not awaited, so this task completes without waiting for the script to finish.
  Run(self, self->m_Generation).KeepQuiet();
}

void ScriptPlayer::ResumeAt(int index) {
  if (!m_Script) throw Error("No story script is played.");
  if (index < 0 || index > m_Script->CommandCount()) {
    throw Error("The story script '{}' has no command {}.", m_Script->Path(), index);
  }
  Halt();
  Begin(m_Script, index, index, false);
  Run(weak_from_this(), m_Generation).KeepQuiet();
}

Task<> ScriptPlayer::RestoreAsync(std::string path, int index) {
  const auto self = shared_from_this();
  const auto script = co_await Engine::GetServiceOrErr<ScriptManager>().LoadScriptAsync(path);
  self->Halt();
  // The line at index is already on screen, so it counts as played and index + 1 comes next. Held
  // at command 4, playback goes on with 5.
  self->Begin(script, index + 1, index, true);
  // Must follow Begin, which clears this flag. Without it Continue, auto-play and skipping would
  // not end the wait.
  self->m_HeldForReader = true;
  Run(self, self->m_Generation).KeepQuiet();
}

void ScriptPlayer::Begin(ScriptPtr script, int next, int played, bool waiting) {
  m_Script = std::move(script);
  m_Index = played;
  m_Next = next;
  m_NextIndex.reset();
  m_Playing = true;
  m_WaitingForInput = waiting;
  m_HeldForReader = false;
  m_WaitingSince = Engine::Time().Time();
  ++m_Generation;
}

void ScriptPlayer::Stop() {
  if (!m_Playing) return;
  const ScriptPtr script = m_Script;
  // Halts first, so OnStop handlers see a player that no longer plays and may start another
  // script.
  Halt();
  OnStop.RaiseGuarded(script);
}

void ScriptPlayer::Halt() {
  // Makes every earlier run stale before its command is cancelled. m_Script and m_Index stay, so
  // ResumeAt still works after a halt.
  ++m_Generation;
  m_Playing = false;
  m_Executing = false;
  m_CommandToken.Cancel();
  m_CommandToken = {};
  m_WaitingForInput = false;
  m_HeldForReader = false;
  m_NextIndex.reset();
}

void ScriptPlayer::Continue() {
  if (InteractionBlocker::IsBlocking()) return;
  if (m_Executing) {
    m_CommandToken.Complete();
  } else if (m_HeldForReader) {
    SetWaitingForInput(false);
  }
}

void ScriptPlayer::JumpTo(std::string label, std::string scriptPath) {
  if (!m_Script) throw Error("No story script is played.");
  const auto scripts = Engine::GetService<ScriptManager>();
  if (scriptPath.empty() || (scripts && scripts->PathOf(scriptPath) == m_Script->Path())) {
    const auto index = label.empty() ? std::optional(0) : m_Script->IndexOfLabel(label);
    if (!index) throw Error("The story script '{}' has no label '{}'.", m_Script->Path(), label);
    // While a line waits for the reader, the jump takes the place of the next command.
    if (m_Executing) {
      // Run takes this in place of index + 1 once the command has ended. Writing m_Next here would
      // be lost, since Run overwrites it then.
      m_NextIndex = *index;
    } else {
      m_Next = *index;
    }
    return;
  }
  // The played script ends here, in the middle of its playlist, and the other one takes over.
  Stop();
  const Task<> jump =
      label.empty() ? LoadAndPlay(std::move(scriptPath)) : LoadAndPlayAtLabel(std::move(scriptPath), std::move(label));
  jump.KeepQuiet();
  // Nobody awaits the jump, so its failure is reported here.
  jump.Then([jump] {
    try {
      jump.Result();
    } catch (const std::exception& error) {
      Console::Error(fmt::format("Fablet: the jump to another script failed: {}", error.what()));
    }
  });
}

bool ScriptPlayer::ShouldAdvanceByItself() const {
  if (!m_HeldForReader) return false;
  if (m_Skip) return true;
  if (!m_AutoPlay) return false;
  // With a configured delay of 1 and a play speed of 2, the wait is (1 + 1) / 2 = 1 second.
  const float wait = (kAutoPlaySeconds + Engine::Config().autoPlayDelay) / m_PlaySpeed;
  return Engine::Time().Time() - m_WaitingSince >= wait;
}

// Holds the player weakly and compares generations, so a loop left over from an earlier play
// cannot drive the new one.
Task<> ScriptPlayer::Run(std::weak_ptr<ScriptPlayer> weak, uint64_t generation) {
  const auto current = [weak, generation]() -> std::shared_ptr<ScriptPlayer> {
    auto self = weak.lock();
    return self && self->IsCurrent(generation) ? self : nullptr;
  };
  while (true) {
    auto self = current();
    if (!self) co_return;
    if (self->m_WaitingForInput) {
      co_await Wait::Until({weak, [current] {
                              const auto player = current();
                              return !player || !player->m_WaitingForInput || player->ShouldAdvanceByItself();
                            }});
      self = current();
      if (!self) co_return;
      self->SetWaitingForInput(false);
    }
    const int index = self->m_Next;
    const int count = self->m_Script->CommandCount();
    if (index >= count) {
      // Keeps PlayedIndex on the last command, or on 0 for an empty script.
      self->m_Index = std::max(count - 1, 0);
      self->Stop();
      co_return;
    }
    self->m_Index = index;
    self->m_CommandToken = {};
    // While skipping, the command starts with a token that already asks it to finish.
    if (self->m_Skip) self->m_CommandToken.Complete();
    self->m_Executing = true;
    self->OnCommandStarted.RaiseGuarded(index);
    Command& command = *self->m_Script->Playlist()[index];
    const AsyncToken token = self->m_CommandToken.Token();
    // The script owns the command, so this copy keeps it alive even if the player turns to another
    // script meanwhile.
    const ScriptPtr script = self->m_Script;
    self.reset();
    try {
      // A cancelled command ends quietly. Any other standard exception is logged, and playback
      // goes on with the next command.
      co_await command.ExecuteAsync(token);
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
      Console::Error(fmt::format("Fablet: '{}' at {}, line {}, failed: {}", command.Alias(), script->Path(),
                                 command.GetPlace().lineNumber, error.what()));
    }
    self = current();
    // After a halt or a new play, the fields below belong to someone else and must stay untouched.
    if (!self) co_return;
    self->m_Executing = false;
    self->m_Next = self->m_NextIndex.value_or(index + 1);
    self->m_NextIndex.reset();
  }
}

}  // namespace Fablet
