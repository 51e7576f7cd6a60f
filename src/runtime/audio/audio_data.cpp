/*
 * Checks a sound file and gives readers over it. The AudioData constructor tests the signature,
 * then the header's numbers, then decodes: a short sound wholly into m_Samples, a long one only
 * for a trial, after which its file bytes are kept. OpenReader picks the reader to match, a
 * FileReader that decodes as it goes or a SampleReader that copies. Each reader has its own
 * position and shares ownership of the data it views.
 */
#include "runtime/audio/audio_data.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "runtime/core/error.h"
#include "runtime/core/numbers.h"

namespace Runtime {
namespace {

constexpr int kMostChannels = 2;
constexpr int kLowestSampleRate = 4'000;
constexpr int kHighestSampleRate = 192'000;
constexpr int64_t kLongestSeconds = 3'600;

// Decodes a file that lies in memory.
class FileReader final : public AudioReader {
 public:
  // The reader only views `file`; `owner` keeps those bytes alive. It is null for the reader
  // inside AudioData's constructor, where the bytes outlive the reader anyway.
  explicit FileReader(std::string_view file, std::shared_ptr<const AudioData> owner = nullptr)
      : m_Owner(std::move(owner)), m_File(file) {
    // The library keeps the outcome of an open in global variables.
    static std::mutex s_Opening;
    // Held until the constructor ends, so that sf_strerror reports this open and not another
    // thread's.
    const std::lock_guard lock(s_Opening);
    SF_VIRTUAL_IO access{.get_filelen = &Size, .seek = &SeekBytes, .read = &ReadBytes, .tell = &Tell};
    m_Decoder = sf_open_virtual(&access, SFM_READ, &m_Info, this);
    if (!m_Decoder) throw Error("The sound cannot be read: {}", sf_strerror(nullptr));
  }
  // The decoder holds this object's address for its callbacks, so a copy would not do.
  FileReader(const FileReader&) = delete;
  ~FileReader() override { sf_close(m_Decoder); }

  const SF_INFO& Info() const { return m_Info; }

  size_t Read(std::span<float> samples) override {
    // Whole frames that fit: 1,000 floats are 500 frames of stereo.
    const sf_count_t room = std::ssize(samples) / m_Info.channels;
    const sf_count_t frames = std::max<sf_count_t>(sf_readf_float(m_Decoder, samples.data(), room), 0);
    // A file of floats can hold anything, and one such sample would spoil the whole mix.
    for (float& sample : samples.first(frames * m_Info.channels)) {
      // NaN needs its own test, as clamp would let it through.
      sample = std::isnan(sample) ? 0 : std::clamp(sample, -1.0f, 1.0f);
    }
    return frames;
  }

  void Seek(int64_t frame) override { sf_seek(m_Decoder, frame, SEEK_SET); }

 private:
  static FileReader& Of(void* self) { return *static_cast<FileReader*>(self); }
  static sf_count_t Size(void* self) { return std::ssize(Of(self).m_File); }
  static sf_count_t Tell(void* self) { return Of(self).m_Offset; }

  static sf_count_t SeekBytes(sf_count_t offset, int whence, void* self) {
    const sf_count_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell(self) : Size(self);
    // The result stays between 0 and the file's size: at 90 of 100 bytes, a seek by 20 ends at
    // 100. ReadBytes relies on this, since copy throws for a position past the end.
    return Of(self).m_Offset = origin + std::clamp(offset, -origin, Size(self) - origin);
  }

  static sf_count_t ReadBytes(void* bytes, sf_count_t count, void* self) {
    const size_t copied = Of(self).m_File.copy(static_cast<char*>(bytes), std::max<sf_count_t>(count, 0), Tell(self));
    Of(self).m_Offset += static_cast<sf_count_t>(copied);
    return static_cast<sf_count_t>(copied);
  }

  std::shared_ptr<const AudioData> m_Owner;
  std::string_view m_File;
  sf_count_t m_Offset = 0;
  SF_INFO m_Info{};
  SNDFILE* m_Decoder = nullptr;
};

class SampleReader final : public AudioReader {
 public:
  SampleReader(std::span<const float> samples, std::shared_ptr<const AudioData> owner)
      : m_Owner(std::move(owner)), m_All(samples), m_Unread(samples) {}

  // Copies samples but answers in frames. The buffer should hold a whole number of frames, or the
  // next read would begin in the middle of one.
  size_t Read(std::span<float> samples) override {
    const size_t count = std::min(samples.size(), m_Unread.size());
    std::copy_n(m_Unread.begin(), count, samples.begin());
    m_Unread = m_Unread.subspan(count);
    return count / m_Owner->Channels();
  }

  void Seek(int64_t frame) override {
    m_Unread = m_All.subspan(std::clamp<int64_t>(frame, 0, m_Owner->FrameCount()) * m_Owner->Channels());
  }

 private:
  std::shared_ptr<const AudioData> m_Owner;
  std::span<const float> m_All;
  std::span<const float> m_Unread;
};

// The library knows dozens of further formats, whose decoders no file of ours should reach.
bool HasKnownSignature(std::string_view file) {
  // An MP3 without an ID3 tag starts right with a frame, whose first eleven bits are all set.
  const bool isMpegFrame = file.size() >= 2 && file[0] == '\xFF' && (file[1] & 0xE0) == 0xE0;
  return isMpegFrame || file.starts_with("RIFF") || file.starts_with("OggS") || file.starts_with("ID3");
}

void RefuseAbsurd(const SF_INFO& info) {
  if (info.channels > kMostChannels) throw Error("The sound has {} channels: it must have one or two.", info.channels);
  if (info.samplerate < kLowestSampleRate || info.samplerate > kHighestSampleRate) {
    throw Error("The sound has a sample rate of {} Hz.", info.samplerate);
  }
  if (info.frames < 0 || info.frames > kLongestSeconds * info.samplerate) {
    throw Error("The sound is cut off, or longer than an hour.");
  }
}

}  // namespace

AudioData::AudioData(Bytes file) {
  if (!HasKnownSignature(file)) throw Error("The sound is not a WAV, Ogg or MP3 file.");
  {
    // The block ends the reader before `file`, which it views, is moved away below.
    FileReader reader(file);
    // Must come before the buffer is sized, as the size is worked out from these header numbers.
    RefuseAbsurd(reader.Info());
    m_Channels = reader.Info().channels;
    m_SampleRate = reader.Info().samplerate;
    m_FrameCount = reader.Info().frames;

    // Of a long sound only the beginning is tried.
    const bool isLong = m_FrameCount > ToInteger<int64_t>(kLongestDecodedSeconds * m_SampleRate);
    // A tenth of a second for a long sound: 4,410 frames at 44,100 Hz, so 8,820 floats in stereo.
    std::vector<float> samples((isLong ? m_SampleRate / 10 : m_FrameCount) * m_Channels);
    samples.resize(reader.Read(samples) * m_Channels);
    if (samples.empty()) throw Error("The sound has no samples.");
    if (!isLong) m_Samples = std::move(samples);
  }
  // Only a long sound gets here without samples, since a short one without any has thrown.
  if (m_Samples.empty()) {
    m_File = std::move(file);
  } else {
    // Counts what was really decoded, which can be less than the header said. SampleReader's Seek
    // needs this to stay inside the samples.
    m_FrameCount = std::ssize(m_Samples) / m_Channels;
  }
}

std::unique_ptr<AudioReader> AudioData::OpenReader() const {
  // shared_from_this throws unless a shared_ptr owns this object.
  if (IsStreamed()) return std::make_unique<FileReader>(m_File, shared_from_this());
  return std::make_unique<SampleReader>(m_Samples, shared_from_this());
}

}  // namespace Runtime
