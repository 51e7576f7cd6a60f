/*
 * Describes the two outcomes of a play and the error codes to the reflection system, with the data
 * of each event readable but not writable by name.
 */
#include "framework/sound/sound_events.h"

#include "framework/sound/sound_agent.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

// The enumerators are listed by hand, so a code added to the enum has to be added here too.
REFLECT_ENUM(PlaySoundErrorCode, SoundGroupNotExist, SoundGroupHasNoAgent, LoadAssetFailure, IgnoredDueToLowPriority)

REFLECT(PlaySoundSuccessEventArgs, type) {
  type.StaticProperty("EventId", &PlaySoundSuccessEventArgs::EventId);
  type.ReadOnly("SerialId", &PlaySoundSuccessEventArgs::serialId);
  type.ReadOnly("SoundAssetName", &PlaySoundSuccessEventArgs::soundAssetName);
  type.ReadOnly("SoundAgent", &PlaySoundSuccessEventArgs::soundAgent);
  type.ReadOnly("Duration", &PlaySoundSuccessEventArgs::duration);
  type.ReadOnly("UserData", &PlaySoundSuccessEventArgs::userData);
}

// Unlike a success, a failure names the group and has no agent, since no agent took the sound.
REFLECT(PlaySoundFailureEventArgs, type) {
  type.StaticProperty("EventId", &PlaySoundFailureEventArgs::EventId);
  type.ReadOnly("SerialId", &PlaySoundFailureEventArgs::serialId);
  type.ReadOnly("SoundAssetName", &PlaySoundFailureEventArgs::soundAssetName);
  type.ReadOnly("SoundGroupName", &PlaySoundFailureEventArgs::soundGroupName);
  type.ReadOnly("ErrorCode", &PlaySoundFailureEventArgs::errorCode);
  type.ReadOnly("ErrorMessage", &PlaySoundFailureEventArgs::errorMessage);
  type.ReadOnly("UserData", &PlaySoundFailureEventArgs::userData);
}

}  // namespace Framework
