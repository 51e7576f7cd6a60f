/*
 * Makes sine tones as encoded sound files and measures what the application plays. Listen records
 * the mixed output while the application steps, and Mix reports levels relative to the amplitude
 * of a Tone, so a tone played at full volume measures about 1.
 */
#include "tests/support/sounds.h"

#include <sndfile.h>

#include <complex>
#include <fstream>
#include <numbers>
#include <numeric>

#include "runtime/audio/audio_output.h"
#include "runtime/core/error.h"
#include "runtime/core/numbers.h"

namespace Testing {

using namespace Runtime;

namespace {

double PhaseAt(size_t frame, float hertz, int sampleRate) {
  return 2 * std::numbers::pi * hertz * static_cast<double>(frame) / sampleRate;
}

float LevelOf(const std::vector<float>& samples) {
  if (samples.empty()) return 0;
  const float energy = std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0f);
  // A sine of amplitude A has a mean square of A² / 2, so doubling it and taking the root gives A
  // back.
  return std::sqrt(2 * energy / static_cast<float>(samples.size())) / Tone::kAmplitude;
}

}  // namespace

std::string Tone::File() const {
  // Indexed by `format`, so the order must stay that of its enumerators.
  constexpr int kFormats[] = {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                              SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III};
  const TempFolder folder;
  const Path path = folder.Path() / "tone";
  SF_INFO info{.samplerate = sampleRate, .channels = channels, .format = kFormats[static_cast<int>(format)]};
  SNDFILE* encoder = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!encoder) throw Error(sf_strerror(nullptr));

  const size_t frames = RoundToInt(seconds * sampleRate);
  std::vector<float> samples(frames * channels);
  for (size_t frame = 0; frame < frames; ++frame) {
    // Fills the first channel alone; with two, the right one stays silent.
    samples[frame * channels] = kAmplitude * static_cast<float>(std::sin(PhaseAt(frame, hertz, sampleRate)));
  }
  sf_write_float(encoder, samples.data(), std::ssize(samples));
  // Closing completes the file, so it must come before the reading.
  sf_close(encoder);
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

float Mix::LeftLevel() const { return LevelOf(left); }
float Mix::RightLevel() const { return LevelOf(right); }

// Correlates the left channel with one frequency. A tone of that pitch adds up, while others
// largely cancel out over a long enough recording.
float Mix::LevelAt(float hertz) const {
  if (left.empty()) return 0;
  std::complex<double> sum;
  for (size_t frame = 0; frame < left.size(); ++frame) {
    sum += double{left[frame]} * std::polar(1.0, PhaseAt(frame, hertz, AudioOutput::kSampleRate));
  }
  return 2 * static_cast<float>(std::abs(sum)) / static_cast<float>(left.size()) / Tone::kAmplitude;
}

Mix Listen(TestApp& app, double seconds) {
  // This step comes before recording starts, so its sound is not in the mix.
  app.Step();
  Mix mix;
  const Callback<void(std::span<const float>)> record = [&mix](std::span<const float> samples) {
    // Samples alternate between left and right.
    for (size_t index = 0; index < samples.size(); index += 2) {
      mix.left.push_back(samples[index]);
      mix.right.push_back(samples[index + 1]);
    }
  };
  AudioOutput::OnMixed().Add(record);
  app.StepSeconds(seconds);
  // The callback refers to the local `mix`, so it has to be gone before the return.
  AudioOutput::OnMixed().Remove(record);
  return mix;
}

}  // namespace Testing
