#pragma once

#include <memory>
#include <span>

#include "runtime/core/event.h"

namespace Runtime {
class Voice;
}

// Where the voices are mixed, at the end of each frame. The sound device is opened for the first of them. Headless, or
// without such a device, they are mixed in memory in step with real frame time, so that sounds take as long as ever.
namespace Runtime::AudioOutput {

// Of the mix in memory.
inline constexpr int kSampleRate = 48'000;

// It plays until it finishes or its owner lets go of it.
void Add(std::weak_ptr<Voice> voice);

enum class Destination { Speakers, Memory };

// Moves every voice there and raises the application's audioDeviceChanged. When the sound device is unplugged, they
// move by themselves to the one that has become the default.
void MoveTo(Destination destination);

// Each piece of the mix in memory, left and right interleaved.
Event<std::span<const float>>& OnMixed();

}  // namespace Runtime::AudioOutput
