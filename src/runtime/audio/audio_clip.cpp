/*
 * Makes sound files into clips: DecodeClip builds the AudioData first, and the finish step it
 * returns only wraps that shared data in an AudioClip.
 */
#include "runtime/audio/audio_clip.h"

#include "runtime/assets/asset_record.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

DecodedAsset DecodeClip(AssetFile file) {
  auto data = NamingFile(file.path, [&] { return std::make_shared<AudioData>(std::move(file.bytes)); });
  return {.finish = [data](AssetResolver&) { return std::vector<Handle<Object>>{Create<AudioClip>(data)}; }};
}

const AssetKind kClips({".wav", ".ogg", ".mp3"}, &DecodeClip);

}  // namespace

// A frame holds one sample for each channel, so channels do not count: 88,200 frames at 44,100 Hz
// last 2 seconds.
float AudioClip::Length() const { return static_cast<float>(m_Data->FrameCount()) / static_cast<float>(SampleRate()); }

REFLECT(AudioClip, type) {
  type.Property("Length", &AudioClip::Length);
  type.Property("Channels", &AudioClip::Channels);
  type.Property("SampleRate", &AudioClip::SampleRate);
  type.Property("IsStreamed", &AudioClip::IsStreamed);
}

}  // namespace Runtime
