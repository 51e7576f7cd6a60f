#pragma once

#include "framework/sound/play_sound_params.h"
#include "runtime/audio/audio_source.h"

namespace Framework {

class SoundGroup;

// One player of a sound group, on a scene object below the group's. It holds on to its clip after the sound has ended,
// until it is reset or given another. Fades run in real time, and one of no length acts at once.
class SoundAgent final : public Runtime::Component {
 public:
  Runtime::Handle<SoundGroup> Group() const { return m_Group; }
  Runtime::Handle<Runtime::AudioSource> Source() const { return m_Source; }
  Runtime::Handle<Runtime::AudioClip> Clip() const { return m_Clip; }
  // Of its latest sound; 0 before the first.
  int SerialId() const { return m_SerialId; }
  // The real time at which it got its clip; without one, earlier than any.
  double AssetTime() const { return m_AssetTime; }

  const PlaySoundParams& Params() const { return m_Params; }
  // Changes the sound as it plays. The time and the fade-in matter only at its start.
  void SetParams(const PlaySoundParams& params);

  // From the start of a sound to its end, through pauses and fades.
  bool IsPlaying() const { return m_Source && (m_Source->IsPlaying() || m_Source->IsPaused()); }

  void Stop(float fadeOutSeconds = 0);
  // Neither calls back a sound that is fading out to its end.
  void Pause(float fadeOutSeconds = 0);
  void Resume(float fadeInSeconds = 0);
  // Stops at once, releases the clip and restores the default parameters.
  void Reset();

 private:
  friend SoundGroup;
  friend class SoundComponent;

  enum class Goal { Play, Pause, Stop };
  static constexpr double kNever = std::numeric_limits<double>::lowest();

  void Join(SoundGroup& group, Runtime::Handle<Runtime::AudioMixerGroup> output);
  void Play(int serialId, Runtime::AudioClip& clip, const PlaySoundParams& params, Runtime::Action releaseClip);
  void FadeTo(Goal goal, float seconds);
  void AdvanceFade(float seconds);
  void Refresh();

  Runtime::Handle<SoundGroup> m_Group;
  Runtime::Handle<Runtime::AudioSource> m_Source;
  Runtime::Handle<Runtime::AudioClip> m_Clip;
  Runtime::Action m_ReleaseClip;
  PlaySoundParams m_Params;
  int m_SerialId = 0;
  double m_AssetTime = kNever;

  Goal m_Goal = Goal::Play;
  float m_Fade = 1;  // a factor of the volume
  float m_FadeSecondsLeft = 0;
};

}  // namespace Framework
