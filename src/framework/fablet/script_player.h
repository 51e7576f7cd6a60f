#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/fablet/async_token.h"
#include "framework/fablet/engine.h"
#include "runtime/core/event.h"

namespace Fablet {

class Command;
class Script;

// Loads scripts through the resource providers, under the scripts prefix, and keeps them while they are in use.
class ScriptManager final : public Service {
 public:
  // Lets go of the scripts and what their commands hold.
  void ResetService() override;
  void DestroyService() override { ResetService(); }

  // "Prologue" and "Scripts/Prologue" name the same script.
  std::string PathOf(std::string_view nameOrPath) const;
  // Throws when no provider has it or it does not parse.
  Runtime::Task<std::shared_ptr<Script>> LoadScriptAsync(std::string nameOrPath);

 private:
  std::map<std::string, std::shared_ptr<Script>, std::less<>> m_Scripts;
};

// Plays one script at a time, command by command. A printed line holds playback until the reader goes on (or
// auto-play or skipping does); so does the wait flag, which anyone may set. Stopping, rolling back or a new play end
// the commands in flight through their token.
class ScriptPlayer final : public Service, public std::enable_shared_from_this<ScriptPlayer> {
 public:
  using ScriptPtr = std::shared_ptr<Script>;

  Runtime::Event<ScriptPtr> OnPlay;
  Runtime::Event<ScriptPtr> OnStop;
  Runtime::Event<bool> OnAutoPlay;
  Runtime::Event<bool> OnSkip;
  Runtime::Event<> OnSkipClicked;
  Runtime::Event<const std::string&> OnStoryClicked;
  // Before a command runs, with its index.
  Runtime::Event<int> OnCommandStarted;
  // When a printed line begins to wait for the reader.
  Runtime::Event<> OnWaitingForInput;

  void ResetService() override;
  void DestroyService() override { ResetService(); }

  const ScriptPtr& PlayedScript() const { return m_Script; }
  int PlayedIndex() const { return m_Index; }
  bool IsPlaying() const { return m_Playing; }
  // The command that runs now, if any.
  Command* PlayedCommand() const;

  bool WaitingForInput() const { return m_WaitingForInput; }
  void SetWaitingForInput(bool waiting);
  // For a printed line: playback holds until the reader, auto-play or skipping goes on.
  void WaitForReader();
  bool AutoPlayActive() const { return m_AutoPlay; }
  void SetAutoPlayEnabled(bool enabled);
  bool SkipActive() const { return m_Skip; }
  void SetSkipEnabled(bool enabled);
  float PlaySpeed() const { return m_PlaySpeed; }
  // Above 0; it divides the reveal delay and the auto-play wait.
  void SetPlaySpeed(float speed);

  // Each completes once the script has loaded and begun to play, and stops the one that played before. An unknown
  // label is an error.
  Runtime::Task<> LoadAndPlay(std::string path) { return LoadAndPlayAt(std::move(path), std::nullopt, 0); }
  Runtime::Task<> LoadAndPlayAtLabel(std::string path, std::string label) {
    return LoadAndPlayAt(std::move(path), std::move(label), 0);
  }
  Runtime::Task<> LoadAndPlayAtIndex(std::string path, int index) {
    return LoadAndPlayAt(std::move(path), std::nullopt, index);
  }
  // Plays the played script from that command.
  void ResumeAt(int index);
  // After a rollback: the script at that command, which waits for the reader as it did then. No play event.
  Runtime::Task<> RestoreAsync(std::string path, int index);
  // Ends playback and raises OnStop. Nothing when nothing plays.
  void Stop();
  // Ends playback without a word, for a rollback.
  void Halt();

  // The reader taps: the line being revealed shows whole, or the one shown lets playback go on.
  void Continue();
  // For commands: where playback goes after the one that runs now. In another script, that one is loaded.
  void JumpTo(std::string label, std::string scriptPath = {});

 private:
  Runtime::Task<> LoadAndPlayAt(std::string path, std::optional<std::string> label, int index);
  void Begin(ScriptPtr script, int next, int played, bool waiting);
  static Runtime::Task<> Run(std::weak_ptr<ScriptPlayer> weak, uint64_t generation);
  // Whether the run of that generation may go on.
  bool IsCurrent(uint64_t generation) const { return m_Playing && m_Generation == generation; }
  bool ShouldAdvanceByItself() const;

  ScriptPtr m_Script;
  int m_Index = 0;  // played
  int m_Next = 0;   // to play when the wait is over
  std::optional<int> m_NextIndex;
  uint64_t m_Generation = 0;
  AsyncTokenSource m_CommandToken;
  bool m_Playing = false;
  bool m_Executing = false;
  bool m_WaitingForInput = false;
  bool m_HeldForReader = false;  // by a printed line, rather than by a UI
  bool m_AutoPlay = false;
  bool m_Skip = false;
  float m_PlaySpeed = 1;
  float m_WaitingSince = 0;
};

}  // namespace Fablet
