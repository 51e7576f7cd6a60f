#pragma once

#include <string>

#include "runtime/motion/puppets/puppet.h"

namespace Runtime {

class AudioSource;

// Names the parameter that opens a puppet's mouth, for the inputs that move it.
class PuppetMouth final : public Behaviour {
 public:
  const std::string& Parameter() const { return m_Parameter; }

 private:
  REFLECTED(PuppetMouth);

  std::string m_Parameter = "ParamMouthOpenY";
};

// Opens a puppet's mouth as loud as an audio source plays, smoothed, and no less than the clips open it.
class PuppetAudioMouthInput final : public Behaviour, public IPuppetDriver {
 public:
  Handle<AudioSource> AudioInput() const { return m_AudioInput; }
  void SetAudioInput(Handle<AudioSource> source) { m_AudioInput = source; }
  float Opening() const { return m_Opening; }

  void Drive(Puppet& puppet, float seconds) override;

 private:
  REFLECTED(PuppetAudioMouthInput);

  Handle<AudioSource> m_AudioInput;
  float m_Gain = 6;           // of the source's level, which is a mean square root
  float m_Smoothing = 0.06f;  // seconds
  float m_Opening = 0;
};

}  // namespace Runtime
