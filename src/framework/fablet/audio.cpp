/*
 * Plays the story's clips through audio sources added to one object, and registers the commands
 * that start them. A command calls PlayAsync, which loads the clip, adds a source and records both
 * in m_Playing. Volume changes and stops work through that list.
 */
#include "framework/fablet/audio.h"

#include <algorithm>

#include "framework/fablet/command.h"
#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/core/text.h"
#include "runtime/scene/game_object.h"

namespace Fablet {

using namespace Runtime;

Task<> AudioManager::InitializeServiceAsync() {
  m_Speakers = GameObject::Make("Audio", Engine::Root()->GetTransform());
  return Task<>::Completed();
}

void AudioManager::DestroyService() {
  StopAll();
  // Clearing the handle also tells a Play that is still loading to give up when it resumes.
  DestroyImmediate(std::exchange(m_Speakers, nullptr));
}

void AudioManager::SetVolume(Channel channel, float volume) {
  m_Volumes[static_cast<size_t>(channel)] = Maths::Clamp01(volume);
  ApplyVolumes();
}

float AudioManager::GainOf(Channel channel) const {
  // With music at 0.5 and the master at 0.5 the gain is 0.25. The master's own gain is not
  // multiplied by itself.
  return channel == Channel::Master ? Volume(Channel::Master) : Volume(channel) * Volume(Channel::Master);
}

void AudioManager::ApplyVolumes() {
  for (const Playing& playing : m_Playing) {
    if (playing.source) playing.source->SetVolume(GainOf(playing.channel));
  }
}

Task<> AudioManager::PlayAsync(Channel channel, std::string name) {
  return Play(shared_from_this(), channel, std::move(name));
}

Task<> AudioManager::Play(std::shared_ptr<AudioManager> self, Channel channel, std::string name) {
  auto& resources = Engine::GetServiceOrErr<ResourceProviderManager>();
  Resource clip = co_await resources.LoadAsync<AudioClip>(fmt::format("{}/{}", Engine::Config().audioPrefix, name));
  if (!self->m_Speakers) co_return;
  // Records of sounds that have ended are dropped here, at the next play, and their hold on the
  // clip with them.
  std::erase_if(self->m_Playing,
                [](const Playing& playing) { return !playing.source || !playing.source->IsPlaying(); });
  // The old music stops only now that the new clip is loaded, so it plays on during the load and
  // survives a failed one.
  if (channel == Channel::Bgm) self->StopMusic();
  const auto source = self->m_Speakers->AddComponent<AudioSource>();
  source->SetClip(clip.As<AudioClip>());
  source->SetLooping(channel == Channel::Bgm);
  source->SetVolume(self->GainOf(channel));
  source->Play();
  self->m_Playing.push_back({channel, source, std::move(clip)});
}

void AudioManager::StopMusic() {
  std::erase_if(m_Playing, [](const Playing& playing) {
    if (playing.channel != Channel::Bgm) return false;
    DestroyImmediate(playing.source);
    return true;
  });
}

void AudioManager::StopAll() {
  for (const Playing& playing : std::exchange(m_Playing, {})) DestroyImmediate(playing.source);
}

namespace {

// "bgm NAME" or "bgm none"; "sfx NAME"; "voice NAME".
template <AudioManager::Channel Kind>
class PlayAudio final : public Command {
 public:
  PlayAudio() {
    Declare(m_Name, "", true);
    Declare(m_Wait, "wait");
  }
  Task<> ExecuteAsync(AsyncToken) override {
    auto& audio = Engine::GetServiceOrErr<AudioManager>();
    // Only music knows "none", in any case of letters; for a sound or a voice it is an ordinary
    // clip name.
    if (Kind == AudioManager::Channel::Bgm && EqualsIgnoreCase(m_Name.Value(), "none")) {
      audio.StopMusic();
      return Task<>::Completed();
    }
    // Waiting lasts until the clip has begun, not until it has ended.
    return WaitOrForget(audio.PlayAsync(Kind, m_Name.Value()), m_Wait.ValueOr(false));
  }

 private:
  StringParameter m_Name;
  BooleanParameter m_Wait;
};

// Initialising this constant does the registration. Register returns true, so the chain reaches
// all three.
const bool kRegistered = Commands::Register<PlayAudio<AudioManager::Channel::Bgm>>("bgm") &&
                         Commands::Register<PlayAudio<AudioManager::Channel::Sfx>>("sfx") &&
                         Commands::Register<PlayAudio<AudioManager::Channel::Voice>>("voice");

}  // namespace
}  // namespace Fablet
