/*
 * Follows the output level of an audio source with a smoothed opening, and raises the mouth's
 * working value to it.
 */
#include "runtime/motion/puppets/puppet_mouth.h"

#include <cmath>

#include "runtime/audio/audio_source.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {

void PuppetAudioMouthInput::Drive(Puppet& puppet, float seconds) {
  // A missing or disabled source counts as silence, so the mouth eases shut instead of stopping
  // half open.
  const float level = m_AudioInput && m_AudioInput->IsActiveAndEnabled() ? m_AudioInput->OutputLevel() : 0;
  const float goal = std::clamp(level * m_Gain, 0.0f, 1.0f);
  const float share = m_Smoothing > 0 ? 1 - std::exp(-seconds / m_Smoothing) : 1;
  m_Opening += (goal - m_Opening) * share;
  const Handle<PuppetMouth> mouth = GetComponent<PuppetMouth>();
  const int index = puppet.ParameterIndex(mouth ? mouth->Parameter() : "ParamMouthOpenY");
  // The larger of the two wins: a clip at 0.7 is kept over an opening of 0.4, and silence never
  // closes a mouth that a clip opens.
  if (index >= 0) puppet.Working(index) = std::max(puppet.Working(index), m_Opening);
}

REFLECT(PuppetMouth, type) { type.Saved("m_Parameter", &PuppetMouth::m_Parameter); }

REFLECT(PuppetAudioMouthInput, type) {
  type.Saved("m_AudioInput", &PuppetAudioMouthInput::m_AudioInput);
  type.Saved("m_Gain", &PuppetAudioMouthInput::m_Gain);
  type.Saved("m_Smoothing", &PuppetAudioMouthInput::m_Smoothing);
  type.Property("AudioInput", &PuppetAudioMouthInput::AudioInput, &PuppetAudioMouthInput::SetAudioInput);
  type.Property("Opening", &PuppetAudioMouthInput::Opening);
}

}  // namespace Runtime
