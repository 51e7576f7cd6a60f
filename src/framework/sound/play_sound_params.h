#pragma once

namespace Framework {

// How one sound is played. The defaults are those of an agent that has been reset.
struct PlaySoundParams {
  float time = 0;  // seconds into the clip
  bool muteInSoundGroup = false;
  bool loop = false;
  int priority = 0;  // in a full group a higher one displaces a lower
  float volumeInSoundGroup = 1;
  float fadeInSeconds = 0;
  float pitch = 1;
  float panStereo = 0;
  // Kept for whoever asks. No sound has a position, so these change nothing that is heard.
  float spatialBlend = 0;
  float maxDistance = 100;
  float dopplerLevel = 1;
};

}  // namespace Framework
