#pragma once

#include <string>
#include <vector>

#include "runtime/motion/curve.h"

namespace Runtime {

// What a clip does when its time runs past either end.
enum class ClipWrap {
  Default,  // of a player: as each clip says; of a clip: once
  Once,
  Loop,
  PingPong,
  Hold,  // keeps playing, and showing the end
};

// Curves that drive saved fields of an object and its descendants, and calls at set times. An asset
// (docs/formats/clips.md), played by a ClipPlayer.
class Clip final : public Object {
 public:
  struct Track {
    std::string path;                 // from the player's object
    const Type* component = nullptr;  // none: the track switches the object on and off
    SavedField field{};
    Curve curve;
  };
  struct Cue {
    float time = 0;
    std::string method;
    Value argument;
  };

  static Handle<Clip> Read(const JsonNode& document);

  float Length() const { return m_Length; }
  // What frame numbers are counted in. Playback is smooth whatever it is.
  float FrameRate() const { return m_FrameRate; }
  ClipWrap Wrap() const { return m_Wrap; }
  const std::vector<Track>& Tracks() const { return m_Tracks; }
  const std::vector<Cue>& Cues() const { return m_Cues; }

 private:
  float LastTime() const;

  float m_Length = 0;
  float m_FrameRate = 30;
  ClipWrap m_Wrap = ClipWrap::Once;
  std::vector<Track> m_Tracks;
  std::vector<Cue> m_Cues;
};

}  // namespace Runtime
