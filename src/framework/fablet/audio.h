#pragma once

#include <array>
#include <map>
#include <string>

#include "framework/fablet/async_token.h"
#include "framework/fablet/engine.h"
#include "framework/fablet/resources.h"

namespace Runtime {
class AudioSource;
class GameObject;
}  // namespace Runtime

namespace Fablet {

// The story's music, sounds and voices, from "{audio prefix}/{name}", each at its channel's volume times the master
// volume. One piece of music plays at a time; a sound plays beside the others.
class AudioManager final : public Service, public std::enable_shared_from_this<AudioManager> {
 public:
  enum class Channel { Master, Bgm, Sfx, Voice };

  Runtime::Task<> InitializeServiceAsync() override;
  void ResetService() override { StopAll(); }
  void DestroyService() override;

  // From 0 to 1.
  float Volume(Channel channel) const { return m_Volumes[static_cast<size_t>(channel)]; }
  void SetVolume(Channel channel, float volume);

  // Completes once it has begun. Music loops and replaces the one before.
  Runtime::Task<> PlayAsync(Channel channel, std::string name);
  void StopMusic();
  void StopAll();

 private:
  static Runtime::Task<> Play(std::shared_ptr<AudioManager> self, Channel channel, std::string name);
  float GainOf(Channel channel) const;
  void ApplyVolumes();

  std::array<float, 4> m_Volumes{1, 1, 1, 1};
  Runtime::Handle<Runtime::GameObject> m_Speakers;
  struct Playing {
    Channel channel;
    Runtime::Handle<Runtime::AudioSource> source;
    Resource clip;
  };
  std::vector<Playing> m_Playing;
};

}  // namespace Fablet
