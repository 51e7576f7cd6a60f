#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "runtime/core/text.h"

namespace Runtime {

// Reads the frames of one sound in order. Each playback has its own.
class AudioReader {
 public:
  virtual ~AudioReader() = default;

  // Fills `samples` with interleaved frames and answers how many. None means the end, or damage that ends the sound.
  virtual size_t Read(std::span<float> samples) = 0;
  virtual void Seek(int64_t frame) = 0;
};

// The content of a WAV, Ogg or MP3 file. A short sound is decoded once; a long one stays as its file is and is decoded
// while it plays. It never changes, and is shared by its clip and by whatever plays it.
class AudioData : public std::enable_shared_from_this<AudioData> {
 public:
  static constexpr double kLongestDecodedSeconds = 10;

  // From any thread. Throws when the file is damaged or absurd.
  explicit AudioData(Bytes file);

  int Channels() const { return m_Channels; }
  int SampleRate() const { return m_SampleRate; }
  int64_t FrameCount() const { return m_FrameCount; }
  bool IsStreamed() const { return !m_File.empty(); }

  std::unique_ptr<AudioReader> OpenReader() const;

 private:
  int m_Channels = 0;
  int m_SampleRate = 0;
  int64_t m_FrameCount = 0;
  // One or the other.
  Bytes m_File;
  std::vector<float> m_Samples;
};

}  // namespace Runtime
