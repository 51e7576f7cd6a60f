#pragma once

#include <string>
#include <vector>

#include "framework/sound/sound_agent.h"

namespace Framework {

struct SoundGroupSettings {
  std::string name;
  int agentCount = 1;
  float volume = 1;
  bool mute = false;
  bool avoidBeingReplacedBySamePriority = false;
};

// A fixed set of agents under one volume, on a scene object of the group's name below the sound component's.
class SoundGroup final : public Runtime::Component {
 public:
  float Volume() const { return m_Settings.volume; }
  void SetVolume(float volume);
  bool IsMuted() const { return m_Settings.mute; }
  void SetMuted(bool mute);

  // Those that still exist.
  std::vector<Runtime::Handle<SoundAgent>> Agents() const;

 private:
  friend class SoundComponent;

  void Fill(const SoundGroupSettings& settings, Runtime::Handle<Runtime::AudioMixerGroup> output);
  // An idle one, or else that of the least important sound, the oldest among equals. False when even that one stays.
  Runtime::Handle<SoundAgent> AgentFor(int priority) const;

  SoundGroupSettings m_Settings;
  std::vector<Runtime::Handle<SoundAgent>> m_Agents;
};

}  // namespace Framework
