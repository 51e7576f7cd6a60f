/*
 * Runs the built client as a process of its own and judges it from outside, by exit status,
 * printed text and saved picture. Where an application is needed, the test writes a tiny one into
 * a temporary folder, with `app.json` naming the scene to start. `RunClient` captures the output,
 * while the screenshot test calls the shell directly because it needs only the status and the
 * file.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

#include "runtime/core/text.h"
#include "tests/support/pixels.h"
#include "tests/support/sounds.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

namespace Runtime {
namespace {

using namespace Testing;

// What the client prints on both of its streams, and its exit status.
std::pair<std::string, int> RunClient(std::string_view arguments) {
  // The shell splits the arguments, so callers must quote paths themselves. Sending the second
  // stream into the first lets the one pipe carry both.
  const std::string command = fmt::format("'{}/zuvi' {} 2>&1", ZUVI_BINARY_DIR, arguments);
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {"", -1};
  std::string printed;
  char buffer[512];
  // Reads to the end before closing: a client with more to print than the pipe holds would
  // otherwise be cut off.
  for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) printed.append(buffer, read);
  const int status = pclose(pipe);
  // A real exit status lies between 0 and 255, so -1 cannot be mistaken for one.
  return {printed, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(CommandLineTest, TheVersionNeedsNoApplicationAndAUsageErrorIsOneLineWithStatusTwo) {
  const auto [version, fine] = RunClient("--version");
  EXPECT_EQ(fine, 0);
  // The line break inside the raw string is part of the pattern: the version has to end with a
  // newline.
  EXPECT_THAT(version, testing::MatchesRegex(R"(zuvi [0-9]+\.[0-9]+\.[0-9]+ \(.+ build\)
)"));
  // Covers no arguments at all, an unknown mode or option, a missing value, a setting without a
  // value or a name, and frame counts that are no number or negative.
  for (const char* wrong : {"", "--app . --mode nowhere", "--app . --frames", "--app . --bogus", "--app . --set volume",
                            "--app . --set =1", "--app . --frames x", "--app . --frames -1"}) {
    const auto [printed, status] = RunClient(wrong);
    EXPECT_EQ(status, 2) << wrong;
    EXPECT_TRUE(printed.starts_with("zuvi: ")) << printed;
    EXPECT_EQ(std::ranges::count(printed, '\n'), 1) << printed;
  }
  // An application that cannot start is no usage error.
  const TempFolder folder;
  const auto [printed, status] = RunClient(
      fmt::format("--app '{}' --data '{}' --headless", (folder / "absent.zip").string(), (folder / "data").string()));
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed.starts_with("zuvi: ")) << printed;
  EXPECT_EQ(std::ranges::count(printed, '\n'), 1) << printed;
}

// A start in a window asks for a sound device: a machine without one hears that once from the client, and nothing from
// the sound libraries' own probing.
TEST(CommandLineTest, AWindowedStartPrintsNoLineOfTheSoundLibraries) {
  const VirtualDisplay display;
  const TempFolder folder;
  folder.Write("app.json", R"({"scenes": ["Start"]})");
  folder.Write("Builtin/tone.wav", Tone{}.File());
  // The source plays as soon as it is enabled, so the run really needs sound output.
  folder.Write("Builtin/Scenes/Start.scene", R"({"name": "Start", "children": [{"name": "bell", "components": [
      {"type": "AudioSource", "m_Clip": {"asset": "tone.wav"}, "m_PlayOnEnable": true}]}]})");
  const auto [printed, status] =
      RunClient(fmt::format("--app '{}' --data '{}' --frames 10", folder.Path().string(), (folder / "data").string()));
  EXPECT_EQ(status, 0) << printed;
  for (const std::string& line : Split(printed, '\n')) {
    EXPECT_FALSE(line.starts_with("ALSA lib") || line.starts_with("AL lib") || line.starts_with("[ALSOFT]")) << line;
  }
}

TEST(CommandLineTest, AHeadlessRunSavesItsLastFrame) {
  const TempFolder folder;
  folder.Write("app.json", R"({"scenes": ["Start"], "screen": {"width": 30}})");
  folder.Write("Builtin/Scenes/Start.scene", R"({"name": "Start", "children": [
      {"name": "eye", "components": [{"type": "Camera", "m_BackgroundColor": "blue"}]}]})");
  const auto run = [&](std::string_view screenshot) {
    // Changing the folder first makes the relative paths for the application, the data and the
    // screenshot all resolve inside the temporary folder.
    return std::system(
        fmt::format("cd '{}' && '{}/zuvi' --app . --data data --headless --frames 2 --step 0.1 --screenshot {}",
                    folder.Path().string(), ZUVI_BINARY_DIR, screenshot)
            .c_str());
  };
  ASSERT_EQ(run("shot.png"), 0);
  const Bitmap shot = Bitmap::Decode(ReadFile(folder / "shot.png"));
  // Only the width of 30 is set, so the height stays at its default of 1496, and all 44880 pixels
  // must be the camera's blue.
  EXPECT_EQ(CountPixels(shot, IsColor(Color::Blue())), 30 * 1496);
  // `app.json` is a file, so nothing can be saved beneath it, and the failed save has to show in
  // the exit status.
  EXPECT_NE(run("app.json/shot.png"), 0);
}

}  // namespace
}  // namespace Runtime
