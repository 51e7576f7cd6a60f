#pragma once

#include <string>

#include "runtime/core/callback.h"

namespace Framework {
class SoundComponent;
}

namespace Engine {

// A widget that speaks its own lines, so that its model's mouth can follow them.
class IVoicePlayer {
 public:
  virtual ~IVoicePlayer() = default;

  virtual int PlayAudio(const std::string& assetsName, Runtime::Action onComplete) = 0;
};

// The story engine's audio service, whose volumes run from 0 to 1.
class IStoryAudio {
 public:
  enum class Channel { Master, Bgm, Sfx, Voice };

  virtual ~IStoryAudio() = default;

  virtual float Volume(Channel channel) const = 0;
  virtual void SetVolume(Channel channel, float volume) = 0;
};

// How the whole client plays audio: the kinds of sound, their completion callbacks, and the one path by which a volume
// reaches the sound group, the mixer and the story engine. Its state belongs to the process. Without a sound component
// a play answers -1 and the rest does nothing.
class Sound {
 public:
  using Action = Runtime::Action;
  using SoundComponent = Framework::SoundComponent;

  // Each answers a serial id. `onComplete` runs when the sound has ended: never if it fails, or is stopped from here.
  static int PlayMusic(const std::string& name, Action onComplete = {}, float fadeInSeconds = 0);
  static int PlayBGMMusic(const std::string& name, Action onComplete = {}, float fadeInSeconds = 0);  // of a story
  static int PlaySound(const std::string& name, Action onComplete = {}, float fadeInSeconds = 0);
  static int PlayCharaSound(const std::string& name, Action onComplete = {}, float fadeInSeconds = 0);
  static int PlayUISound(const std::string& name, Action onComplete = {}, float fadeInSeconds = 0);
  static int PlayUISoundEx(const std::string& name, bool loop = false, float fadeInSeconds = 0,
                           bool useFullPath = false, Action onComplete = {});
  static int PlayMusicForLive2d(const std::string& name, Runtime::Handle<IVoicePlayer> widget, Action onComplete = {});

  static void StopSound(int serialId, float fadeOutSeconds = 0);
  static void PauseSound(int serialId, float fadeOutSeconds = 0);
  static void ResumeSound(int serialId, float fadeInSeconds = 0);
  // The latest play of that name.
  static void StopMusic(const std::string& name, float fadeOutSeconds = 0);
  static void StopAllSound();
  static bool IsAssetPlaying(const std::string& name);

  // Stops every play of the asset and lets go of its clip.
  static void ReleaseAudioAsset(const std::string& name, float fadeOutSeconds = 0);
  static void ReleaseMusic(const std::string& name, float fadeOutSeconds = 0) {
    ReleaseAudioAsset(name, fadeOutSeconds);
  }
  static void ResetSoundGroup(const std::string& groupName, float fadeOutSeconds = 0);

  // A group that the component lacks is logged as an error, and reads as muted at volume 0.
  static void SetVolume(SoundComponent& component, const std::string& groupName, float volume);
  static void Mute(SoundComponent& component, const std::string& groupName, bool mute);
  static bool IsMuted(SoundComponent& component, const std::string& groupName);
  static float GetVolume(SoundComponent& component, const std::string& groupName);
  static void ApplyGameSoundSettingsToFablet();

  // Until the story engine has attached its service, and once that is gone, setters do nothing and getters answer 0.
  static void AttachStoryAudio(Runtime::Handle<IStoryAudio> service);
  static void SetFabletVolume(const std::string& groupName, float volume);
  static void SetFabletMasterVolume(float volume) { SetStoryVolume(IStoryAudio::Channel::Master, volume); }
  static void SetFabletBgmVolume(float volume) { SetStoryVolume(IStoryAudio::Channel::Bgm, volume); }
  static void SetFabletSfxVolume(float volume) { SetStoryVolume(IStoryAudio::Channel::Sfx, volume); }
  static void SetFabletVoiceVolume(float volume) { SetStoryVolume(IStoryAudio::Channel::Voice, volume); }
  static float GetFabletMasterVolume() { return StoryVolume(IStoryAudio::Channel::Master); }
  static float GetFabletBgmVolume() { return StoryVolume(IStoryAudio::Channel::Bgm); }
  static float GetFabletSfxVolume() { return StoryVolume(IStoryAudio::Channel::Sfx); }
  static float GetFabletVoiceVolume() { return StoryVolume(IStoryAudio::Channel::Voice); }

  // Before the framework shuts down for a restart. Only the music's names are remembered.
  static void OnRestart();

 private:
  static void SetStoryVolume(IStoryAudio::Channel channel, float volume);
  static float StoryVolume(IStoryAudio::Channel channel);
};

}  // namespace Engine
