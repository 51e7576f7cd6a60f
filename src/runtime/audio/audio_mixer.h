#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/object.h"

namespace Runtime {

// One node of a mixer's tree. Its volume applies to the sources that play into it and to the groups below it.
class AudioMixerGroup final : public Object {
 public:
  AudioMixerGroup(Handle<AudioMixerGroup> parent, std::string parameter)
      : m_Parent(parent), m_Parameter(std::move(parameter)) {}

  // The name under which the mixer offers this group's volume; empty when it does not.
  const std::string& Parameter() const { return m_Parameter; }

  // Held between -144, which is silence, and 20.
  float Decibels() const { return m_Decibels; }
  void SetDecibels(float decibels);
  // As a factor, with that of the groups above.
  float Gain() const;

 private:
  Handle<AudioMixerGroup> m_Parent;
  std::string m_Parameter;
  float m_Decibels = 0;
};

// The asset of a mixer file (docs/formats/audio.md). Its groups are the further objects of that file.
class AudioMixer final : public Object {
 public:
  static constexpr float kSilence = -144;

  static float ToDecibels(float gain);

  explicit AudioMixer(std::vector<Handle<AudioMixerGroup>> groups) : m_Groups(std::move(groups)) {}

  Handle<AudioMixerGroup> FindGroup(std::string_view name) const;

  // In decibels. False and nothing when no group offers that parameter.
  bool SetVolume(std::string_view parameter, float decibels);
  std::optional<float> GetVolume(std::string_view parameter) const;

 private:
  Handle<AudioMixerGroup> FindByParameter(std::string_view parameter) const;

  std::vector<Handle<AudioMixerGroup>> m_Groups;
};

}  // namespace Runtime
