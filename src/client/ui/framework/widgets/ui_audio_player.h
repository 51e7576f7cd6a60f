#pragma once

#include <string>

#include "runtime/scene/behaviour.h"
#include "runtime/scene/routine.h"

namespace GamePlay {

// Plays a UI sound while its node is active: after a delay, fading in, repeated by the sound system or a number of
// times with a pause between plays, and stopped with a fade-out when the node goes. Settings apply at the next play.
class UIAudioPlayer final : public Runtime::Behaviour {
 public:
  void Play();
  void Stop();

  const std::string& AudioPath() const { return m_AudioPath; }
  void SetAudioPath(std::string path) { m_AudioPath = std::move(path); }
  bool Loop() const { return m_Loop; }
  void SetLoop(bool loop) { m_Loop = loop; }
  int LoopCount() const { return m_LoopCount; }
  void SetLoopCount(int count) { m_LoopCount = count; }
  float LoopIntervalSeconds() const { return m_LoopIntervalSeconds; }
  void SetLoopIntervalSeconds(float seconds) { m_LoopIntervalSeconds = seconds; }
  float DelaySeconds() const { return m_DelaySeconds; }
  void SetDelaySeconds(float seconds) { m_DelaySeconds = seconds; }
  float FadeInSeconds() const { return m_FadeInSeconds; }
  void SetFadeInSeconds(float seconds) { m_FadeInSeconds = seconds; }
  float FadeOutSeconds() const { return m_FadeOutSeconds; }
  void SetFadeOutSeconds(float seconds) { m_FadeOutSeconds = seconds; }
  bool IsPlaying() const { return m_IsPlaying; }

 private:
  REFLECTED(UIAudioPlayer);

  void OnEnable() override {
    if (m_AutoPlayOnEnable) Play();
  }
  void OnDisable() override { Stop(); }

  bool IsFullPath() const;
  void StartPlayback();
  void PlayOnce();
  void OnOnceEnded();
  static Runtime::Routine DelayThenStart(Runtime::Handle<UIAudioPlayer> player, float seconds);
  static Runtime::Routine PauseThenPlay(Runtime::Handle<UIAudioPlayer> player, float seconds);

  std::string m_AudioPath = "UI/tab_3.wav";
  bool m_Loop = false;
  int m_LoopCount = 0;
  float m_LoopIntervalSeconds = 0;
  float m_DelaySeconds = 0;
  float m_FadeInSeconds = 0;
  float m_FadeOutSeconds = 0;
  bool m_AutoPlayOnEnable = true;

  int m_CurrentSerialId = -1;
  int m_PlayedCount = 0;
  Runtime::RoutineHandle m_DelayCoroutine;
  Runtime::RoutineHandle m_LoopIntervalCoroutine;
  bool m_IsPlaying = false;
};

}  // namespace GamePlay
