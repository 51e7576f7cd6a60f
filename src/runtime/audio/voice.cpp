/*
 * Streams a sound to an OpenAL source through a short queue of buffers that Feed refills. m_Queue
 * mirrors the source's own queue, front to back, so the device's sample offset can be traced to a
 * frame of the sound. While queued, m_NextFrame runs ahead of what is heard; LeaveDevice sets it
 * back to the heard frame, from which the next Feed can rejoin.
 */
#include "runtime/audio/voice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <numeric>

#include "runtime/core/console.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/core/numbers.h"

namespace Runtime {
namespace {

// At 48000 Hz a chunk is 4800 frames, so eight last 0.8 seconds at pitch 1 but only about 0.27 at
// pitch 3.
constexpr int kChunksPerSecond = 10;
constexpr size_t kQueuedChunks = 8;
constexpr size_t kLevelFrames = 512;
constexpr float kLargestGain = 10;
constexpr float kSpeakerAngle = 30 * Maths::Deg2Rad;

int Query(ALuint source, ALenum property) {
  ALint value = 0;
  alGetSourcei(source, property, &value);
  return value;
}

}  // namespace

Voice::Voice(std::shared_ptr<const AudioData> data, Callback<Settings()> settings)
    : m_Data(std::move(data)), m_Reader(m_Data->OpenReader()), m_Settings(std::move(settings)) {}

std::pair<const Voice::Chunk*, size_t> Voice::Playhead() const {
  if (!m_Source || Query(m_Source, AL_SOURCE_STATE) == AL_STOPPED) return {};
  // The offset counts from the oldest buffer still queued, played or not. With chunks of 4800
  // frames, offset 10000 is frame 400 of the third.
  size_t offset = Query(m_Source, AL_SAMPLE_OFFSET);
  for (const Chunk& chunk : m_Queue) {
    const size_t frames = chunk.samples.size() / kChannels;
    if (offset < frames) return {&chunk, offset};
    offset -= frames;
  }
  return {};
}

int64_t Voice::Frame() const {
  const auto [chunk, offset] = Playhead();
  // The remainder handles a looped chunk that crosses the end: in a sound of 10000 frames, first
  // frame 9600 plus offset 600 is frame 200.
  return chunk ? (chunk->firstFrame + static_cast<int64_t>(offset)) % m_Data->FrameCount() : m_NextFrame;
}

double Voice::Seconds() const { return static_cast<double>(Frame()) / m_Data->SampleRate(); }

void Voice::Seek(double seconds) {
  // Must come first, as it overwrites m_NextFrame with the heard position.
  LeaveDevice();
  m_NextFrame = Maths::Clamp(ToInteger<int64_t>(seconds * m_Data->SampleRate()), 0, m_Data->FrameCount());
}

float Voice::Level() const {
  const auto [chunk, offset] = Playhead();
  if (!chunk) return 0;
  const size_t count = std::min(kLevelFrames * kChannels, chunk->samples.size());
  // Near the end of a chunk the window slides back to stay inside it: at frame 4700 of 4800 it
  // starts at 4288.
  const auto window =
      std::span(chunk->samples).subspan(std::min(offset * kChannels, chunk->samples.size() - count), count);
  return std::sqrt(std::inner_product(window.begin(), window.end(), window.begin(), 0.0f) / static_cast<float>(count));
}

void Voice::Feed() {
  const Settings settings = m_Settings();
  // What is queued ahead was read for the other way of ending.
  const bool loopChanged = std::exchange(m_Loop, settings.loop) != settings.loop;
  if (settings.paused || loopChanged) LeaveDevice();
  if (m_Finished || settings.paused || (!m_Source && !JoinDevice())) return;

  Apply(settings);
  // Asked first: only then is all that it has played dropped before it starts again.
  const bool isRunning = Query(m_Source, AL_SOURCE_STATE) == AL_PLAYING;
  DropPlayedChunks();
  while (m_Queue.size() < kQueuedChunks && QueueChunk()) {
  }
  // At the end of the sound QueueChunk adds nothing, but the voice finishes only once the chunks
  // already queued have played out.
  if (m_Queue.empty()) {
    m_Finished = true;
    LeaveDevice();
  } else if (!isRunning) {
    alSourcePlay(m_Source);
  }
}

bool Voice::JoinDevice() {
  alGenSources(1, &m_Source);
  if (!m_Source) {
    Console::Warning("[Audio] A sound is dropped: the output has no room for it.");
    // Marked finished so that later feeds neither retry nor repeat the warning.
    m_Finished = true;
    return false;
  }
  // OpenAL's default maximum of 1 would cut off any louder gain.
  alSourcef(m_Source, AL_MAX_GAIN, kLargestGain);
  // The reader may have run ahead for chunks that were discarded unheard.
  m_Reader->Seek(m_NextFrame);
  return true;
}

void Voice::LeaveDevice() {
  if (!m_Source) return;
  // Frame needs the source and the queue, so it is asked before either goes. The source is deleted
  // before the buffers because OpenAL refuses to delete a buffer that is still attached.
  m_NextFrame = Frame();
  alDeleteSources(1, &m_Source);
  m_Source = 0;
  for (const Chunk& chunk : std::exchange(m_Queue, {})) alDeleteBuffers(1, &chunk.buffer);
}

// Panning swings the far channel over to the near one, and the gain makes up for the two adding up there.
void Voice::Apply(const Settings& settings) const {
  // Pan 0 gives 30 and -30 degrees; pan 0.5 gives 0 and -30 with the gain divided by 1.5; pan 1
  // puts both at -30 with it halved.
  const float angles[] = {kSpeakerAngle * std::min(1 - 2 * settings.pan, 1.0f),
                          -kSpeakerAngle * std::min(1 + 2 * settings.pan, 1.0f)};
  alSourcefv(m_Source, AL_STEREO_ANGLES, angles);
  alSourcef(m_Source, AL_GAIN, settings.gain / (1 + std::abs(settings.pan)));
  alSourcef(m_Source, AL_PITCH, settings.pitch);
}

void Voice::DropPlayedChunks() {
  for (int played = Query(m_Source, AL_BUFFERS_PROCESSED); played > 0 && !m_Queue.empty(); --played) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(m_Source, 1, &buffer);
    alDeleteBuffers(1, &buffer);
    m_Queue.pop_front();
  }
}

bool Voice::QueueChunk() {
  // The first frame is noted before ReadStereo advances m_NextFrame.
  Chunk chunk{.firstFrame = m_NextFrame};
  chunk.samples = ReadStereo(m_Data->SampleRate() / kChunksPerSecond);
  if (chunk.samples.empty()) return false;
  alGenBuffers(1, &chunk.buffer);
  alBufferData(chunk.buffer, AL_FORMAT_STEREO_FLOAT32, chunk.samples.data(),
               static_cast<ALsizei>(std::span(chunk.samples).size_bytes()), m_Data->SampleRate());
  alSourceQueueBuffers(m_Source, 1, &chunk.buffer);
  m_Queue.push_back(std::move(chunk));
  return true;
}

std::vector<float> Voice::ReadStereo(size_t frames) {
  const size_t channels = m_Data->Channels();
  std::vector<float> samples(frames * channels);
  size_t filled = 0;
  while (filled < frames) {
    const size_t read = m_Reader->Read(std::span(samples).subspan(filled * channels));
    filled += read;
    m_NextFrame += static_cast<int64_t>(read);
    if (read > 0) continue;
    // A read of nothing at frame 0 means an empty sound, which would otherwise loop here forever.
    if (!m_Loop || m_NextFrame == 0) break;
    m_Reader->Seek(m_NextFrame = 0);
  }

  samples.resize(filled * kChannels);
  if (channels == 1) {
    // Mono is doubled in place from the back, so that each sample is read before it is
    // overwritten: 5 and 4 take 2, then 3 and 2 take 1.
    for (size_t index = samples.size(); index-- > 0;) samples[index] = samples[index / kChannels];
  }
  return samples;
}

}  // namespace Runtime
