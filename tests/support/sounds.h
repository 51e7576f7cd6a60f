#pragma once

#include <string>
#include <vector>

#include "tests/support/test_app.h"

// Sound files to play, and an ear on the mix.
namespace Testing {

// A sine wave.
struct Tone {
  enum class Format { Wav, Ogg, Mp3 };
  // Low enough for several to be mixed.
  static constexpr float kAmplitude = 0.25f;

  float hertz = 480;
  double seconds = 1;
  Format format = Format::Wav;
  int channels = 1;  // only the first one sounds
  int sampleRate = 48'000;

  std::string File() const;
};

// A stretch of the mix. Levels are relative to a Tone at full volume.
struct Mix {
  std::vector<float> left;
  std::vector<float> right;

  float Level() const { return (LeftLevel() + RightLevel()) / 2; }
  float LeftLevel() const;
  float RightLevel() const;
  // Of one tone among others, on the left.
  float LevelAt(float hertz) const;
};

// Steps one frame, in which a change of volume glides, and then the frames that it answers the mix of.
Mix Listen(TestApp& app, double seconds = 0.05);

}  // namespace Testing
