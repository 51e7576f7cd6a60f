#pragma once

#include <memory>

#include "runtime/audio/audio_data.h"
#include "runtime/core/object.h"

namespace Runtime {

// The asset of a sound file, named after it and owned by its store. What plays it falls silent when it is unloaded.
class AudioClip final : public Object {
 public:
  explicit AudioClip(std::shared_ptr<const AudioData> data) : m_Data(std::move(data)) {}

  float Length() const;  // in seconds
  int Channels() const { return m_Data->Channels(); }
  int SampleRate() const { return m_Data->SampleRate(); }
  bool IsStreamed() const { return m_Data->IsStreamed(); }
  const std::shared_ptr<const AudioData>& Data() const { return m_Data; }

 private:
  std::shared_ptr<const AudioData> m_Data;
};

}  // namespace Runtime
