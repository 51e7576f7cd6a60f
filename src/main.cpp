#include <CLI/CLI.hpp>
#include <malloc.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "runtime/core/error.h"
#include "runtime/core/numbers.h"
#include "runtime/core/threads.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/files.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/scene/application.h"

namespace {

using namespace Runtime;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

struct CommandLine {
  Application::Options application;
  std::string mode;
  std::vector<std::string> overrides;
  std::optional<int64_t> frames;
  std::optional<double> step;
  Path screenshot;
};

// Above the blocks that the software driver takes for each frame, which are better used again from the heap than mapped
// anew every time.
constexpr int kLargeBlockBytes = 256 * 1024;

volatile std::sig_atomic_t s_Interrupted = 0;

void Declare(CLI::App& parser, CommandLine& line) {
  parser.add_option("--app", line.application.app, "The application package, or a folder laid out like content/")
      ->required();
  parser.add_option("--mode", line.mode, "Where assets come from")
      ->check(CLI::IsMember({"updatable", "package", "editor"}));
  parser.add_option("--scene", line.application.scene, "The scene to start with");
  parser.add_option("--data", line.application.data, "The folder for all that the client writes");
  parser.add_option("--set", line.overrides, "Overrides a setting of app.json")
      ->type_name("KEY=VALUE")
      ->take_all()
      ->check(CLI::Validator(
          [](const std::string& pair) {
            const size_t equals = pair.find('=');
            return equals == 0 || equals == pair.npos ? fmt::format("takes KEY=VALUE, not '{}'", pair) : "";
          },
          ""));
  parser.add_flag("--headless", line.application.headless, "Runs without a window or a sound device");
  parser.add_option("--frames", line.frames, "Quits after so many frames")
      ->check(CLI::Validator(
          [](const std::string& count) {
            const auto frames = Parse<int64_t>(count);
            return frames && *frames >= 0 ? "" : fmt::format("takes a count of frames, not '{}'", count);
          },
          ""));
  parser.add_option("--step", line.step, "A fixed frame time in seconds, without pacing")
      ->check(CLI::Range(1e-6, 3600.0));
  parser.add_option("--screenshot", line.screenshot, "Saves the last frame as a PNG");
}

Path DefaultDataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return Path(data) / "zuvi";
  if (const char* home = std::getenv("HOME"); home && *home) return Path(home) / ".local/share/zuvi";
  throw Error("There is no home folder: name a data folder with --data.");
}

void ApplySettings(const CommandLine& line) {
  // The parser has checked that each holds its "=".
  for (const std::string& pair : line.overrides) {
    const size_t equals = pair.find('=');
    AppSettings::Override(pair.substr(0, equals), pair.substr(equals + 1));
  }
  if (!line.mode.empty()) AppSettings::Override("mode", line.mode);
}

// Waits until the next frame is due, and answers how long that frame is.
class Pacer {
 public:
  explicit Pacer(std::optional<double> step) : m_Step(step) {}

  double NextFrame() {
    if (m_Step) {
      // Stepped time would otherwise run into time-outs while a server or a worker is only just getting going.
      if (BackgroundWork::IsPending()) MainThread::WaitForPost(std::chrono::milliseconds(10));
      return *m_Step;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(Seconds(1.0 / Application::TargetFrameRate()));
    // A late frame moves the schedule rather than being made up for.
    m_Due = std::max(m_Due + period, Clock::now());
    MainThread::RunPostedUntil(m_Due);
    const auto previous = std::exchange(m_Previous, Clock::now());
    return Seconds(m_Previous - previous).count();
  }

 private:
  std::optional<double> m_Step;
  Clock::time_point m_Previous = Clock::now();
  Clock::time_point m_Due = m_Previous;
};

int Run(CommandLine line) {
  ApplySettings(line);
  if (line.application.data.empty()) line.application.data = DefaultDataFolder();
  for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { s_Interrupted = 1; });

  Application application(line.application);
  Pacer pacer(line.step);
  for (int64_t frame = 0; frame != line.frames && !Application::ExitStatus() && !s_Interrupted; ++frame) {
    application.RunFrame(pacer.NextFrame());
  }
  if (!line.screenshot.empty()) ReplaceFile(absolute(line.screenshot), RenderPipeline::ReadScreen().EncodePng());
  return Application::ExitStatus().value_or(EXIT_SUCCESS);
}

}  // namespace

int main(int argc, char** argv) {
  // Blocks of this size and more (decoded pictures and files, the driver's textures) are each mapped on their own and
  // given back to the system as they are freed. Left to itself, the allocator raises that bound past every such block
  // that is freed, and later ones come from the heap, where the holes that they leave stay resident: a start-up to the
  // login prompt held a megabyte more.
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
  CommandLine line;
  CLI::App parser("The Zuvi client.");
  // A later option overrides an earlier one, so that bin/run can supply defaults.
  parser.option_defaults()->take_last();
  parser.set_version_flag("--version", fmt::format("zuvi {} ({} build)", ZUVI_VERSION, ZUVI_BUILD));
  Declare(parser, line);
  try {
    parser.parse(argc, argv);
    return Run(std::move(line));
  } catch (const CLI::Success& help) {
    return parser.exit(help);
  } catch (const CLI::ParseError& usage) {
    // The convention of command-line tools: a usage error says what is wrong in one line, with status 2.
    fmt::print(stderr, "zuvi: {} (see --help)\n", usage.what());
    return 2;
  } catch (const std::exception& error) {
    fmt::print(stderr, "zuvi: {}\n", error.what());
    return EXIT_FAILURE;
  }
}
