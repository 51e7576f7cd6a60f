/*
 * Turns a request to play into a numbered entry in m_Loading, and that entry into a sound on an
 * agent once its clip has arrived. PlaySound registers the entry and starts the load; OnLoaded
 * then picks an agent and hands it the clip, while Fail ends the entry with an event and a log
 * line. A serial id is therefore found first in m_Loading and later on an agent, and the calls
 * that take an id look in both places. Erasing an entry is all it takes to cancel a load, since
 * both outcomes check for it first.
 */
#include "framework/sound/sound_component.h"

#include "framework/base/entry.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/core/console.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace Framework {

using namespace Runtime;

namespace {

// The bound is inclusive: 0 to 128 agents are accepted, while -1 or 129 makes AddSoundGroup throw.
constexpr int kMostAgentsInGroup = 128;

// Of the process: callers keep ids through a restart.
int s_LastSerialId = 0;

}  // namespace

// Goes through m_Agents itself rather than Agents(), so an agent that has lost its audio source is
// visited too and can still be reset. Groups and agents whose handles have become empty are
// skipped.
void SoundComponent::ForEachAgent(const auto& visit) const {
  for (const auto& [name, group] : m_Groups) {
    if (!group) continue;
    for (const auto& agent : group->m_Agents) {
      if (agent) visit(*agent);
    }
  }
}

// Each listed group is added under a guard of its own, because AddSoundGroup throws on bad
// settings and the groups after it should still be made.
void SoundComponent::Awake() {
  FrameworkComponent::Awake();
  for (const SoundGroupSettings& settings : m_SoundGroups) {
    Guarded([&] {
      if (!AddSoundGroup(settings)) Log::Warning("Sound group '{}' is listed twice.", settings.name);
    });
  }
}

// Fades take the real seconds, not the first argument, so a changed game speed does not stretch
// them. IsPlaying counts paused sounds, so their fades advance as well.
void SoundComponent::OnModuleUpdate(float, float realSeconds) {
  ForEachAgent([&](SoundAgent& agent) {
    if (agent.IsPlaying()) agent.AdvanceFade(realSeconds);
  });
}

// The requests go first: a clip that arrives later finds no entry and is released instead of being
// given to an agent that was just reset.
void SoundComponent::OnShutdown() {
  StopAllLoadingSounds();
  ForEachAgent([](SoundAgent& agent) { agent.Reset(); });
}

// The settings are checked before anything is made, so a throw leaves no scene object behind. No
// agents at all is allowed; PlaySound then fails with SoundGroupHasNoAgent.
bool SoundComponent::AddSoundGroup(const SoundGroupSettings& settings) {
  if (settings.name.empty()) throw Error("A sound group needs a name.");
  if (settings.agentCount < 0 || settings.agentCount > kMostAgentsInGroup) {
    throw Error("Sound group '{}' cannot have {} agents.", settings.name, settings.agentCount);
  }
  // A group whose object is gone no longer counts as present. Its name can be used again, and the
  // assignment to m_Groups below replaces the empty handle.
  if (HasSoundGroup(settings.name)) return false;
  const auto group = GameObject::Make(settings.name, GetTransform())->AddComponent<SoundGroup>();
  group->Fill(settings, m_AudioMixer ? m_AudioMixer->FindGroup(settings.name) : nullptr);
  m_Groups[settings.name] = group;
  return true;
}

Handle<SoundGroup> SoundComponent::GetSoundGroup(std::string_view name) const {
  const auto found = m_Groups.find(name);
  return found == m_Groups.end() ? nullptr : found->second;
}

int SoundComponent::PlaySound(const std::string& assetName, const std::string& groupName, const PlaySoundParams& params,
                              const Value& userData) {
  using enum PlaySoundErrorCode;
  // Refused before an id is drawn, so no event follows a -1.
  if (IsShutDown()) return -1;
  const int serialId = ++s_LastSerialId;
  // Entered before the checks below, because Fail takes the names and the user data for its event
  // from this entry. A failed play still answers its positive id, by which the caller can match
  // the event.
  m_Loading[serialId] = {assetName, groupName, params, userData};
  if (const auto group = GetSoundGroup(groupName); !group) {
    Fail(serialId, SoundGroupNotExist, "There is no such group.");
  } else if (group->Agents().empty()) {
    Fail(serialId, SoundGroupHasNoAgent, "The group has no agent.");
  } else {
    Load(serialId, assetName);
  }
  return serialId;
}

void SoundComponent::Load(int serialId, const std::string& assetName) {
  const auto resources = Entry::GetComponent<ResourceComponent>();
  // Asked first, because the load of an invalid name never calls back.
  if (!resources || resources->HasAsset(assetName) == HasAssetResult::NotExist) {
    return Fail(serialId, PlaySoundErrorCode::LoadAssetFailure, "There is no such asset.");
  }
  // Holds a handle instead of relying on this component to exist: a clip that arrives after the
  // component is gone must still be unloaded.
  const auto onSuccess = [self = Handle(this), resources, serialId](const std::string&, const Value& asset,
                                                                    float seconds, const Value&) {
    const auto clip = asset.AsObject<AudioClip>();
    const Action release{resources, [resources, clip] { resources->UnloadAsset(clip); }};
    if (!self) return release();
    self->OnLoaded(serialId, clip, seconds, release);
  };
  const auto onFailure = [this, serialId](const std::string&, LoadResourceStatus, const std::string& message,
                                          const Value&) {
    Fail(serialId, PlaySoundErrorCode::LoadAssetFailure, message);
  };
  resources->LoadAsset(assetName, &TypeOf<AudioClip>(), 0, {onSuccess, {this, onFailure}});
}

// Owns the clip's release until Play takes it over, so each way out before that has to call it.
void SoundComponent::OnLoaded(int serialId, Handle<AudioClip> clip, float seconds, const Action& release) {
  if (!IsLoadingSound(serialId)) return release();
  // A copy, because the entry is erased before the event is filled from it. The group is looked up
  // anew, as it may have changed during the load.
  const Request request = m_Loading.at(serialId);
  const auto group = GetSoundGroup(request.groupName);
  const auto agent = group ? group->AgentFor(request.params.priority) : nullptr;
  if (!agent) {
    release();
    return Fail(serialId, PlaySoundErrorCode::IgnoredDueToLowPriority, "Every agent is taken.");
  }

  // Erased before the agent starts, so that an id is never both loading and on an agent.
  m_Loading.erase(serialId);
  agent->Play(serialId, *clip, request.params, release);
  if (request.paused) agent->Pause();

  const auto success = ReferencePool::Acquire<PlaySoundSuccessEventArgs>();
  success->serialId = serialId;
  success->soundAssetName = request.assetName;
  success->soundAgent = agent;
  success->duration = seconds;
  success->userData = request.userData;
  FireEvent(Handle(this), success);
}

// Taking the entry out makes a second failure of the same id do nothing, and keeps quiet about a
// sound that was stopped while loading. The extracted node keeps the request alive to the end of
// the method.
void SoundComponent::Fail(int serialId, PlaySoundErrorCode code, const std::string& message) {
  const auto entry = m_Loading.extract(serialId);
  if (!entry) return;
  const Request& request = entry.mapped();

  const auto failure = ReferencePool::Acquire<PlaySoundFailureEventArgs>();
  failure->serialId = serialId;
  failure->soundAssetName = request.assetName;
  failure->soundGroupName = request.groupName;
  failure->errorCode = code;
  failure->errorMessage = message;
  failure->userData = request.userData;
  FireEvent(Handle(this), failure);

  // Losing to more important sounds is ordinary in play, so it is logged as information only.
  Log::Write(code == PlaySoundErrorCode::IgnoredDueToLowPriority ? LogLevel::Info : LogLevel::Warning,
             fmt::format("Sound '{}' is not played in group '{}': {}", request.assetName, request.groupName, message));
}

Handle<SoundAgent> SoundComponent::FindAgent(int serialId) const {
  Handle<SoundAgent> found;
  ForEachAgent([&](SoundAgent& agent) {
    // Agents that have not played yet carry the id 0, so without the first test a search for 0
    // would find one of them.
    if (serialId > 0 && agent.SerialId() == serialId) found = &agent;
  });
  return found;
}

bool SoundComponent::IsSoundPlaying(int serialId) const {
  const auto agent = FindAgent(serialId);
  // An agent that still carries the id decides alone, so a sound that has ended answers false.
  // Only without one does the load count.
  return agent ? agent->IsPlaying() : IsLoadingSound(serialId);
}

bool SoundComponent::StopSound(int serialId, float fadeOutSeconds) {
  const auto agent = FindAgent(serialId);
  if (agent) agent->Stop(fadeOutSeconds);
  // For a loading sound only the entry goes, and the fade is ignored. The load itself runs on, and
  // OnLoaded releases its clip.
  return agent || m_Loading.erase(serialId) > 0;
}

bool SoundComponent::PauseSound(int serialId, float fadeOutSeconds) {
  return SetPaused(serialId, true, fadeOutSeconds);
}

bool SoundComponent::ResumeSound(int serialId, float fadeInSeconds) {
  return SetPaused(serialId, false, fadeInSeconds);
}

bool SoundComponent::SetPaused(int serialId, bool paused, float fadeSeconds) {
  if (IsLoadingSound(serialId)) {
    // Only the wish is noted, and the last call before the arrival wins. The fade time is dropped:
    // OnLoaded pauses without one.
    m_Loading.at(serialId).paused = paused;
    return true;
  }
  const auto agent = FindAgent(serialId);
  if (agent) paused ? agent->Pause(fadeSeconds) : agent->Resume(fadeSeconds);
  return bool(agent);
}

void SoundComponent::StopAllLoadedSounds(float fadeOutSeconds) {
  ForEachAgent([&](SoundAgent& agent) { agent.Stop(fadeOutSeconds); });
}

bool SoundComponent::StopSoundAndReset(int serialId, float fadeOutSeconds) {
  const bool found = StopSound(serialId, fadeOutSeconds);
  // A sound that was still loading has no agent to reset, yet the answer is true because its entry
  // was removed.
  if (const auto agent = FindAgent(serialId)) agent->Reset();
  return found;
}

void SoundComponent::ReleaseAgentsHoldingClip(std::string_view clipName) {
  // Otherwise an empty name would match clips that have no name.
  if (clipName.empty()) return;
  ForEachAgent([&](SoundAgent& agent) {
    if (agent.Clip() && EqualsIgnoreCase(agent.Clip()->Name(), clipName)) agent.Reset();
  });
}

void SoundComponent::ResetAllAgentsInGroup(std::string_view groupName, float fadeOutSeconds) {
  const auto group = GetSoundGroup(groupName);
  if (!group) return;
  // Agents() answers a filtered copy, so its handles need no test here. Sounds still loading for
  // this group are left alone and play when they arrive.
  for (const auto& agent : group->Agents()) {
    agent->Stop(fadeOutSeconds);
    agent->Reset();
  }
}

// A pointer to a method does not carry its default arguments, so Defaults repeats those of the
// header for the last parameters. Change both together.
REFLECT(SoundComponent, type) {
  type.Saved("m_AudioMixer", &SoundComponent::m_AudioMixer);
  type.Saved("m_SoundGroups", &SoundComponent::m_SoundGroups);
  type.Property("AudioMixer", &SoundComponent::GetAudioMixer);
  type.Method("AddSoundGroup", &SoundComponent::AddSoundGroup);
  type.Method("GetSoundGroup", &SoundComponent::GetSoundGroup);
  type.Method("HasSoundGroup", &SoundComponent::HasSoundGroup);
  type.Method("PlaySound", &SoundComponent::PlaySound, Defaults(PlaySoundParams(), Value()));
  type.Method("IsLoadingSound", &SoundComponent::IsLoadingSound);
  type.Method("IsSoundPlaying", &SoundComponent::IsSoundPlaying);
  type.Method("StopSound", &SoundComponent::StopSound, Defaults(0.0f));
  type.Method("PauseSound", &SoundComponent::PauseSound, Defaults(0.0f));
  type.Method("ResumeSound", &SoundComponent::ResumeSound, Defaults(0.0f));
  type.Method("StopAllLoadedSounds", &SoundComponent::StopAllLoadedSounds, Defaults(0.0f));
  type.Method("StopAllLoadingSounds", &SoundComponent::StopAllLoadingSounds);
  type.Method("StopSoundAndReset", &SoundComponent::StopSoundAndReset, Defaults(0.0f));
  type.Method("ReleaseAgentsHoldingClip", &SoundComponent::ReleaseAgentsHoldingClip);
  type.Method("ResetAllAgentsInGroup", &SoundComponent::ResetAllAgentsInGroup, Defaults(0.0f));
}

}  // namespace Framework
