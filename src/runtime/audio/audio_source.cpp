/*
 * Plays a clip by wrapping its data in a Voice, which AudioOutput feeds at the end of each frame.
 * The source holds the lasting shared pointer and AudioOutput a weak one, so resetting m_Voice
 * ends the sound. The voice pulls gain, pitch, pan, loop and pause through a callback, so the
 * setters need not notify it. Without a sounding voice, m_StartTime stands in as the position.
 */
#include "runtime/audio/audio_source.h"

#include "runtime/audio/audio_output.h"
#include "runtime/audio/voice.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

constexpr float kHighestPitch = 3;

// NaN is caught first because std::clamp would hand it on; 0 lies within each range used here.
float Limit(float value, float min, float max) { return std::isnan(value) ? 0 : std::clamp(value, min, max); }

}  // namespace

void AudioSource::SetClip(Handle<AudioClip> clip) {
  if (std::exchange(m_Clip, clip) != clip && m_Voice) Stop();
}

float AudioSource::Time() const { return HasSound() ? static_cast<float>(m_Voice->Seconds()) : m_StartTime; }

void AudioSource::SetTime(float seconds) {
  if (HasSound()) {
    m_Voice->Seek(seconds);
  } else {
    m_StartTime = seconds;
  }
}

void AudioSource::Play() {
  if (!m_Clip || !IsActiveAndEnabled()) return;
  const auto settings = [this] {
    return Voice::Settings{.gain = OwnGain() * (m_Output ? m_Output->Gain() : 1),
                           .pitch = Limit(m_Pitch, 0, kHighestPitch),
                           .pan = Limit(m_Pan, -1, 1),
                           .loop = m_Loop,
                           .paused = m_Paused};
  };
  m_Voice = std::make_shared<Voice>(m_Clip->Data(), Callback<Voice::Settings()>(this, settings));
  // Taking the start time also clears it: after SetTime(2), the first Play begins at 2 seconds and
  // the next at 0.
  m_Voice->Seek(std::exchange(m_StartTime, 0));
  m_Paused = false;
  AudioOutput::Add(m_Voice);
}

void AudioSource::Stop() {
  m_Voice.reset();
  m_StartTime = 0;
}

float AudioSource::OutputLevel() const { return IsPlaying() ? m_Voice->Level() * OwnGain() : 0; }

void AudioSource::OnEnable() {
  if (m_PlayOnEnable) Play();
}

void AudioSource::LateUpdate() {
  // This also releases a voice whose clip handle has turned empty, not just one that has finished.
  if (!HasSound()) m_Voice.reset();
}

bool AudioSource::HasSound() const { return m_Clip && m_Voice && !m_Voice->IsFinished(); }

float AudioSource::OwnGain() const { return m_Mute ? 0 : Limit(m_Volume, 0, 1); }

REFLECT(AudioSource, type) {
  type.Saved("m_Clip", &AudioSource::m_Clip);
  type.Saved("m_Output", &AudioSource::m_Output);
  type.Saved("m_Volume", &AudioSource::m_Volume);
  type.Saved("m_Pitch", &AudioSource::m_Pitch);
  type.Saved("m_Pan", &AudioSource::m_Pan);
  type.Saved("m_Loop", &AudioSource::m_Loop);
  type.Saved("m_Mute", &AudioSource::m_Mute);
  type.Saved("m_PlayOnEnable", &AudioSource::m_PlayOnEnable);
  // Clip goes through its setter so that a change stops the voice; the plain fields are read again
  // at each feed.
  type.Property("Clip", &AudioSource::Clip, &AudioSource::SetClip);
  type.Field("Output", &AudioSource::m_Output);
  type.Field("Volume", &AudioSource::m_Volume);
  type.Field("Pitch", &AudioSource::m_Pitch);
  type.Field("Pan", &AudioSource::m_Pan);
  type.Field("Loop", &AudioSource::m_Loop);
  type.Field("Mute", &AudioSource::m_Mute);
  type.Field("PlayOnEnable", &AudioSource::m_PlayOnEnable);
  type.Property("Time", &AudioSource::Time, &AudioSource::SetTime);
  type.Property("IsPlaying", &AudioSource::IsPlaying);
  type.Property("IsPaused", &AudioSource::IsPaused);
  type.Property("OutputLevel", &AudioSource::OutputLevel);
  type.Method("Play", &AudioSource::Play);
  type.Method("Stop", &AudioSource::Stop);
  type.Method("Pause", &AudioSource::Pause);
  type.Method("Resume", &AudioSource::Resume);
}

}  // namespace Runtime
