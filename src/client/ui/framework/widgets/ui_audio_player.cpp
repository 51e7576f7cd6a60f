/*
 * Starts a sound at once or after a delay, then follows one of two paths. A plain sound or an
 * endless loop without pauses is handed over to the sound system whole. A loop with a count or an
 * interval is played one sound at a time, where the end of each leads through OnOnceEnded to the
 * next. The serial id, -1 when no sound is held, and the two routine handles are what Stop needs
 * to cancel any stage.
 */
#include "client/ui/framework/widgets/ui_audio_player.h"

#include "client/services/sound/sound.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"

namespace GamePlay {

using namespace Runtime;
using Engine::Sound;

void UIAudioPlayer::Play() {
  // An empty path returns before Stop, so a sound already playing goes on.
  if (m_AudioPath.empty()) return;
  Stop();
  if (m_DelaySeconds > 0) {
    m_DelayCoroutine = StartRoutine(DelayThenStart(this, m_DelaySeconds));
  } else {
    StartPlayback();
  }
}

Routine UIAudioPlayer::DelayThenStart(Handle<UIAudioPlayer> player, float seconds) {
  co_await Wait::Seconds(seconds);
  // The routine gives up its own handle before going on, so a later Stop does not act on a
  // finished routine.
  player->m_DelayCoroutine = nullptr;
  player->StartPlayback();
}

bool UIAudioPlayer::IsFullPath() const {
  constexpr std::string_view kAssets = "Assets/";
  return m_AudioPath.size() >= kAssets.size() &&
         EqualsIgnoreCase(std::string_view(m_AudioPath).substr(0, kAssets.size()), kAssets);
}

void UIAudioPlayer::StartPlayback() {
  if (m_AudioPath.empty()) return;
  // With m_Loop set, a count of 3 or an interval of 0.5 leads here; with both at 0 the sound
  // system does the looping.
  if (m_Loop && (m_LoopCount > 0 || m_LoopIntervalSeconds > 0)) {
    m_PlayedCount = 0;
    return PlayOnce();
  }
  // The callback holds the player by handle, as the sound may end after the player is gone.
  m_CurrentSerialId =
      Sound::PlayUISoundEx(m_AudioPath, m_Loop, m_FadeInSeconds, IsFullPath(), [player = Handle<UIAudioPlayer>(this)] {
        if (!player) return;
        player->m_CurrentSerialId = -1;
        player->m_IsPlaying = false;
      });
  // A negative id means that no sound was started.
  m_IsPlaying = m_CurrentSerialId >= 0;
}

void UIAudioPlayer::PlayOnce() {
  m_CurrentSerialId =
      Sound::PlayUISoundEx(m_AudioPath, false, m_FadeInSeconds, IsFullPath(), [player = Handle<UIAudioPlayer>(this)] {
        if (player) player->OnOnceEnded();
      });
  m_IsPlaying = m_CurrentSerialId >= 0;
}

void UIAudioPlayer::OnOnceEnded() {
  m_CurrentSerialId = -1;
  ++m_PlayedCount;
  // A count of 0 sets no limit. With a count of 3, playing goes on after the first and second
  // sounds and ends when m_PlayedCount reaches 3.
  const bool goesOn = (m_LoopCount == 0 || m_PlayedCount < m_LoopCount) && GetGameObject()->IsActiveInHierarchy();
  if (!goesOn) {
    m_IsPlaying = false;
  } else if (m_LoopIntervalSeconds > 0) {
    m_LoopIntervalCoroutine = StartRoutine(PauseThenPlay(this, m_LoopIntervalSeconds));
  } else {
    PlayOnce();
  }
}

Routine UIAudioPlayer::PauseThenPlay(Handle<UIAudioPlayer> player, float seconds) {
  co_await Wait::Seconds(seconds);
  player->m_LoopIntervalCoroutine = nullptr;
  // The node may have been deactivated during the pause, so it is checked again.
  if (player->GetGameObject()->IsActiveInHierarchy()) {
    player->PlayOnce();
  } else {
    player->m_IsPlaying = false;
  }
}

void UIAudioPlayer::Stop() {
  std::exchange(m_DelayCoroutine, nullptr).Stop();
  std::exchange(m_LoopIntervalCoroutine, nullptr).Stop();
  // The id is reset before StopSound is called, so a repeated Stop does not ask for the same sound
  // again.
  if (m_CurrentSerialId >= 0) Sound::StopSound(std::exchange(m_CurrentSerialId, -1), m_FadeOutSeconds);
  m_IsPlaying = false;
}

REFLECT(UIAudioPlayer, type) {
  type.Saved("m_AudioPath", &UIAudioPlayer::m_AudioPath);
  type.Saved("m_Loop", &UIAudioPlayer::m_Loop);
  type.Saved("m_LoopCount", &UIAudioPlayer::m_LoopCount);
  type.Saved("m_LoopIntervalSeconds", &UIAudioPlayer::m_LoopIntervalSeconds);
  type.Saved("m_DelaySeconds", &UIAudioPlayer::m_DelaySeconds);
  type.Saved("m_FadeInSeconds", &UIAudioPlayer::m_FadeInSeconds);
  type.Saved("m_FadeOutSeconds", &UIAudioPlayer::m_FadeOutSeconds);
  type.Saved("m_AutoPlayOnEnable", &UIAudioPlayer::m_AutoPlayOnEnable);
}

}  // namespace GamePlay
