// Keeps a sound group's volume, its mixer parameter and the story engine's volume in step.

#include "client/services/sound/sound.h"
#include "client/shell/component_manager.h"
#include "framework/base/log.h"
#include "framework/sound/sound_component.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Framework;
using namespace Runtime;

namespace {

using Channel = IStoryAudio::Channel;

// Carries a sound group's volume to the two other places that need it, the audio mixer and the
// story engine. A setter changes the group first, then the output volume is derived from the
// group, 0 when muted and otherwise clamped to 0 to 1, and sent along the group's route in a fixed
// table. Since the group keeps the real setting, the outputs can be sent again at any time. The
// story engine's service is held in one process-wide handle and is passed over while that is
// empty.
struct Route {
  std::string_view group;
  std::string_view mixerParameter;
  Channel storyChannel;
};

constexpr Route kRoutes[] = {
    {"Master", "Master Volume", Channel::Master}, {"BGM", "BGM Volume", Channel::Bgm},
    {"SFX", "SFX Volume", Channel::Sfx},          {"UISfx", "SFX Volume", Channel::Sfx},
    {"Voice", "Voice Volume", Channel::Voice},
};

// Of the two that share a route, the later one remains.
constexpr std::string_view s_GameSoundGroups[] = {"BGM", "SFX", "UISfx", "Voice"};

Handle<IStoryAudio> s_StoryAudio;

// Matches the exact name, case included. The pointer leads into the constant table, so it stays
// valid; null means that the group has no route.
const Route* FindRoute(std::string_view group) {
  const Route* found = std::ranges::find(kRoutes, group, &Route::group);
  return found == std::end(kRoutes) ? nullptr : found;
}

bool CheckGroupName(const std::string& name) {
  if (name.empty()) Log::Error("Sound group is invalid.");
  return !name.empty();
}

Handle<SoundGroup> CheckGroup(const SoundComponent& component, const std::string& name) {
  // An empty name is logged by CheckGroupName and returns here, so it does not get the second
  // error as well.
  if (!CheckGroupName(name)) return nullptr;
  const auto group = component.GetSoundGroup(name);
  if (!group) Log::Error("Sound group '{0}' is invalid.", name);
  return group;
}

void ApplyOutputVolume(const SoundComponent& component, const SoundGroup& group) {
  // Muting changes only what is sent: a group at 0.6 sends 0 while muted and 0.6 again afterwards.
  const float volume = group.IsMuted() ? 0 : Maths::Clamp01(group.Volume());
  const Route* route = FindRoute(group.Name());
  const auto mixer = component.GetAudioMixer();
  // The mixer takes decibels, the story engine the plain 0 to 1 volume, hence the conversion here
  // only.
  if (route && mixer) mixer->SetVolume(route->mixerParameter, AudioMixer::ToDecibels(volume));
  // Called even without a route, and then SetFabletVolume logs its warning.
  Sound::SetFabletVolume(group.Name(), volume);
}

}  // namespace

void Sound::SetVolume(SoundComponent& component, const std::string& groupName, float volume) {
  const auto group = CheckGroup(component, groupName);
  if (!group) return;
  // Has to come first, since the output is read back from the group. On a muted group the new
  // volume is kept, but 0 is still sent.
  group->SetVolume(volume);
  ApplyOutputVolume(component, *group);
}

void Sound::Mute(SoundComponent& component, const std::string& groupName, bool mute) {
  const auto group = CheckGroup(component, groupName);
  if (!group) return;
  group->SetMuted(mute);
  ApplyOutputVolume(component, *group);
}

bool Sound::IsMuted(SoundComponent& component, const std::string& groupName) {
  const auto group = CheckGroup(component, groupName);
  return !group || group->IsMuted();
}

float Sound::GetVolume(SoundComponent& component, const std::string& groupName) {
  const auto group = CheckGroup(component, groupName);
  // This is the group's own volume, not what is sent out, so a muted group may well answer 0.6.
  return group ? group->Volume() : 0;
}

void Sound::ApplyGameSoundSettingsToFablet() {
  const auto component = ComponentManager::GetComponent<SoundComponent>();
  if (!component) return;
  // With SFX at 0.8 and UISfx at 0.3, the shared mixer parameter and story channel end at 0.3.
  for (const std::string_view name : s_GameSoundGroups) {
    // Asks the component directly and not through CheckGroup, so a group that is lacking is
    // skipped without an error.
    if (const auto group = component->GetSoundGroup(name)) ApplyOutputVolume(*component, *group);
  }
}

// Only stores the handle. The new service hears no volume until the next setter or
// ApplyGameSoundSettingsToFablet.
void Sound::AttachStoryAudio(Handle<IStoryAudio> service) { s_StoryAudio = service; }

void Sound::SetFabletVolume(const std::string& groupName, float volume) {
  if (!CheckGroupName(groupName)) return;
  const Route* route = FindRoute(groupName);
  if (!route) return Log::Warning("Unknown Fablet sound group '{0}', no volume applied.", groupName);
  SetStoryVolume(route->storyChannel, volume);
}

void Sound::SetStoryVolume(Channel channel, float volume) {
  // Clamped here as well, because the header's channel setters come straight to this method: 1.5
  // is sent as 1. They leave the sound group as it is, so the next output from a group on that
  // channel overwrites them.
  if (s_StoryAudio) s_StoryAudio->SetVolume(channel, Maths::Clamp01(volume));
}

float Sound::StoryVolume(Channel channel) { return s_StoryAudio ? s_StoryAudio->Volume(channel) : 0; }

// These functions take the component as their first parameter, which lets them be registered as
// methods of SoundComponent; below they are also registered as statics of Sound.
REFLECT_MORE(SoundComponent, type) {
  type.Method("SetVolume", &Sound::SetVolume);
  type.Method("Mute", &Sound::Mute);
  type.Method("IsMuted", &Sound::IsMuted);
  type.Method("GetVolume", &Sound::GetVolume);
}

REFLECT_MORE(Sound, type) {
  type.Static("SetVolume", &Sound::SetVolume);
  type.Static("Mute", &Sound::Mute);
  type.Static("IsMuted", &Sound::IsMuted);
  type.Static("GetVolume", &Sound::GetVolume);
  type.Static("ApplyGameSoundSettingsToFablet", &Sound::ApplyGameSoundSettingsToFablet);
  type.Static("SetFabletVolume", &Sound::SetFabletVolume);
  type.Static("SetFabletMasterVolume", &Sound::SetFabletMasterVolume);
  type.Static("SetFabletBgmVolume", &Sound::SetFabletBgmVolume);
  type.Static("SetFabletSfxVolume", &Sound::SetFabletSfxVolume);
  type.Static("SetFabletVoiceVolume", &Sound::SetFabletVoiceVolume);
  type.Static("GetFabletMasterVolume", &Sound::GetFabletMasterVolume);
  type.Static("GetFabletBgmVolume", &Sound::GetFabletBgmVolume);
  type.Static("GetFabletSfxVolume", &Sound::GetFabletSfxVolume);
  type.Static("GetFabletVoiceVolume", &Sound::GetFabletVoiceVolume);
}

}  // namespace Engine
