/*
 * Runs a story as a chain of awaited steps: PlayScripts makes a new session current, and
 * PlayScriptsAsync waits for the engine, the locale and the character names before it hands the
 * script to the script player. The player's events come back through OnPlay and PlayerOnOnStop, or
 * the game calls OnLeave; both endings meet in InvokePendingSessionCallback, which fires at most
 * once per story and leads to EndSession and the cleanup. The component can be destroyed while a
 * task waits, so the tasks that need it are static, take a handle and test it again before they
 * touch members after a wait.
 */
#include "client/story/fablet_component.h"

#include "client/platform/platform_component.h"
#include "client/services/cameras/camera_base.h"
#include "client/services/cameras/camera_manager.h"
#include "client/services/localisation/loc.h"
#include "client/services/sound/sound.h"
#include "client/shell/game_events.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/story/fablet_ext.h"
#include "client/story/fablet_time.h"
#include "client/story/screens/effect_screens.h"
#include "client/story/screens/leave_screens.h"
#include "client/story/story_audio.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/fablet/actors.h"
#include "framework/fablet/control_panel.h"
#include "framework/fablet/printers.h"
#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/text.h"
#include "framework/fablet/variables.h"
#include "framework/settings/setting_component.h"
#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/scene/application.h"
#include "runtime/scene/game_object.h"

namespace GamePlay {

using namespace Runtime;
using Fablet::Engine;
namespace Log = Framework::Log;

namespace {

// These suffixes follow the user id in a setting key, so user 42 keeps auto-play under 42_autoPlay
// and accounts on one device do not share it. Without a user id the key is the bare suffix.
constexpr char kAutoPlay[] = "_autoPlay";
constexpr char kStoryTimeScale[] = "_storyTimeScale";
// Above this, a tempo is the control panel's fast-forward rather than the player's choice.
constexpr float kLargestStoredTimeScale = 2.01f;

Handle<GameObject> EngineRoot() { return Engine::Root(); }

// Looked up anew at each use, since the engine can be destroyed and restarted between two calls;
// callers test the result for null.
std::shared_ptr<Fablet::ScriptPlayer> Player() { return Engine::GetService<Fablet::ScriptPlayer>(); }

}  // namespace

void FabletComponent::Awake() {
  FrameworkComponent::Awake();
  ::Engine::Loc::OnLanguageChanged().Add({this, &FabletComponent::OnLanguageChanged});
  Application::On().pause.Add({this, &FabletComponent::OnApplicationPause});
}

void FabletComponent::Update() { Engine::UpdateTime(); }

void FabletComponent::OnDestroy() { Teardown(); }

void FabletComponent::OnApplicationPause(bool paused) { Engine::Time().OnApplicationPause(paused); }

void FabletComponent::Teardown() {
  ::Engine::Loc::OnLanguageChanged().Remove({this, &FabletComponent::OnLanguageChanged});
  m_EngineReady = false;
  // A start or locale switch still under way holds its own copy of the source and completes that,
  // so dropping the members here strands no waiter.
  m_EngineReadyTCS.reset();
  m_LocaleTCS.reset();
  ::Engine::Sound::AttachStoryAudio(nullptr);
  // The sound service lets go of the audio object before it is destroyed. Clearing the member
  // makes the next StartEngine create a new one.
  DestroyImmediate(std::exchange(m_StoryAudio, nullptr));
  Engine::Destroy();
}

// ---- Initialisation ----

void FabletComponent::Initialize(Action callback, Action onFailure) {
  const Task<> work = InitializeAsync(this);
  work.KeepQuiet();
  const Handle<FabletComponent> self = this;
  work.Then([self, work, callback, onFailure] {
    try {
      // Rethrows whatever the task failed with; this is how a failed start gets to the log and to
      // onFailure.
      work.Result();
    } catch (const std::exception& error) {
      Log::Error("Fablet Initialize failed: {0}", error.what());
      onFailure();
      return;
    }
    // Outside the try block, so an exception thrown by the callback is not reported as a failed
    // start.
    callback();
    if (const auto player = Player(); self && player) {
      player->OnStop.Add({self, &FabletComponent::PlayerOnOnStop});
    }
  });
}

// Returns at once when ready, joins a start that is already running, and otherwise starts the
// engine itself. A failed start leaves no trace, so the next call tries again.
Task<> FabletComponent::InitializeAsync(Handle<FabletComponent> self) {
  // Destroyed by someone else since: it is started anew, and its new script player heard.
  if (self->m_EngineReady && !Engine::Initialized()) {
    self->m_EngineReady = false;
    self->m_EngineReadyTCS.reset();
  }
  if (self->m_EngineReady) co_return;
  if (self->m_EngineReadyTCS) {
    // The task is copied out first, because the member can be reset, or the component destroyed,
    // during the wait.
    const Task<> running = self->m_EngineReadyTCS->GetTask();
    co_await running;
    co_return;
  }
  const Task<>::Source source;
  // Its failure reaches whoever waits, and is logged once, by Initialize.
  source.GetTask().KeepQuiet();
  self->m_EngineReadyTCS = source;
  // Held so that the same exception goes to those waiting on the source and to this caller.
  std::exception_ptr failure;
  try {
    co_await StartEngine(self);
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  if (failure) {
    // The state is cleared before the waiters hear of the failure, so one that retries begins a
    // new start instead of joining the failed one.
    if (self) {
      self->m_EngineReadyTCS.reset();
      self->m_EngineReady = false;
    }
    source.Fail(failure);
    std::rethrow_exception(failure);
  }
  // Also reached when the component was destroyed during the start, as StartEngine then returns
  // without an error. Completion alone does not prove that the component is alive.
  source.Complete();
}

Task<> FabletComponent::StartEngine(Handle<FabletComponent> self) {
  // Started elsewhere, by a tool: this waits for that one rather than for a source nobody completes.
  if (Engine::Initializing()) co_await Engine::InitializeAsync();
  if (!self) co_return;
  // True when this call starts the engine itself. The camera set-up and the hiding of the root
  // below are for that case; an engine that was already running keeps its visibility.
  const bool fresh = !Engine::Initialized();
  if (fresh) {
    co_await Engine::InitializeAsync(nullptr, {}, std::make_shared<FabletTime>());
    if (!self) co_return;
    if (!Engine::Initialized()) throw Error("The story engine was destroyed while it started.");
    const auto cameras = Engine::GetService<Fablet::CameraManager>();
    if (cameras && cameras->Camera()) {
      const auto object = cameras->Camera()->GetGameObject();
      if (!object->GetComponent<::Engine::FabletCamera>()) object->AddComponent<::Engine::FabletCamera>();
      // A story that waited for the engine is to be seen when it plays.
      if (!self->m_Session || self->IsAbandoned(self->m_Session)) object->SetActive(false);
    }
  }
  // A locale that cannot be selected fails the whole start, as the error is rethrown. The next
  // attempt finds the engine initialised and carries on from this step.
  co_await UpdateLanguageAsync(self);
  if (!self) co_return;
  // Kept across repeated starts; Teardown is what empties it.
  if (!self->m_StoryAudio) {
    const auto audio = Create<StoryAudio>();
    self->m_StoryAudio = audio;
    ::Engine::Sound::AttachStoryAudio(audio);
  }
  ::Engine::Sound::ApplyGameSoundSettingsToFablet();
  // Set after the locale and the audio are in place, because EnsureEngineReadyAsync lets a story
  // proceed on this flag.
  self->m_EngineReady = true;
  self->SubscribeStopHandler();
  if (fresh && (!self->m_Session || self->IsAbandoned(self->m_Session))) {
    if (const auto root = EngineRoot()) root->SetActive(false);
  }
}

Task<> FabletComponent::EnsureEngineReadyAsync(Handle<FabletComponent> self) {
  if (!self->IsInitialized()) co_await InitializeAsync(self);
}

// Whoever becomes ready hears the end of every story, however the initialisation was started.
void FabletComponent::SubscribeStopHandler() {
  const auto player = Player();
  const Callback<void(std::shared_ptr<Fablet::Script>)> handler{this, &FabletComponent::PlayerOnOnStop};
  if (player && !player->OnStop.Contains(handler)) player->OnStop.Add(handler);
}

// ---- Locale ----

std::string FabletComponent::GetFabletLocaleTag() {
  using Language = Framework::Language;
  Language language = ::Engine::Loc::Instance()->CurrentLang;
  // A game set to simplified Chinese plays its stories in English. Other languages use the name of
  // their asset folder as the locale tag.
  if (language == Language::ChineseSimplified) language = Language::English;
  return ::Engine::Loc::GetLangAssetFolder(language);
}

// Nobody waits for this switch. If it fails, EnsureLocaleMatchedAsync sees the differing tag
// before the next story and tries again.
void FabletComponent::OnLanguageChanged() { UpdateLanguageAsync(this).KeepQuiet(); }

Task<> FabletComponent::UpdateLanguageAsync(Handle<FabletComponent> self) {
  // One selection runs at a time. This is a loop because several callers may wake from the same
  // wait, and the first of them can already have begun another selection.
  while (self && self->m_LocaleTCS) {
    const Task<> running = self->m_LocaleTCS->GetTask();
    co_await running;
  }
  if (!self) co_return;
  const Task<>::Source source;
  self->m_LocaleTCS = source;
  std::exception_ptr failure;
  try {
    if (const auto localization = Engine::GetService<Fablet::LocalizationManager>();
        Engine::Initialized() && localization) {
      // The tag is read here, after any wait, so the last caller in the queue selects the language
      // that is current by then.
      co_await localization->SelectLocaleAsync(GetFabletLocaleTag());
    }
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  // Emptied before the source completes; a waiter that still found it set would go round the loop
  // again on a finished task.
  if (self) self->m_LocaleTCS.reset();
  // Completed on failure too: waiters are just queueing for their own turn, and the error belongs
  // to the caller whose selection failed.
  source.Complete();
  if (failure) std::rethrow_exception(failure);
}

Task<> FabletComponent::EnsureLocaleMatchedAsync(Handle<FabletComponent> self) {
  const auto localization = Engine::GetService<Fablet::LocalizationManager>();
  if (Engine::Initialized() && localization && localization->SelectedLocale() != GetFabletLocaleTag()) {
    co_await UpdateLanguageAsync(self);
  }
}

Task<> FabletComponent::EnsureCharacterDisplayNamesLoadedAsync() {
  const auto texts = Engine::GetService<Fablet::TextManager>();
  const auto characters = Engine::GetService<Fablet::CharacterManager>();
  if (!Engine::Initialized() || !texts || !characters) co_return;
  constexpr auto kNames = Fablet::CharacterManager::kNamesDocument;
  // Both conditions count: a document marked as loaded that can no longer be fetched is loaded
  // again.
  if (!texts->GetDocumentLoader().IsLoaded(kNames) || !texts->GetDocument(kNames)) {
    co_await texts->GetDocumentLoader().LoadAsync(kNames, characters.get());
  }
}

// ---- Sessions ----

void FabletComponent::PlayScripts(int stroyId, std::string scriptName, Action callback, Action onPlay,
                                  bool openControlUI, StoryArgs args) {
  // A release left over from the last story would otherwise run in the middle of this one, so it
  // is stopped and settled before anything new loads.
  if (m_MemoryRelease) {
    std::exchange(m_MemoryRelease, {}).Stop();
    FabletExt::FlushStoryMemoryRelease();
  }
  // The id carries the story number in front of its last two digits: 1203 gives story 12 and
  // isFirst 0, 1200 gives story 12 and isFirst 1.
  m_storyId = stroyId / 100;
  isFirst = stroyId % 100 == 0 ? 1 : 0;
  m_PlayingScript = scriptName;
  // Left set from the last story, these would make IsAbandoned drop the new session at its first
  // check and EnsureStoryCleanup skip its cleanup.
  m_Leaved = m_StoryCleanupDone = m_StoryCallbackInvoked = false;
  m_PendingStoryArgs = std::move(args);

  const auto session = std::make_shared<Session>();
  session->script = scriptName;
  session->callback = std::move(callback);
  session->onPlay = std::move(onPlay);
  session->openControlUI = openControlUI;
  // The superseded session just loses its subscriptions; no cleanup runs, as the new story takes
  // over the running engine.
  if (const auto superseded = std::exchange(m_Session, session)) DetachSession(superseded);
  // The weak pointer keeps a stored end action from prolonging the life of a superseded session;
  // once that session is gone the action does nothing.
  const Action end{this, [this, weak = std::weak_ptr(session)] {
                     if (const auto ended = weak.lock()) EndSession(ended);
                   }};
  m_PendingSessionCallback = end;
  // The same action is kept under the script's name, where InvokePendingSessionCallback looks
  // first. An unnamed start script has just the pending one.
  if (!scriptName.empty()) m_Callbacks[scriptName] = end;

  ShowStory(true);
  Guarded(this, session).KeepQuiet();
}

Task<> FabletComponent::Guarded(Handle<FabletComponent> self, SessionPtr session) {
  try {
    co_await PlayScriptsAsync(self, session);
  } catch (const std::exception& error) {
    Log::Error("Fablet PlayScripts failed: {0}", error.what());
    // A story that fails to start ends like one the player left, so its callback still runs and
    // the game is not kept waiting. The failure of a superseded session must not end its
    // successor.
    if (self && self->m_Session == session) self->OnLeave();
  }
}

// m_Session stays set after a story ends, so comparing sessions shows just that a newer one took
// over; the two flags tell that the current one was left or has finished.
bool FabletComponent::IsAbandoned(const SessionPtr& session) const {
  return session != m_Session || m_Leaved || m_StoryCallbackInvoked;
}

// Each wait before the play call is followed by a check, since the player can leave or another
// story can begin meanwhile. An abandoned session returns quietly, before it has subscribed or
// tracked anything.
Task<> FabletComponent::PlayScriptsAsync(Handle<FabletComponent> self, SessionPtr session) {
  co_await EnsureEngineReadyAsync(self);
  if (!self || self->IsAbandoned(session)) co_return;
  // Repeated because the call in PlayScripts may have come before the engine had a root to show.
  self->ShowStory(true);
  co_await EnsureLocaleMatchedAsync(self);
  if (!self || self->IsAbandoned(session)) co_return;
  ::Engine::Sound::ApplyGameSoundSettingsToFablet();
  co_await EnsureCharacterDisplayNamesLoadedAsync();
  if (!self || self->IsAbandoned(session)) co_return;
  self->ApplyPlayerStoryVariables(self->m_PendingStoryArgs.value_or(StoryArgs()));
  self->Track("story_start", 0, true);
  auto& player = Engine::GetServiceOrErr<Fablet::ScriptPlayer>();
  self->ApplyPersistedStoryPlaybackTempo();
  // Must precede LoadAndPlay, or the start of the script would go unheard: played would stay false
  // and PlayerOnOnStop would ignore the story's end.
  self->SubscribeSession(session);
  const std::string path = session->script.empty() ? Engine::Config().startGameScript : session->script;
  if (const auto ui = Engine::GetService<Fablet::UIManager>()) {
    // The backlog's message count serves as the analytics step, so lines of an earlier story must
    // not be counted in this one.
    if (const auto backlog = ui->GetUI<Fablet::BacklogUI>()) backlog->Clear();
  }
  co_await player.LoadAndPlay(path);
}

void FabletComponent::SubscribeSession(const SessionPtr& session) {
  const auto player = Player();
  if (!player) return;
  // The handler is stored in the session itself; capturing a shared pointer here would make a
  // cycle that keeps the session alive.
  session->onPlayHandler = {this, [this, weak = std::weak_ptr(session)](const std::shared_ptr<Fablet::Script>&) {
                              if (const auto played = weak.lock()) OnPlay(played);
                            }};
  player->OnPlay.Add(session->onPlayHandler);
  player->OnAutoPlay.Add({this, &FabletComponent::SaveAutoPlay});
  player->OnSkipClicked.Add({this, &FabletComponent::OnSkipClick});
  player->OnStoryClicked.Add({this, &FabletComponent::OnStoryClick});
}

// Each session subscribed one of each; the latest addition of the three shared ones is its own.
void FabletComponent::DetachSession(const SessionPtr& session) {
  // A session superseded before it subscribed has no handler and must not remove the shared ones.
  // The flag makes a second call harmless.
  if (std::exchange(session->detached, true) || !session->onPlayHandler) return;
  const auto player = Player();
  if (!Engine::Initialized() || !player) return;
  player->OnPlay.Remove(session->onPlayHandler);
  player->OnAutoPlay.Remove({this, &FabletComponent::SaveAutoPlay});
  player->OnSkipClicked.Remove({this, &FabletComponent::OnSkipClick});
  player->OnStoryClicked.Remove({this, &FabletComponent::OnStoryClick});
}

void FabletComponent::OnPlay(const SessionPtr& session) {
  // From here on a stop can end this story; see PlayerOnOnStop.
  session->played = true;
  ApplyPlayerStoryVariables(m_PendingStoryArgs.value_or(StoryArgs()));
  if (session->openControlUI) {
    if (const auto ui = Engine::GetService<Fablet::UIManager>()) {
      if (const auto panel = ui->GetUI<Fablet::ControlPanelUI>()) panel->Show();
    }
  }
  // Removed on the first start, so a further script started within the same story does not call
  // onPlay again.
  if (const auto player = Player()) player->OnPlay.Remove(session->onPlayHandler);
  session->onPlay();
  const auto settings = GameMain::Setting.Get();
  // The player is fetched again, since the onPlay callback may have torn the engine down. Without
  // settings, auto-play is switched off.
  if (const auto player = Player()) player->SetAutoPlayEnabled(settings && settings->GetBool(SettingKey(kAutoPlay)));
}

void FabletComponent::ApplyPlayerStoryVariables(const StoryArgs& args) const {
  const auto variables = Engine::GetService<Fablet::CustomVariableManager>();
  if (!Engine::Initialized() || !variables) return;
  const auto data = GameMain::GlobalData.Get();
  // Without global data the names are set to empty strings rather than left at their earlier
  // values. The arguments follow, so an argument called userName replaces the player's name.
  variables->SetVariableValue("userName", data ? data->PlayerName : std::string());
  variables->SetVariableValue("firstName", data ? data->FirstName : std::string());
  variables->SetVariableValue("lastName", data ? data->LastName : std::string());
  for (const auto& [key, value] : args) {
    if (!key.empty()) variables->SetVariableValue(key, value);
  }
}

// ---- Tempo and auto-play ----

std::string FabletComponent::SettingKey(std::string_view suffix) const {
  const auto data = GameMain::GlobalData.Get();
  return fmt::format("{}{}", data && data->UserId ? *data->UserId : std::string(), suffix);
}

void FabletComponent::ApplyPersistedStoryPlaybackTempo() const {
  const auto settings = GameMain::Setting.Get();
  float speed = settings ? settings->GetFloat(SettingKey(kStoryTimeScale), 1) : 1;
  // A missing setting, zero or a negative number gives normal speed. The result goes to both the
  // clock and the script player: a stored 2 sets each of them to 2.
  if (speed <= 0) speed = 1;
  Engine::Time().SetTimeScale(speed);
  if (const auto player = Player()) player->SetPlaySpeed(speed);
  Engine::Config().autoPlayDelay = 0;
}

void FabletComponent::SaveStoryTimeScale() const {
  const auto settings = GameMain::Setting.Get();
  const float scale = Engine::Time().TimeScale();
  // A tempo of 2 is stored as it is, 3 leaves the earlier stored value alone, and 0 is stored as
  // 1.
  if (!settings || scale > kLargestStoredTimeScale) return;
  settings->SetFloat(SettingKey(kStoryTimeScale), scale <= 0 ? 1 : scale);
  settings->Save();
}

// Doubles as the handler of the player's OnAutoPlay event, which accounts for the parameter.
void FabletComponent::SaveAutoPlay(bool) {
  const auto settings = GameMain::Setting.Get();
  const auto player = Player();
  if (!settings || !player) return;
  settings->SetBool(SettingKey(kAutoPlay), player->AutoPlayActive());
  settings->Save();
}

// ---- Clicks and analytics ----

void FabletComponent::Track(const std::string& eventKey, int step, bool withFirst) const {
  if (!GameMain::Platform) return;
  // Doubled braces are literal ones to fmt. Story 12 at step 5 gives story_id 12 and step 5; the
  // start and finish events add is_first.
  const std::string record = withFirst
                                 ? fmt::format(R"({{"story_id":{},"step":{},"is_first":{}}})", m_storyId, step, isFirst)
                                 : fmt::format(R"({{"story_id":{},"step":{}}})", m_storyId, step);
  GameMain::Platform->TrackEvent(eventKey, record);
}

// Stands for how far the player has read: the number of messages in the backlog, or 0 when there
// is no backlog UI.
int FabletComponent::BacklogCount() {
  const auto ui = Engine::GetService<Fablet::UIManager>();
  const auto backlog = ui ? ui->GetUI<Fablet::BacklogUI>() : nullptr;
  return backlog ? backlog->MessageCount() : 0;
}

void FabletComponent::OnSkipClick() { Track("story_skip", BacklogCount(), false); }

void FabletComponent::OnStoryClick(const std::string& key) {
  static const std::map<std::string, std::string, std::less<>> kEvents = {
      {"log", "story_log_touch"},         {"hide", "story_hide_touch"},   {"speed_on", "story_speed_open"},
      {"speed_off", "story_speed_close"}, {"auto_on", "story_auto_open"}, {"auto_off", "story_auto_close"}};
  const auto found = kEvents.find(key);
  // Clicks without an entry in the table are neither tracked nor stored.
  if (found == kEvents.end()) return;
  Track(found->second, BacklogCount(), false);
  // Covers speed_on and speed_off. The tempo is read from the engine's clock, which must already
  // have the new value when the click is reported.
  if (key.starts_with("speed_")) SaveStoryTimeScale();
}

// Has to run before the cleanup, which clears the backlog; afterwards the step would be reported
// as 0.
void FabletComponent::TrackStoryFinish() const {
  const auto ui = Engine::GetService<Fablet::UIManager>();
  if (!Engine::Initialized() || !ui) return;
  if (const auto panel = ui->GetUI<Fablet::ControlPanelUI>()) {
    panel->Hide();
    panel->CloseMenu();
  }
  Track("story_finish", BacklogCount(), true);
}

// ---- The end of a session ----

void FabletComponent::PlayerOnOnStop(std::shared_ptr<Fablet::Script> script) {
  const auto player = Player();
  // A stop caused by the cleanup's own engine reset finds the callback flag already set and is
  // ignored here.
  if (m_StoryCallbackInvoked || !script || !player || !player->PlayedScript()) return;
  // The script that a new story's own stops, on its last line or not, does not end that story.
  if (m_Session && !m_Session->played) return;
  // With 10 commands, a stop at index 9 ends the story, while one at index 4 does not, unless the
  // player has left.
  if (player->PlayedIndex() >= player->PlayedScript()->CommandCount() - 1 || m_Leaved) {
    TrackStoryFinish();
    InvokePendingSessionCallback();
  }
}

void FabletComponent::OnLeave() {
  // Set before the event fires, so that a stop caused by one of its handlers counts as the end of
  // the story.
  m_Leaved = true;
  if (GameMain::Event)
    GameMain::Event->Fire(Value(Handle<Object>(this)), CommonEventArgs::Create(EventId::FabletLeave));
  // If such a stop has already ended the story, its finish has been tracked and is not sent twice.
  if (!m_StoryCallbackInvoked) TrackStoryFinish();
  const SessionPtr left = m_Session;
  InvokePendingSessionCallback();
  // A callback that started the next story has its own session, which this cleanup must not reset.
  if (m_Session == left) EnsureStoryCleanup(true);
}

void FabletComponent::InvokePendingSessionCallback() {
  if (m_StoryCallbackInvoked) return;
  // Set before the action runs, because the action resets the engine and may lead back here.
  m_StoryCallbackInvoked = true;
  Action action = m_PendingSessionCallback;
  if (!m_PlayingScript.empty()) {
    if (const auto found = m_Callbacks.find(m_PlayingScript); found != m_Callbacks.end()) {
      if (found->second) action = found->second;
      m_Callbacks.erase(found);
    }
  }
  // The members are emptied before the call, since the action may start the next story through
  // PlayScripts; clearing them afterwards would erase that story's callback.
  m_PendingSessionCallback = {};
  m_Callbacks.clear();
  action();
}

// The game's callback comes last. Were it to start another story before the cleanup, the cleanup
// would reset the engine under the new story.
void FabletComponent::EndSession(const SessionPtr& session) {
  DetachSession(session);
  m_PendingStoryArgs.reset();
  EnsureStoryCleanup(true);
  session->callback();
}

void FabletComponent::EnsureStoryCleanup(bool deactivateRoot) {
  // Runs once per story; PlayScripts clears the flag.
  if (std::exchange(m_StoryCleanupDone, true)) return;
  ResetStoryCustomUIs();
  FabletExt::CleanupStoryRuntimeResources();
  if (Engine::Initialized()) {
    OnReset();
    if (const auto root = EngineRoot(); deactivateRoot && root) root->SetActive(false);
  }
  ::Engine::CameraManager::Instance()->ShowFabletCamera(false);
  // Stopped first, so that no more than one deferred release is pending.
  m_MemoryRelease.Stop();
  m_MemoryRelease = StartRoutine(DeferredMemoryRelease());
}

// Waits until the end of the next frame, when the story has already been hidden. PlayScripts stops
// this routine and flushes the release itself if a new story comes sooner.
Routine FabletComponent::DeferredMemoryRelease() {
  co_await Wait::NextFrame();
  co_await Wait::EndOfFrame();
  FabletExt::FinalizeStoryMemoryRelease();
}

void FabletComponent::ResetStoryCustomUIs() const {
  const auto ui = Engine::GetService<Fablet::UIManager>();
  if (!Engine::Initialized() || !ui) return;
  if (const auto backlog = ui->GetUI<Fablet::BacklogUI>()) backlog->Clear();
  if (const auto tint = ui->GetUI<BlackWhiteScreenUI>()) tint->PrepareForStoryExit();
  if (const auto photo = ui->GetUI<ImitationCameraUI>()) photo->PrepareForStoryExit();
  if (const auto subheading = ui->GetUI<SubheadingUI>()) subheading->Hide();
  if (const auto recall = ui->GetUI<RecallUI>()) recall->Hide();
  if (const auto overview = ui->GetUI<ChapterOverviewUI>()) overview->Hide();
}

// Root and story camera are switched together. Before the engine has a root, the camera manager
// alone takes the change.
void FabletComponent::ShowStory(bool shown) const {
  if (const auto root = EngineRoot()) root->SetActive(shown);
  ::Engine::CameraManager::Instance()->ShowFabletCamera(shown);
}

void FabletComponent::OnReset() { Engine::Reset(); }

// ---- Queries ----

bool FabletComponent::IsInitialized() const { return m_EngineReady && Engine::Initialized(); }

Handle<Camera> FabletComponent::GetFabletCamera() const {
  return Engine::GetServiceOrErr<Fablet::CameraManager>().Camera();
}

// Reads false while the engine has no config, so it can be asked before the start.
bool FabletComponent::GetRevealInstantly() const { return Engine::HasConfig() && Engine::Config().revealInstantly; }

void FabletComponent::SetRevealInstantly(bool reveal) { Engine::Config().revealInstantly = reveal; }

REFLECT(FabletComponent, type) {
  using Self = FabletComponent;
  using StoryArgs = FabletComponent::StoryArgs;
  // Scripts get the form without onFailure; for them a failed start shows in the log.
  type.Method(
      "Initialize", [](Self& self, Action callback) { self.Initialize(std::move(callback)); }, Defaults(nullptr));
  // The defaults repeat those of the header and have to change with them. The arguments are
  // optional here, so a script may leave them out and an empty map is passed on.
  type.Method(
      "PlayScripts",
      [](Self& self, int stroyId, std::string scriptName, Action callback, Action onPlay, bool openControlUI,
         std::optional<StoryArgs> args) {
        self.PlayScripts(stroyId, std::move(scriptName), std::move(callback), std::move(onPlay), openControlUI,
                         args.value_or(StoryArgs()));
      },
      Defaults(0, std::string(), nullptr, nullptr, true, std::optional<StoryArgs>()));
  type.Method("OnLeave", &Self::OnLeave);
  type.Method("OnReset", &Self::OnReset);
  type.Method("SaveAutoPlay", &Self::SaveAutoPlay, Defaults(false));
  type.Method("IsInitialized", &Self::IsInitialized);
  type.Method("GetFabletCamera", &Self::GetFabletCamera);
  type.Property("RevealInstantly", &Self::GetRevealInstantly, &Self::SetRevealInstantly);
  type.Method("SetRevealInstantly", &Self::SetRevealInstantly);
  type.Method("GetRevealInstantly", &Self::GetRevealInstantly);
  type.Method("Teardown", &Self::Teardown);
}

}  // namespace GamePlay
