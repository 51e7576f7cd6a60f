#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/base/framework_component.h"
#include "framework/sound/sound_events.h"
#include "framework/sound/sound_group.h"

namespace Framework {

// Loads sounds and plays them through the agents of named groups. A group plays into the mixer's group of the same
// name, if there is one.
class SoundComponent final : public FrameworkComponent {
 public:
  Runtime::Handle<Runtime::AudioMixer> GetAudioMixer() const { return m_AudioMixer; }

  // False when the name is taken. Throws on an empty name or an absurd number of agents.
  bool AddSoundGroup(const SoundGroupSettings& settings);
  Runtime::Handle<SoundGroup> GetSoundGroup(std::string_view name) const;
  bool HasSoundGroup(std::string_view name) const { return bool(GetSoundGroup(name)); }

  // Answers a positive serial id that no other sound of this process has, even after a restart; the outcome comes as
  // an event. Once the component is shut down it answers -1.
  int PlaySound(const std::string& assetName, const std::string& groupName, const PlaySoundParams& params = {},
                const Runtime::Value& userData = {});

  bool IsLoadingSound(int serialId) const { return m_Loading.contains(serialId); }
  // A sound that is loading or paused counts.
  bool IsSoundPlaying(int serialId) const;

  // Each answers whether the sound is loading or is the latest of some agent. One that is stopped while it loads is
  // released when it arrives; one that is paused then starts paused.
  bool StopSound(int serialId, float fadeOutSeconds = 0);
  bool PauseSound(int serialId, float fadeOutSeconds = 0);
  bool ResumeSound(int serialId, float fadeInSeconds = 0);
  void StopAllLoadedSounds(float fadeOutSeconds = 0);
  void StopAllLoadingSounds() { m_Loading.clear(); }

  // These free agents and release their clips. The reset cuts any fade short.
  bool StopSoundAndReset(int serialId, float fadeOutSeconds = 0);
  void ReleaseAgentsHoldingClip(std::string_view clipName);  // in any letter case
  void ResetAllAgentsInGroup(std::string_view groupName, float fadeOutSeconds = 0);

 private:
  REFLECTED(SoundComponent);

  struct Request {
    std::string assetName;
    std::string groupName;
    PlaySoundParams params;
    Runtime::Value userData;
    bool paused = false;
  };

  void Awake() override;
  void OnModuleUpdate(float seconds, float realSeconds) override;
  void OnShutdown() override;

  void Load(int serialId, const std::string& assetName);
  void OnLoaded(int serialId, Runtime::Handle<Runtime::AudioClip> clip, float seconds, const Runtime::Action& release);
  void Fail(int serialId, PlaySoundErrorCode code, const std::string& message);
  bool SetPaused(int serialId, bool paused, float fadeSeconds);
  Runtime::Handle<SoundAgent> FindAgent(int serialId) const;
  void ForEachAgent(const auto& visit) const;

  Runtime::Handle<Runtime::AudioMixer> m_AudioMixer;
  std::vector<SoundGroupSettings> m_SoundGroups;

  std::map<std::string, Runtime::Handle<SoundGroup>, std::less<>> m_Groups;
  // By serial id. A clip that arrives and finds its request gone is released.
  std::map<int, Request> m_Loading;
};

}  // namespace Framework
