#include "runtime/audio/audio_output.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alc.h>
#include <AL/alext.h>

#include <array>
#include <cstdlib>
#include <utility>

#include "runtime/audio/voice.h"
#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/core/numbers.h"
#include "runtime/core/scoped.h"
#include "runtime/os/shared_library.h"
#include "runtime/scene/application.h"
#include "runtime/scene/loop_hook.h"
#include "runtime/scene/time.h"

namespace Runtime::AudioOutput {
namespace {

constexpr size_t kChannels = 2;
constexpr int kSliceFrames = 1024;
// Of a longer frame only so much is mixed.
constexpr double kLongestMixSeconds = 60;

// An open device with its context, which is the current one. Voices are sent to no effect, so the context keeps no
// room for sends: the library sets that room aside for each of the voices that it holds ready.
class Device {
 public:
  // The system's default.
  static std::unique_ptr<Device> OpenSpeakers() {
    return Open(alcOpenDevice(nullptr), {ALC_HRTF_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0, 0});
  }

  static std::unique_ptr<Device> OpenMemory() {
    return Open(
        alcLoopbackOpenDeviceSOFT(nullptr),
        {ALC_HRTF_SOFT, ALC_FALSE, ALC_MAX_AUXILIARY_SENDS, 0, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, ALC_FREQUENCY,
         kSampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, 0});
  }

  Device(ALCdevice* device, ALCcontext* context) : m_Device(device), m_Context(context) {
    alcMakeContextCurrent(context);
  }
  Device(const Device&) = delete;
  ~Device() {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_Context);
    alcCloseDevice(m_Device);
  }

  bool IsConnected() const {
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(m_Device, ALC_CONNECTED, 1, &connected);
    return connected;
  }

  void Render(std::span<float> samples) const {
    alcRenderSamplesSOFT(m_Device, samples.data(), static_cast<ALCsizei>(samples.size() / kChannels));
  }

 private:
  static std::unique_ptr<Device> Open(ALCdevice* device, std::initializer_list<ALCint> attributes) {
    if (!device) return nullptr;
    if (ALCcontext* context = alcCreateContext(device, attributes.begin())) {
      return std::make_unique<Device>(device, context);
    }
    alcCloseDevice(device);
    return nullptr;
  }

  ALCdevice* m_Device;
  ALCcontext* m_Context;
};

struct Output {
  std::unique_ptr<Device> device;
  bool hasOpened = false;
  bool isInMemory = false;
  double unmixedFrames = 0;
  std::vector<std::weak_ptr<Voice>> voices;
  Event<std::span<const float>> mixed;
};

Output& State() { return Immortal<Output>(); }

extern "C" void IgnoreSoundSystemError(const char*, int, const char*, int, const char*, ...) {}

// ALSA, which the library probes on Linux, writes each device that it cannot open straight to the error stream, and no
// setting of the library governs that: its error handler is replaced by one that says nothing. Where it is missing
// there is nothing to quiet. Once per process, and kept loaded, as it keeps the handler.
void QuietSoundSystem() {
  static const bool s_Quiet = [] {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    try {
      const auto setHandler = SharedLibrary("libasound.so.2").Find<int (*)(Handler)>("snd_lib_error_set_handler");
      return setHandler(&IgnoreSoundSystemError) == 0;
    } catch (const Error&) {
      return false;
    }
  }();
  (void)s_Quiet;
}

void OpenDevice(Destination destination) {
  // The library prints each sound system that it probes and does not find, on every start of a machine without one;
  // its own log-level setting, when given, still wins.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  Output& output = State();
  // The library loads and probes every sound system that it knows once, at the first device. A process that mixes in
  // memory from the start, as a headless one does throughout, needs none of them; a given choice still wins.
  if (!std::exchange(output.hasOpened, true) && destination == Destination::Memory) {
    setenv("ALSOFT_DRIVERS", "null", 0);
  }
  if (destination == Destination::Speakers) {
    QuietSoundSystem();
    output.device = Device::OpenSpeakers();
    if (!output.device) Console::Warning("[Audio] There is no sound device: nothing will be heard.");
  }
  output.isInMemory = !output.device;
  if (output.isInMemory) output.device = Device::OpenMemory();
}

void CloseDevice() {
  for (const auto& entry : State().voices) {
    if (const auto voice = entry.lock()) voice->LeaveDevice();
  }
  State().device.reset();
}

void FeedVoices() {
  std::erase_if(State().voices, [](const std::weak_ptr<Voice>& entry) { return entry.expired(); });
  // By index: a voice may write to the console, whose listeners may start sounds.
  for (size_t index = 0; index < State().voices.size(); ++index) {
    if (const auto voice = State().voices[index].lock()) voice->Feed();
  }
}

// In slices, so that no queue runs dry within a long frame.
void MixInMemory(double seconds) {
  Output& output = State();
  output.unmixedFrames += std::min(seconds, kLongestMixSeconds) * kSampleRate;
  std::array<float, kSliceFrames * kChannels> slice;
  while (output.device && output.unmixedFrames >= 1) {
    const int frames = std::min(FloorToInt(output.unmixedFrames), kSliceFrames);
    const auto samples = std::span(slice).first(frames * kChannels);
    output.unmixedFrames -= frames;
    output.device->Render(samples);
    FeedVoices();
    output.mixed.Raise(samples);
  }
}

void MixFrame() {
  Output& output = State();
  if (output.device && !output.device->IsConnected()) MoveTo(Destination::Speakers);
  if (!output.device && !output.voices.empty()) {
    OpenDevice(Application::IsHeadless() ? Destination::Memory : Destination::Speakers);
  }
  FeedVoices();
  if (output.isInMemory) MixInMemory(Time::UnscaledDelta());
}

const LoopHook kMix(Phase::EndOfFrame, &MixFrame);
const LoopHook kClose(Phase::Shutdown, &CloseDevice);

}  // namespace

void Add(std::weak_ptr<Voice> voice) { State().voices.push_back(std::move(voice)); }

void MoveTo(Destination destination) {
  CloseDevice();
  OpenDevice(destination);
  Application::On().audioDeviceChanged.RaiseGuarded();
}

Event<std::span<const float>>& OnMixed() { return State().mixed; }

}  // namespace Runtime::AudioOutput
