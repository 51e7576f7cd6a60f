#pragma once

#include <string>

#include "framework/events/event_args.h"
#include "runtime/reflect/value.h"

// What the sound component tells of each play, unless that was stopped while its clip was loading.
namespace Framework {

class SoundAgent;

enum class PlaySoundErrorCode { SoundGroupNotExist, SoundGroupHasNoAgent, LoadAssetFailure, IgnoredDueToLowPriority };

struct PlaySoundSuccessEventArgs : EventArgsOf<PlaySoundSuccessEventArgs> {
  int serialId = 0;
  std::string soundAssetName;
  // It may have gone on to another sound by the time the event is handled: compare its serial id.
  Runtime::Handle<SoundAgent> soundAgent;
  float duration = 0;  // of the load
  Runtime::Value userData;

  void Clear() override { *this = {}; }
};

struct PlaySoundFailureEventArgs : EventArgsOf<PlaySoundFailureEventArgs> {
  int serialId = 0;
  std::string soundAssetName;
  std::string soundGroupName;
  PlaySoundErrorCode errorCode = PlaySoundErrorCode::LoadAssetFailure;
  std::string errorMessage;
  Runtime::Value userData;

  void Clear() override { *this = {}; }
};

}  // namespace Framework
