// Playing, stopping and releasing. The volumes are in sound_volumes.cpp.

#include "client/services/sound/sound.h"

#include <unordered_map>
#include <unordered_set>

#include "client/shell/component_manager.h"
#include "framework/base/base_component.h"
#include "framework/events/event_component.h"
#include "framework/sound/sound_component.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"

namespace Engine {

using namespace Framework;
using namespace Runtime;

namespace {

// Turns a request to play a named sound into a full path, a sound group and play parameters,
// passes it to the sound component and tracks the serial id that comes back. That id ties the
// process-wide maps in Plays together. A completion callback waits in one map until the
// component's success event arrives, then moves into a routine that watches the agent frame by
// frame until the sound has ended. Stopping and releasing first drop the callback and then tell
// the component. A change of audio device makes the volumes go out again.
constexpr const char* kAudioFolder = "Assets/Main/Audio/";
constexpr const char* kStoryMusicFolder = "Assets/Main/Fablet/Audio/Bgm/";
constexpr int kMusicPriority = 64;
constexpr int kEffectPriority = 30;

// A callback sits in pendingCallbacks from the play until its success or failure event, and from
// then on only the routine in waits holds it, so it cannot run twice. musicMap is keyed by the
// bare name and keeps one id, while assetToSerialIds is keyed by the full path and keeps every
// tracked play of it.
struct Plays {
  std::unordered_map<int, Action> pendingCallbacks;
  std::unordered_map<int, RoutineHandle> waits;
  std::unordered_map<std::string, int> musicMap;
  std::unordered_map<std::string, std::unordered_set<int>> assetToSerialIds;
};

Plays& State() { return Immortal<Plays>(); }

Handle<SoundComponent> Sounds() { return ComponentManager::GetComponent<SoundComponent>(); }

Routine AwaitCompletion(int serialId, Handle<SoundAgent> agent, Action onComplete) {
  // The agent may go straight on to another sound.
  while (agent && agent->IsPlaying() && agent->SerialId() == serialId) co_await Wait::NextFrame();
  // Erased before the callback runs, so a callback that stops this same id does not find and stop
  // the routine it is running in.
  State().waits.erase(serialId);
  onComplete();
}

void OnPlaySoundSuccess(const Value&, const std::shared_ptr<EventArgs>& arguments) {
  const auto success = std::dynamic_pointer_cast<PlaySoundSuccessEventArgs>(arguments);
  const auto base = ComponentManager::GetBaseComponent();
  // Leaves the callback pending when the base component is absent, since nothing could run the
  // routine.
  if (!success || !base) return;
  const int serialId = success->serialId;
  const auto callback = State().pendingCallbacks.extract(serialId);
  // Empty for a sound that was played without a callback, or whose completion was forgotten while
  // it was still loading.
  if (!callback) return;
  if (const auto wait = base->StartRoutine(AwaitCompletion(serialId, success->soundAgent, callback.mapped()))) {
    State().waits[serialId] = wait;
  }
}

void OnPlaySoundFailure(const Value&, const std::shared_ptr<EventArgs>& arguments) {
  if (const auto failure = std::dynamic_pointer_cast<PlaySoundFailureEventArgs>(arguments)) {
    // The callback is dropped without being run. The id stays in assetToSerialIds until a later
    // check finds that it is not playing.
    State().pendingCallbacks.erase(failure->serialId);
  }
}

Routine ReapplyVolumes() {
  // The delays add up, as each wait starts after the one before: the volumes are applied about
  // 0.1, 0.4 and 1.2 seconds after the routine starts.
  for (const float delay : {0.1f, 0.3f, 0.8f}) {
    co_await Wait::RealSeconds(delay);
    Sound::ApplyGameSoundSettingsToFablet();
  }
}

// A new device may take a moment to settle.
void OnAudioDeviceChanged() {
  // Applied at once, even without a base component; only the repeats need one to run their
  // routine.
  Sound::ApplyGameSoundSettingsToFablet();
  if (const auto base = ComponentManager::GetBaseComponent()) base->StartRoutine(ReapplyVolumes());
}

// The events are asked each time, since a sound played during a shutdown subscribes to a component that is going.
void SetSubscribed(bool subscribed) {
  Event<>& deviceChanged = Application::On().audioDeviceChanged;
  // The device event is handled ahead of the early return below, so it is also unhooked when the
  // event component has gone.
  if (!subscribed) deviceChanged.Remove(&OnAudioDeviceChanged);
  if (subscribed && !deviceChanged.Contains(&OnAudioDeviceChanged)) deviceChanged.Add(&OnAudioDeviceChanged);

  const auto events = ComponentManager::GetEventComponent();
  if (!events) return;
  const std::pair<int, EventHandler> handlers[] = {{PlaySoundSuccessEventArgs::EventId(), &OnPlaySoundSuccess},
                                                   {PlaySoundFailureEventArgs::EventId(), &OnPlaySoundFailure}};
  for (const auto& [id, handler] : handlers) {
    // Skips a handler that is already in the wanted state. Every play calls this, and a second
    // subscription would deliver each event twice.
    if (events->Check(id, handler) == subscribed) continue;
    subscribed ? events->Subscribe(id, handler) : events->Unsubscribe(id, handler);
  }
}

int Play(const std::string& path, const std::string& group, const PlaySoundParams& params, Action onComplete) {
  const auto sounds = Sounds();
  if (!sounds) return -1;
  // Comes before the play, so that the handlers are in place for whatever event it raises.
  SetSubscribed(true);
  const int serialId = sounds->PlaySound(path, group, params);
  // A negative id means that nothing was started; it goes back to the caller and leaves no trace
  // in the maps.
  if (serialId < 0) return serialId;
  State().assetToSerialIds[path].insert(serialId);
  if (onComplete) State().pendingCallbacks[serialId] = std::move(onComplete);
  return serialId;
}

int PlayMusicFrom(const char* folder, const std::string& name, Action onComplete, float fadeInSeconds) {
  const PlaySoundParams params{.loop = true, .priority = kMusicPriority, .fadeInSeconds = fadeInSeconds};
  const int serialId = Play(folder + name, "BGM", params, std::move(onComplete));
  // A later play under the same name replaces the id, even when it comes from the other music
  // folder. The earlier play is then reachable only by its id or its path.
  if (serialId >= 0) State().musicMap[name] = serialId;
  return serialId;
}

// Effects are not entered in musicMap, so StopMusic cannot find them; they are tracked by path
// alone.
int PlayEffect(const std::string& path, const std::string& group, Action onComplete, float fadeInSeconds,
               bool loop = false) {
  const PlaySoundParams params{.loop = loop, .priority = kEffectPriority, .fadeInSeconds = fadeInSeconds};
  return Play(path, group, params, std::move(onComplete));
}

// Covers both stages, the callback still pending and the one already being waited for, so the
// caller need not know how far the sound has come.
void ForgetCompletion(int serialId) {
  State().pendingCallbacks.erase(serialId);
  if (const auto wait = State().waits.extract(serialId)) wait.mapped().Stop();
}

void ForgetAllCompletions() {
  // The map is emptied before the first Stop, so nothing that a Stop sets off can change it during
  // the loop.
  for (const auto& [serialId, wait] : std::exchange(State().waits, {})) wait.Stop();
  State().pendingCallbacks.clear();
}

// Answers whether any is left.
bool DropEnded(std::unordered_set<int>& serialIds, const SoundComponent& sounds) {
  std::erase_if(serialIds, [&](int serialId) { return !sounds.IsSoundPlaying(serialId); });
  return !serialIds.empty();
}

// Works in two passes: ended ids leave their sets, then paths with an empty set leave the map.
// Without it, each path ever played would keep an entry.
void PruneTracking(const SoundComponent& sounds) {
  for (auto& [path, serialIds] : State().assetToSerialIds) DropEnded(serialIds, sounds);
  std::erase_if(State().assetToSerialIds, [](const auto& entry) { return entry.second.empty(); });
}

}  // namespace

int Sound::PlayMusic(const std::string& name, Action onComplete, float fadeInSeconds) {
  return PlayMusicFrom(kAudioFolder, name, std::move(onComplete), fadeInSeconds);
}

int Sound::PlayBGMMusic(const std::string& name, Action onComplete, float fadeInSeconds) {
  return PlayMusicFrom(kStoryMusicFolder, name, std::move(onComplete), fadeInSeconds);
}

int Sound::PlaySound(const std::string& name, Action onComplete, float fadeInSeconds) {
  return PlayEffect(kAudioFolder + name, "SFX", std::move(onComplete), fadeInSeconds);
}

int Sound::PlayCharaSound(const std::string& name, Action onComplete, float fadeInSeconds) {
  return PlayEffect(kAudioFolder + name, "Voice", std::move(onComplete), fadeInSeconds);
}

int Sound::PlayUISound(const std::string& name, Action onComplete, float fadeInSeconds) {
  return PlayEffect(kAudioFolder + name, "UISfx", std::move(onComplete), fadeInSeconds);
}

int Sound::PlayUISoundEx(const std::string& name, bool loop, float fadeInSeconds, bool useFullPath, Action onComplete) {
  // "Click.wav" becomes "Assets/Main/Audio/Click.wav", while with useFullPath the name is played
  // and tracked exactly as given.
  return PlayEffect(useFullPath ? name : kAudioFolder + name, "UISfx", std::move(onComplete), fadeInSeconds, loop);
}

int Sound::PlayMusicForLive2d(const std::string& name, Handle<IVoicePlayer> widget, Action onComplete) {
  // With a widget, the id is whatever the widget answers, and nothing is tracked here.
  return widget ? widget->PlayAudio(name, std::move(onComplete)) : PlayCharaSound(name, std::move(onComplete));
}

void Sound::StopSound(int serialId, float fadeOutSeconds) {
  const auto sounds = Sounds();
  if (!sounds) return;
  // Forgotten before the stop, otherwise the waiting routine would take the silence for a natural
  // end and run the callback.
  ForgetCompletion(serialId);
  sounds->StopSound(serialId, fadeOutSeconds);
}

// Leaves the completion in place, so whether it waits through the pause depends on what the
// agent's IsPlaying answers.
void Sound::PauseSound(int serialId, float fadeOutSeconds) {
  if (const auto sounds = Sounds()) sounds->PauseSound(serialId, fadeOutSeconds);
}

void Sound::ResumeSound(int serialId, float fadeInSeconds) {
  if (const auto sounds = Sounds()) sounds->ResumeSound(serialId, fadeInSeconds);
}

void Sound::StopMusic(const std::string& name, float fadeOutSeconds) {
  // The name is taken out along with its id, so a second call for it does nothing until the music
  // is played again.
  if (const auto music = State().musicMap.extract(name)) StopSound(music.mapped(), fadeOutSeconds);
}

void Sound::StopAllSound() {
  // Done even when there is no sound component. The ids in musicMap and assetToSerialIds stay, and
  // are weeded out when IsSoundPlaying denies them.
  ForgetAllCompletions();
  const auto sounds = Sounds();
  if (!sounds) return;
  sounds->StopAllLoadedSounds();
  sounds->StopAllLoadingSounds();
}

bool Sound::IsAssetPlaying(const std::string& name) {
  const auto sounds = Sounds();
  if (name.empty() || !sounds) return false;
  const auto music = State().musicMap.find(name);
  if (music != State().musicMap.end() && sounds->IsSoundPlaying(music->second)) return true;
  // The empty folder matches a name that is already a full path. The question also tidies up:
  // DropEnded removes the ended ids of each path it looks at.
  return std::ranges::any_of(std::array{"", kAudioFolder, kStoryMusicFolder}, [&](const char* folder) {
    const auto tracked = State().assetToSerialIds.find(folder + name);
    return tracked != State().assetToSerialIds.end() && DropEnded(tracked->second, *sounds);
  });
}

void Sound::ReleaseAudioAsset(const std::string& name, float fadeOutSeconds) {
  const auto sounds = Sounds();
  if (name.empty() || !sounds) return;
  const auto stopAndReset = [&](int serialId) {
    ForgetCompletion(serialId);
    sounds->StopSoundAndReset(serialId, fadeOutSeconds);
  };
  if (const auto music = State().musicMap.extract(name)) stopAndReset(music.mapped());
  // "Click.wav" is looked up as "Assets/Main/Audio/Click.wav" and as "Click.wav". For a name under
  // "Assets/" both entries are equal, and the second finds nothing because the first took the set
  // out.
  for (const std::string& path : {name.starts_with("Assets/") ? name : kAudioFolder + name, name}) {
    const auto tracked = State().assetToSerialIds.extract(path);
    if (tracked) std::ranges::for_each(tracked.mapped(), stopAndReset);
  }
  // Only the stem is passed, "Click" for "Assets/Main/Audio/Click.wav", so the folder and the
  // extension play no part in the match.
  sounds->ReleaseAgentsHoldingClip(Path(name).stem().string());
  PruneTracking(*sounds);
}

void Sound::ResetSoundGroup(const std::string& groupName, float fadeOutSeconds) {
  const auto sounds = Sounds();
  if (groupName.empty() || !sounds) return;
  sounds->ResetAllAgentsInGroup(groupName, fadeOutSeconds);
  // Drops the ids that the reset has ended; an id still reported as playing stays until a later
  // prune.
  PruneTracking(*sounds);
}

void Sound::OnRestart() {
  // Must run while the event component still exists, or its handlers cannot be removed. The next
  // play subscribes again.
  SetSubscribed(false);
  ForgetAllCompletions();
  State().assetToSerialIds.clear();
}

// A function pointer carries no default arguments, so those of the header are repeated here and
// both places must change together.
REFLECT(Sound, type) {
  type.Static("PlayMusic", &Sound::PlayMusic, Defaults(Action(), 0.0f));
  type.Static("PlayBGMMusic", &Sound::PlayBGMMusic, Defaults(Action(), 0.0f));
  type.Static("PlaySound", &Sound::PlaySound, Defaults(Action(), 0.0f));
  type.Static("PlayCharaSound", &Sound::PlayCharaSound, Defaults(Action(), 0.0f));
  type.Static("PlayUISound", &Sound::PlayUISound, Defaults(Action(), 0.0f));
  type.Static("PlayUISoundEx", &Sound::PlayUISoundEx, Defaults(false, 0.0f, false, Action()));
  // Unlike in the header, the widget has a default here: a call with the name alone gets a null
  // one and so plays through PlayCharaSound.
  type.Static("PlayMusicForLive2d", &Sound::PlayMusicForLive2d, Defaults(Handle<IVoicePlayer>(), Action()));
  type.Static("StopSound", &Sound::StopSound, Defaults(0.0f));
  type.Static("PauseSound", &Sound::PauseSound, Defaults(0.0f));
  type.Static("ResumeSound", &Sound::ResumeSound, Defaults(0.0f));
  type.Static("StopMusic", &Sound::StopMusic, Defaults(0.0f));
  type.Static("StopAllSound", &Sound::StopAllSound);
  type.Static("IsAssetPlaying", &Sound::IsAssetPlaying);
  type.Static("ReleaseAudioAsset", &Sound::ReleaseAudioAsset, Defaults(0.0f));
  type.Static("ReleaseMusic", &Sound::ReleaseMusic, Defaults(0.0f));
  type.Static("ResetSoundGroup", &Sound::ResetSoundGroup, Defaults(0.0f));
  type.Static("OnRestart", &Sound::OnRestart);
}

}  // namespace Engine
