#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "runtime/audio/audio_data.h"
#include "runtime/core/callback.h"

namespace Runtime {

// One playback of a sound, owned by its AudioSource and driven by AudioOutput. It keeps most of a second queued on the
// device. Off the device it is only a position, which is how it pauses, seeks and moves to another device.
class Voice {
 public:
  struct Settings {
    float gain = 1;
    float pitch = 1;
    float pan = 0;
    bool loop = false;
    bool paused = false;
  };

  // `settings` is asked before each mix.
  Voice(std::shared_ptr<const AudioData> data, Callback<Settings()> settings);
  Voice(const Voice&) = delete;
  ~Voice() { LeaveDevice(); }

  bool IsFinished() const { return m_Finished; }
  double Seconds() const;
  void Seek(double seconds);
  // The root mean square of what is about to be heard, before the gain.
  float Level() const;

  // Follows the settings and tops up the queue.
  void Feed();
  void LeaveDevice();

 private:
  static constexpr int kChannels = 2;

  // A queued piece. That of a loop may run over the end of the sound into its beginning.
  struct Chunk {
    unsigned buffer = 0;
    int64_t firstFrame = 0;
    std::vector<float> samples;  // always stereo
  };

  bool JoinDevice();
  void Apply(const Settings& settings) const;
  void DropPlayedChunks();
  bool QueueChunk();
  std::vector<float> ReadStereo(size_t frames);
  // The chunk that is being heard and the frame within it; no chunk when none is.
  std::pair<const Chunk*, size_t> Playhead() const;
  int64_t Frame() const;

  std::shared_ptr<const AudioData> m_Data;
  std::unique_ptr<AudioReader> m_Reader;
  Callback<Settings()> m_Settings;
  std::deque<Chunk> m_Queue;
  int64_t m_NextFrame = 0;  // the first that is not queued
  unsigned m_Source = 0;
  bool m_Loop = false;
  bool m_Finished = false;
};

}  // namespace Runtime
