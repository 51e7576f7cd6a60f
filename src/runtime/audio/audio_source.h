#pragma once

#include <memory>

#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_mixer.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {

class Voice;

// Plays one clip at a time, in real time and without a position in space, while it is active and enabled. Changes are
// heard from the end of the frame.
class AudioSource final : public Behaviour {
 public:
  Handle<AudioClip> Clip() const { return m_Clip; }
  // Another clip stops the one that plays.
  void SetClip(Handle<AudioClip> clip);
  Handle<AudioMixerGroup> Output() const { return m_Output; }
  void SetOutput(Handle<AudioMixerGroup> output) { m_Output = output; }

  // Kept as they are set. What is heard is held to 0..1, 0..3 and -1 (left)..1 (right).
  float Volume() const { return m_Volume; }
  void SetVolume(float volume) { m_Volume = volume; }
  float Pitch() const { return m_Pitch; }
  void SetPitch(float pitch) { m_Pitch = pitch; }
  float Pan() const { return m_Pan; }
  void SetPan(float pan) { m_Pan = pan; }
  bool IsLooping() const { return m_Loop; }
  void SetLooping(bool loop) { m_Loop = loop; }
  bool IsMuted() const { return m_Mute; }
  void SetMuted(bool mute) { m_Mute = mute; }

  // Seconds into the clip. Set while nothing plays, it is where the next Play begins.
  float Time() const;
  void SetTime(float seconds);

  // Starts anew, whatever was playing. Nothing happens without a clip, or while this is not active and enabled.
  void Play();
  void Stop();
  void Pause() { m_Paused = true; }
  void Resume() { m_Paused = false; }
  bool IsPlaying() const { return HasSound() && !m_Paused; }
  bool IsPaused() const { return HasSound() && m_Paused; }

  // The root mean square of the present samples at this source's volume, before the mixer; 0 unless it plays.
  float OutputLevel() const;

 private:
  REFLECTED(AudioSource);

  void OnEnable() override;
  void OnDisable() override { Stop(); }
  void LateUpdate() override;

  bool HasSound() const;
  float OwnGain() const;

  Handle<AudioClip> m_Clip;
  Handle<AudioMixerGroup> m_Output;
  float m_Volume = 1;
  float m_Pitch = 1;
  float m_Pan = 0;
  bool m_Loop = false;
  bool m_Mute = false;
  bool m_PlayOnEnable = false;

  std::shared_ptr<Voice> m_Voice;
  float m_StartTime = 0;
  bool m_Paused = false;
};

}  // namespace Runtime
