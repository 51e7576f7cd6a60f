/*
 * Plays generated tones and measures the mix that comes out, so the tests hear what a player
 * would. Play writes a tone into the test application's folder, loads it through the asset store
 * and starts a source; Listen then returns the sound of the following moments, with levels
 * relative to a tone at full volume. Time passes when the application is stepped, except in the
 * last test, where a device with its own clock plays. Tests that move the output to another device
 * set the library's environment variables first.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "runtime/assets/asset_store.h"
#include "runtime/audio/audio_output.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/error.h"
#include "runtime/core/threads.h"
#include "tests/support/sounds.h"

namespace Runtime {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Testing::Tone;
using enum Tone::Format;

constexpr float kNear = 0.03f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class AudioTest : public testing::Test {
 protected:
  // Writes the file before asking the store for it, so a test can load any content, broken files
  // included.
  template <class T>
  Handle<T> Load(const std::string& name, const std::string& file) {
    app.Folder().Write(name, file);
    return store.Acquire(name).front().As<T>();
  }

  Handle<AudioSource> Play(const Tone& tone) {
    const auto source = GameObject::Make("speaker")->AddComponent<AudioSource>();
    // In the order of Tone::Format, whose value is the index. The counter in the file name keeps
    // one tone from overwriting another within a test.
    constexpr std::string_view kEndings[] = {"wav", "ogg", "mp3"};
    source->SetClip(Load<AudioClip>(fmt::format("{}.{}", ++clips, kEndings[int(tone.format)]), tone.File()));
    source->Play();
    return source;
  }

  float Level() { return Listen(app).Level(); }

  Testing::TestApp app;
  // Built from the package of the running application, so it must come after the application and
  // go before it.
  AssetStore store{Application::Package()};
  int clips = 0;
};

TEST_F(AudioTest, EachFormatSoundsForItsLengthWhetherDecodedOrStreamed) {
  for (const Tone::Format format : {Wav, Ogg, Mp3}) {
    // One length on each side of ten seconds, above which a clip is streamed instead of decoded
    // whole.
    for (const double seconds : {0.5, 11.0}) {
      SCOPED_TRACE(fmt::format("format {}, {} s", int(format), seconds));
      const auto source = Play({.seconds = seconds, .format = format, .sampleRate = 22'050});
      EXPECT_EQ(source->Clip()->IsStreamed(), seconds > 10);
      EXPECT_NEAR(source->Clip()->Length(), seconds, 0.06);
      // Stops 0.2 s before the end, so the tone is still heard and the 0.25 s below take it past
      // its end. Measuring at 480 Hz also catches a wrong sample rate, which would shift the
      // pitch.
      app.Step(1, seconds - 0.2);
      EXPECT_NEAR(Listen(app).LevelAt(480), 1, 0.1);
      EXPECT_TRUE(source->IsPlaying());
      app.StepSeconds(0.25);
      EXPECT_FALSE(source->IsPlaying());
      EXPECT_NEAR(Level(), 0, 1e-3);
    }
  }
}

TEST_F(AudioTest, DamagedAndAbsurdFilesFailWithTheirName) {
  const std::string ogg = Tone{.format = Ogg}.File();
  const std::pair<std::string, std::string> files[] = {
      {"", "not a WAV"},
      {"a shopping list", "not a WAV"},
      {Tone().File().substr(0, 30), "cannot be read"},
      {ogg.substr(0, ogg.size() - 100), "The sound"},
      {Tone{.seconds = 0}.File(), "no samples"},
      {Tone{.channels = 6}.File(), "6 channels"},
      {Tone{.sampleRate = 1}.File(), "1 Hz"},
  };
  // Each file replaces the one before under the same name, so a failed load must not be
  // remembered: its message would be the wrong one for the next file.
  for (const auto& [file, problem] : files) {
    EXPECT_THAT([&] { Load<AudioClip>("bad.wav", file); },
                ThrowsMessage<Error>(AllOf(HasSubstr("bad.wav"), HasSubstr(problem))));
  }
}

TEST_F(AudioTest, VolumeMutePanAndPitchShapeTheMix) {
  const auto source = Play({.seconds = 5});
  // Volume and pan are held to their ranges: 7 sounds like 1, and a pan of 9 is fully right. A
  // volume that is not a number is silence, and such a pan is the middle. Panning takes from the
  // far side and adds nothing to the near one.
  const struct {
    float volume, pan;
    bool mute;
    float left, right;
  } cases[] = {{1, 0, false, 1, 1},  {0.5f, 0, false, 0.5f, 0.5f}, {7, 0, false, 1, 1},    {1, 0, true, 0, 0},
               {1, -1, false, 1, 0}, {0.5f, 9, false, 0, 0.5f},    {kNaN, 0, false, 0, 0}, {1, kNaN, false, 1, 1}};
  for (const auto& [volume, pan, mute, left, right] : cases) {
    SCOPED_TRACE(fmt::format("volume {}, pan {}, mute {}", volume, pan, mute));
    source->SetVolume(volume);
    source->SetPan(pan);
    source->SetMuted(mute);
    const auto mix = Listen(app);
    EXPECT_NEAR(mix.LeftLevel(), left, kNear);
    EXPECT_NEAR(mix.RightLevel(), right, kNear);
    // The source reports the root mean square of its louder side, which for a sine is its peak
    // divided by the square root of two.
    EXPECT_NEAR(source->OutputLevel(), std::max(left, right) * Tone::kAmplitude / std::sqrt(2.0f), 0.01);
  }
  // Relies on the last case, which leaves the volume at 1, the sound on and the pan in the middle.
  // Double speed turns 480 Hz into 960 Hz.
  source->SetPitch(2);
  EXPECT_NEAR(Listen(app).LevelAt(960), 1, kNear);
}

TEST_F(AudioTest, StereoChannelsStayApart) {
  // The tone with two channels sounds on the left one alone, so anything on the right has leaked.
  Play({.channels = 2});
  const auto mix = Listen(app);
  EXPECT_NEAR(mix.LeftLevel(), 1, kNear);
  EXPECT_NEAR(mix.RightLevel(), 0, kNear);
}

TEST_F(AudioTest, LoopHasNoSeamAndEndsWithItsRoundWhenSwitchedOff) {
  for (const Tone& tone : {Tone{.seconds = 0.25}, Tone{.seconds = 11, .format = Ogg}}) {
    const auto source = Play(tone);
    source->SetLooping(true);
    app.Step(1, tone.seconds - 0.2);
    // Half a second takes the short tone over its end at least twice and the long, streamed one
    // once. A gap at the seam would lower the level.
    EXPECT_NEAR(Listen(app, 0.5).LevelAt(480), 1, 0.05);
    // Back to 0.2 s before the end, so that looping is switched off in the middle of a round,
    // which must still be played out.
    source->SetTime(tone.seconds - 0.2);
    app.Step();
    source->SetLooping(false);
    EXPECT_NEAR(Level(), 1, 0.05);
    app.StepSeconds(0.15);
    EXPECT_FALSE(source->IsPlaying());
  }
}

TEST_F(AudioTest, PauseAndAChangeOfDeviceKeepThePosition) {
  const auto source = Play({});
  app.StepSeconds(0.5);
  source->Pause();
  // Two seconds of pause are longer than the whole tone, so a position that crept on would show
  // below.
  EXPECT_NEAR(Listen(app, 2).Level(), 0, 1e-3);
  EXPECT_TRUE(source->IsPaused());
  EXPECT_EQ(source->OutputLevel(), 0);
  source->Resume();
  app.StepSeconds(0.1);

  int changes = 0;
  Application::On().audioDeviceChanged.Add([&changes] { ++changes; });
  AudioOutput::MoveTo(AudioOutput::Destination::Memory);
  EXPECT_EQ(changes, 1);
  // 0.5 s before the pause and 0.1 s after it; neither the pause nor the new device has moved the
  // position.
  EXPECT_NEAR(source->Time(), 0.6, 0.005);
  EXPECT_NEAR(Level(), 1, kNear);
  app.StepSeconds(0.4);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, SoundEndsWithItsSourceOrItsClip) {
  Destroy(Play({})->GetGameObject());
  Play({})->SetEnabled(false);
  const auto orphan = Play({});
  // Three tones were started, and the level of one is left: the destroyed and the disabled source
  // are silent.
  EXPECT_NEAR(Level(), 1, kNear);
  DestroyImmediate(orphan->Clip());
  EXPECT_NEAR(Level(), 0, 1e-3);
  EXPECT_FALSE(orphan->IsPlaying());
}

TEST_F(AudioTest, MixerVolumesAddUpAndScriptsSetThem) {
  const auto mixer = Load<AudioMixer>("a.mixer", R"({"name": "Master", "parameter": "All",
      "groups": [{"name": "Music", "parameter": "Tunes", "volume": -6.02}, {"name": "Effects"}]})");
  Play({.hertz = 480})->SetOutput(mixer->FindGroup("Music"));
  Play({.hertz = 1000})->SetOutput(mixer->FindGroup("Effects"));
  app.Lua().Globals().Set("mixer", mixer);
  app.Lua().DoString(R"(assert(mixer:SetVolume("All", -6.02) and not mixer:SetVolume("", 0))
                        assert(mixer:GetVolume("Nothing") == nil))");
  auto mix = Listen(app);
  // -6.02 dB halves a level. Music is halved by its own group and again by the master, Effects by
  // the master alone. The two pitches tell the groups apart in one mix.
  EXPECT_NEAR(mix.LevelAt(480), 0.25, 0.01);
  EXPECT_NEAR(mix.LevelAt(1000), 0.5, 0.01);

  // ToDecibels(0) stands for silence, and +6.02 dB on the master doubles what is left.
  mixer->SetVolume("Tunes", AudioMixer::ToDecibels(0));
  mixer->SetVolume("All", 6.02f);
  mix = Listen(app);
  EXPECT_NEAR(mix.LevelAt(480), 0, 0.01);
  EXPECT_NEAR(mix.LevelAt(1000), 2, kNear);

  // A mixer that fails to load must leave no objects behind. The step before the second count lets
  // destruction that was put off take place.
  const size_t objects = Object::LiveCount();
  EXPECT_THAT([&] { Load<AudioMixer>("b.mixer", R"({"name": "A", "groups": [{"name": "A"}]})"); },
              ThrowsMessage<Error>(HasSubstr("b.mixer: /groups/0")));
  app.Step();
  EXPECT_EQ(Object::LiveCount(), objects);
}

TEST_F(AudioTest, TemplateSetsUpASourceThatPlaysWhenEnabled) {
  app.Folder().Write("hum.wav", Tone().File());
  app.Spawn(R"({"name": "lantern", "components": [
      {"type": "AudioSource", "m_Clip": {"asset": "hum.wav"}, "m_Volume": 0.5, "m_PlayOnEnable": true}]})");
  EXPECT_NEAR(Level(), 0.5, kNear);
}

TEST_F(AudioTest, WithoutASoundDeviceSoundsStillTakeTheirTime) {
  setenv("ALSOFT_DRIVERS", "none", 1);
  AudioOutput::MoveTo(AudioOutput::Destination::Speakers);
  EXPECT_TRUE(app.Logged("no sound device"));
  const auto source = Play({});
  // The tone lasts one second, so it must still play at 0.9 s and be over at 1.1 s although nobody
  // hears it.
  app.StepSeconds(0.9);
  EXPECT_TRUE(source->IsPlaying());
  app.StepSeconds(0.2);
  EXPECT_FALSE(source->IsPlaying());
}

// The library's file writer is a device with a thread and a clock of its own, like a sound card.
TEST_F(AudioTest, SoundDeviceGetsTheWholeSound) {
  // Inside the application's folder, so the store can load the recording like any other asset.
  const Path recording = app.Folder() / "heard.wav";
  app.Folder().Write("device.conf", fmt::format("drivers=wave\nchannels=stereo\n[wave]\nfile={}", recording.string()));
  setenv("ALSOFT_CONF", (app.Folder() / "device.conf").c_str(), 1);
  AudioOutput::MoveTo(AudioOutput::Destination::Speakers);
  const auto source = Play({.seconds = 1.2});
  const BackgroundWork playing;
  app.StepUntil([&] { return !source->IsPlaying(); });
  // Leaving the device closes the file, which must be complete before it is loaded.
  AudioOutput::MoveTo(AudioOutput::Destination::Memory);

  const auto heard = store.Acquire("heard.wav").front().As<AudioClip>()->Data();
  std::vector<float> samples(heard->FrameCount() * heard->Channels());
  heard->OpenReader()->Read(samples);
  // A sine's mean square is half its squared peak, and both channels carry the tone, so each frame
  // adds one squared peak on average. Divided by that and the sample rate, the sum is the seconds
  // of sound. Silence around the tone adds nothing, while lost or repeated parts change the
  // result.
  const double energy = std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0);
  EXPECT_NEAR(energy / (Tone::kAmplitude * Tone::kAmplitude * heard->SampleRate()), 1.2, 0.05);
}

}  // namespace
}  // namespace Runtime
