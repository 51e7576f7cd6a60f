#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/base/framework_component.h"
#include "runtime/scene/task.h"

namespace Runtime {
class Camera;
}

namespace Fablet {
class Script;
}

namespace GamePlay {

// How the game plays stories: it starts the story engine once, with the story clock of FabletTime, keeps the
// engine's locale in step with the game's language, and plays a story for the scripts, with the player's names, their
// tempo and auto-play, the story analytics and a callback at its end. One story plays at a time; a new one supersedes
// the one before, whose end is then never reported.
class FabletComponent final : public Framework::FrameworkComponent {
 public:
  using StoryArgs = std::map<std::string, std::string>;

  // Without waiting. The callback runs once the engine is ready, and only then; `onFailure` after the failure has
  // been logged.
  void Initialize(Runtime::Action callback) { Initialize(std::move(callback), {}); }
  void Initialize(Runtime::Action callback, Runtime::Action onFailure);
  // An empty script name plays the engine's start-game script. Every "stroyId" that is a multiple of 100 is a first.
  void PlayScripts(int stroyId = 0, std::string scriptName = {}, Runtime::Action callback = {},
                   Runtime::Action onPlay = {}, bool openControlUI = true, StoryArgs args = {});
  // Ends the story now: the story-left event, the analytics, the callback and the cleanup.
  void OnLeave();
  void OnReset();
  // Stores the player's auto-play as the script player has it; the argument is ignored.
  void SaveAutoPlay(bool autoPlay = false);
  bool IsInitialized() const;
  // Throws when the engine has no camera.
  Runtime::Handle<Runtime::Camera> GetFabletCamera() const;
  bool GetRevealInstantly() const;
  void SetRevealInstantly(bool reveal);
  // Lets go of the engine; a later Initialize starts it anew.
  void Teardown();

  // The story engine's locale for the game's language.
  static std::string GetFabletLocaleTag();

 private:
  REFLECTED(FabletComponent);

  // One call of PlayScripts, for as long as it is the current one.
  struct Session {
    std::string script;
    Runtime::Action callback;
    Runtime::Action onPlay;
    bool openControlUI = true;
    // What it subscribed to the script player, removed when it ends or is superseded.
    Runtime::Callback<void(std::shared_ptr<Fablet::Script>)> onPlayHandler;
    bool detached = false;
    // Its script has begun: before, a stop is that of whatever played earlier.
    bool played = false;
  };
  using SessionPtr = std::shared_ptr<Session>;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static Runtime::Task<> InitializeAsync(Runtime::Handle<FabletComponent> self);
  static Runtime::Task<> StartEngine(Runtime::Handle<FabletComponent> self);
  static Runtime::Task<> EnsureEngineReadyAsync(Runtime::Handle<FabletComponent> self);
  static Runtime::Task<> UpdateLanguageAsync(Runtime::Handle<FabletComponent> self);
  static Runtime::Task<> EnsureLocaleMatchedAsync(Runtime::Handle<FabletComponent> self);
  static Runtime::Task<> EnsureCharacterDisplayNamesLoadedAsync();
  static Runtime::Task<> PlayScriptsAsync(Runtime::Handle<FabletComponent> self, SessionPtr session);
  static Runtime::Task<> Guarded(Runtime::Handle<FabletComponent> self, SessionPtr session);
  static Runtime::Routine DeferredMemoryRelease();

  void OnLanguageChanged();
  void OnApplicationPause(bool paused);
  bool IsAbandoned(const SessionPtr& session) const;
  void ApplyPlayerStoryVariables(const StoryArgs& args) const;
  void ApplyPersistedStoryPlaybackTempo() const;
  void SaveStoryTimeScale() const;
  void SubscribeStopHandler();
  void SubscribeSession(const SessionPtr& session);
  void DetachSession(const SessionPtr& session);
  void OnPlay(const SessionPtr& session);
  void OnSkipClick();
  void OnStoryClick(const std::string& key);
  void PlayerOnOnStop(std::shared_ptr<Fablet::Script> script);
  void EndSession(const SessionPtr& session);
  void InvokePendingSessionCallback();
  void EnsureStoryCleanup(bool deactivateRoot);
  void ResetStoryCustomUIs() const;
  void ShowStory(bool shown) const;
  void TrackStoryFinish() const;
  void Track(const std::string& eventKey, int step, bool withFirst) const;
  static int BacklogCount();
  std::string SettingKey(std::string_view suffix) const;

  std::map<std::string, Runtime::Action> m_Callbacks;
  bool m_Leaved = false;
  bool m_StoryCleanupDone = false;
  bool m_StoryCallbackInvoked = false;
  Runtime::Action m_PendingSessionCallback;
  Runtime::RoutineHandle m_MemoryRelease;
  int m_storyId = -1;
  int isFirst = 0;
  std::string m_PlayingScript;
  std::optional<StoryArgs> m_PendingStoryArgs;
  std::optional<Runtime::Task<>::Source> m_EngineReadyTCS;
  std::optional<Runtime::Task<>::Source> m_LocaleTCS;
  bool m_EngineReady = false;
  SessionPtr m_Session;
  Runtime::Handle<Runtime::Object> m_StoryAudio;
};

}  // namespace GamePlay
