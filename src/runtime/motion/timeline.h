#pragma once

#include <string>
#include <vector>

#include "runtime/core/event.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {

class AudioClip;
class AudioSource;

// A sequence in time, from a ".playable" file (docs/formats/timeline.md): tracks that show objects for a while, start
// their clips and play sounds, over a length in seconds.
class TimelineAsset final : public Object {
 public:
  struct Track {
    enum class Kind { Activation, Clip, Sound };
    Kind kind = Kind::Activation;
    std::string target;  // an object's name below the player's binding root
    float start = 0;
    float end = 0;     // of an activation
    std::string clip;  // played on the target's clip player
    Handle<AudioClip> sound;
  };

  float Length() const { return m_Length; }
  const std::vector<Track>& Tracks() const { return m_Tracks; }

 private:
  friend Handle<Object> ReadTimeline(const class JsonNode& document, class AssetResolver& assets);

  float m_Length = 0;
  std::vector<Track> m_Tracks;
};

// Plays one timeline asset in scaled time, from its start to its length, and then stops by itself. Stopping, either
// way, raises OnStopped; the objects it showed go back to how they were.
class TimelinePlayer final : public Behaviour {
 public:
  Event<Handle<TimelinePlayer>> OnStopped;

  Handle<TimelineAsset> Asset() const { return m_Asset; }
  void SetAsset(Handle<TimelineAsset> asset);
  // Where the tracks' targets are looked for, inactive ones too: the player's own object by default.
  void SetBindingRoot(Handle<GameObject> root) { m_BindingRoot = root; }
  void Play();
  void Stop();
  bool IsPlaying() const { return m_Playing; }
  float Time() const { return m_Time; }

 protected:
  void OnDisable() override { Stop(); }

 private:
  REFLECTED(TimelinePlayer);

  struct Bound {
    Handle<GameObject> target;
    bool wasActive = false;
    bool started = false;
  };

  void Update() override;
  void Apply(float from, float to);
  Handle<GameObject> Find(const std::string& name) const;

  Handle<TimelineAsset> m_Asset;
  Handle<GameObject> m_BindingRoot;
  std::vector<Bound> m_Bound;
  Handle<AudioSource> m_Speaker;
  float m_Time = 0;
  bool m_Playing = false;
};

}  // namespace Runtime
