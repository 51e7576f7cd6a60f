#pragma once

#include "client/services/sound/sound.h"
#include "runtime/core/object.h"

namespace GamePlay {

// The story engine's audio as the game's sound facade sees it: the facade's story volumes reach the engine through
// it. The story session attaches it once the engine is ready, and takes it away when the engine goes.
class StoryAudio final : public Runtime::Object, public Engine::IStoryAudio {
 public:
  float Volume(Channel channel) const override;
  void SetVolume(Channel channel, float volume) override;
};

}  // namespace GamePlay
