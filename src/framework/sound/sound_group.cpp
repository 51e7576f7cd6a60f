/*
 * Makes the agents of a group and chooses which of them takes the next sound. The settings are
 * shared: agents are refreshed whenever the group's volume or muting changes, and AgentFor reads
 * the replacement rule from them.
 */
#include "framework/sound/sound_group.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace Framework {

using namespace Runtime;

// Appends to m_Agents, so it is meant to run once, right after the group is made.
void SoundGroup::Fill(const SoundGroupSettings& settings, Handle<AudioMixerGroup> output) {
  m_Settings = settings;
  for (int index = 0; index < settings.agentCount; ++index) {
    const auto holder = GameObject::Make(fmt::format("Agent {}", index), GetTransform());
    m_Agents.emplace_back(holder->AddComponent<SoundAgent>())->Join(*this, output);
  }
}

void SoundGroup::SetVolume(float volume) {
  m_Settings.volume = volume;
  for (const auto& agent : Agents()) agent->Refresh();
}

void SoundGroup::SetMuted(bool mute) {
  m_Settings.mute = mute;
  for (const auto& agent : Agents()) agent->Refresh();
}

// Leaves m_Agents untouched, so positions in the answer may differ from the numbers in the agents'
// names.
std::vector<Handle<SoundAgent>> SoundGroup::Agents() const {
  auto agents = m_Agents;
  std::erase_if(agents, [](const Handle<SoundAgent>& agent) { return !agent || !agent->Source(); });
  return agents;
}

// Tuples compare from left to right and false sorts before true, so an idle agent wins over a
// playing one. With sounds of priority 3 and 5 playing, the one of 3 is the candidate: a request
// of 4 takes it, one of 2 gets null, and one of 3 gets it unless avoidBeingReplacedBySamePriority
// is set.
Handle<SoundAgent> SoundGroup::AgentFor(int priority) const {
  const auto agents = Agents();
  const auto weakest = std::ranges::min_element(agents, {}, [](const Handle<SoundAgent>& agent) {
    return std::tuple(agent->IsPlaying(), agent->Params().priority, agent->AssetTime(), agent->SerialId());
  });
  if (weakest == agents.end()) return nullptr;
  const int held = (*weakest)->Params().priority;
  const bool yields = held < priority || (held == priority && !m_Settings.avoidBeingReplacedBySamePriority);
  return !(*weakest)->IsPlaying() || yields ? *weakest : nullptr;
}

REFLECT(SoundGroupSettings, type) {
  type.Constructor<>();
  type.SavedAndField("Name", &SoundGroupSettings::name);
  type.SavedAndField("AgentCount", &SoundGroupSettings::agentCount);
  type.SavedAndField("Volume", &SoundGroupSettings::volume);
  type.SavedAndField("Mute", &SoundGroupSettings::mute);
  type.SavedAndField("AvoidBeingReplacedBySamePriority", &SoundGroupSettings::avoidBeingReplacedBySamePriority);
}

REFLECT(SoundGroup, type) {
  type.Property("Volume", &SoundGroup::Volume, &SoundGroup::SetVolume);
  type.Property("Mute", &SoundGroup::IsMuted, &SoundGroup::SetMuted);
  type.Property("Agents", &SoundGroup::Agents);
}

}  // namespace Framework
