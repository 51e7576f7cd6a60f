/*
 * Plays one clip at a time through an audio source on its own game object. Join has to come before
 * Play, since it supplies the group and the source. Play, Stop, Pause and Resume each choose a
 * goal and a fade time; AdvanceFade moves the fade factor towards that goal and pauses or stops
 * the source on arrival. Refresh combines the group, the parameters and the factor into what the
 * source is told.
 */
#include "framework/sound/sound_agent.h"

#include "framework/sound/sound_group.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/time.h"

namespace Framework {

using namespace Runtime;

void SoundAgent::Join(SoundGroup& group, Handle<AudioMixerGroup> output) {
  // Held as a plain pointer, so the group must outlive its use here.
  m_Group = &group;
  m_Source = GetGameObject()->GetOrAddComponent<AudioSource>();
  m_Source->SetOutput(output);
}

void SoundAgent::SetParams(const PlaySoundParams& params) {
  m_Params = params;
  // Refresh does not apply time or fadeInSeconds, so changing those leaves a running sound where
  // it is.
  Refresh();
}

void SoundAgent::Play(int serialId, AudioClip& clip, const PlaySoundParams& params, Action releaseClip) {
  // Has to come first: it releases the earlier clip through its own callback, which is overwritten
  // below.
  Reset();
  m_SerialId = serialId;
  m_Clip = &clip;
  m_ReleaseClip = std::move(releaseClip);
  m_AssetTime = Time::Real();
  m_Params = params;
  m_Source->SetClip(m_Clip);
  m_Source->SetTime(params.time);
  m_Source->Play();
  // Reset left the factor at 1, so it is set to 0 for the fade-in to start from silence. With no
  // fade time, FadeTo brings it straight back to 1.
  m_Fade = 0;
  FadeTo(Goal::Play, params.fadeInSeconds);
}

void SoundAgent::Stop(float fadeOutSeconds) {
  // A paused source has nothing left to fade, so it stops at once.
  if (IsPlaying()) FadeTo(Goal::Stop, m_Source->IsPaused() ? 0 : fadeOutSeconds);
}

void SoundAgent::Pause(float fadeOutSeconds) {
  // A sound that is already stopping cannot be turned into a paused one.
  if (IsPlaying() && m_Goal != Goal::Stop) FadeTo(Goal::Pause, fadeOutSeconds);
}

void SoundAgent::Resume(float fadeInSeconds) {
  if (!IsPlaying() || m_Goal != Goal::Pause) return;
  m_Source->Resume();
  // The fade goes on from the present factor, so resuming halfway through a pause does not jump to
  // silence.
  FadeTo(Goal::Play, fadeInSeconds);
}

void SoundAgent::Reset() {
  if (m_Source) {
    m_Source->Stop();
    m_Source->SetClip(nullptr);
  }
  m_Clip = nullptr;
  m_AssetTime = kNever;
  m_Params = {};
  FadeTo(Goal::Play, 0);
  // Emptied before the call, so it runs once for each Play, and last, when neither agent nor
  // source holds the clip.
  std::exchange(m_ReleaseClip, {})();
}

void SoundAgent::FadeTo(Goal goal, float seconds) {
  m_Goal = goal;
  m_FadeSecondsLeft = seconds;
  // A step of zero completes a fade of no length right away, and only refreshes the source for a
  // longer one.
  AdvanceFade(0);
}

void SoundAgent::AdvanceFade(float seconds) {
  const float target = m_Goal == Goal::Play ? 1 : 0;
  const bool arrives = !(m_FadeSecondsLeft > seconds);
  // Taking the step as a share of the time left makes the fade linear: from 0 to 1 with 2 seconds
  // left, steps of 0.5 give 0.25, then 0.5. The division is reached only when the time left
  // exceeds the step.
  m_Fade = arrives ? target : Maths::Lerp(m_Fade, target, seconds / m_FadeSecondsLeft);
  m_FadeSecondsLeft = arrives ? 0 : m_FadeSecondsLeft - seconds;
  Refresh();
  if (!arrives || !m_Source) return;
  if (m_Goal == Goal::Pause) m_Source->Pause();
  if (m_Goal == Goal::Stop) m_Source->Stop();
}

void SoundAgent::Refresh() {
  if (!m_Source || !m_Group) return;
  // Clamped before the fade: a group at 2 and a sound at 0.8 give 1, and 0.5 at half fade.
  // Clamping afterwards would give 0.8 there and delay the audible fade.
  m_Source->SetVolume(Maths::Clamp01(m_Group->Volume() * m_Params.volumeInSoundGroup) * m_Fade);
  m_Source->SetMuted(m_Group->IsMuted() || m_Params.muteInSoundGroup);
  m_Source->SetLooping(m_Params.loop);
  m_Source->SetPitch(m_Params.pitch);
  m_Source->SetPan(m_Params.panStereo);
}

REFLECT(PlaySoundParams, type) {
  type.Constructor<>();
  type.Field("Time", &PlaySoundParams::time);
  type.Field("MuteInSoundGroup", &PlaySoundParams::muteInSoundGroup);
  type.Field("Loop", &PlaySoundParams::loop);
  type.Field("Priority", &PlaySoundParams::priority);
  type.Field("VolumeInSoundGroup", &PlaySoundParams::volumeInSoundGroup);
  type.Field("FadeInSeconds", &PlaySoundParams::fadeInSeconds);
  type.Field("Pitch", &PlaySoundParams::pitch);
  type.Field("PanStereo", &PlaySoundParams::panStereo);
  type.Field("SpatialBlend", &PlaySoundParams::spatialBlend);
  type.Field("MaxDistance", &PlaySoundParams::maxDistance);
  type.Field("DopplerLevel", &PlaySoundParams::dopplerLevel);
}

REFLECT(SoundAgent, type) {
  type.Property("Group", &SoundAgent::Group);
  type.Property("Source", &SoundAgent::Source);
  type.Property("Clip", &SoundAgent::Clip);
  type.Property("SerialId", &SoundAgent::SerialId);
  // Written through SetParams, so that a change reaches the source at once.
  type.Property("Params", &SoundAgent::Params, &SoundAgent::SetParams);
  type.Property("IsPlaying", &SoundAgent::IsPlaying);
  type.Method("Stop", &SoundAgent::Stop, Defaults(0.0f));
  type.Method("Pause", &SoundAgent::Pause, Defaults(0.0f));
  type.Method("Resume", &SoundAgent::Resume, Defaults(0.0f));
  type.Method("Reset", &SoundAgent::Reset);
}

}  // namespace Framework
