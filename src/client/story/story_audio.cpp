/*
 * Carries the story engine's volume settings to and from Fablet's audio service. The service is
 * fetched anew on each call; while there is none, reading gives 0 and setting does nothing.
 */
#include "client/story/story_audio.h"

#include "framework/fablet/audio.h"

namespace GamePlay {

namespace {

Fablet::AudioManager::Channel StoryChannel(Engine::IStoryAudio::Channel channel) {
  switch (channel) {
    case Engine::IStoryAudio::Channel::Bgm:
      return Fablet::AudioManager::Channel::Bgm;
    case Engine::IStoryAudio::Channel::Sfx:
      return Fablet::AudioManager::Channel::Sfx;
    case Engine::IStoryAudio::Channel::Voice:
      return Fablet::AudioManager::Channel::Voice;
    // Master breaks out to the return after the switch, which also gives any value outside the
    // listed ones a defined result.
    case Engine::IStoryAudio::Channel::Master:
      break;
  }
  return Fablet::AudioManager::Channel::Master;
}

}  // namespace

float StoryAudio::Volume(Channel channel) const {
  const auto audio = Fablet::Engine::GetService<Fablet::AudioManager>();
  return audio ? audio->Volume(StoryChannel(channel)) : 0;
}

void StoryAudio::SetVolume(Channel channel, float volume) {
  if (const auto audio = Fablet::Engine::GetService<Fablet::AudioManager>())
    audio->SetVolume(StoryChannel(channel), volume);
}

}  // namespace GamePlay
