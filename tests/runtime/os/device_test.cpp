/*
 * Checks the facts reported about device and screen, and which URLs are handed to an outside
 * program. The tests steer the code through overridden settings and the environment, then read the
 * results back through the static functions. The URL test puts a small shell script in the
 * opener's place, which records the arguments it was given.
 */
#include "runtime/os/device.h"

#include <gmock/gmock.h>

#include "runtime/os/app_settings.h"
#include "runtime/os/screen.h"
#include "runtime/os/url_opener.h"
#include "tests/support/temp_folder.h"

namespace Runtime {
namespace {

using namespace Testing;

TEST(DeviceTest, FactsComeFromTheMachineUnlessASettingSaysOtherwise) {
  // `LC_ALL` outranks the other locale variables, so the machine's own language does not matter
  // here.
  setenv("LC_ALL", "zh_TW.UTF-8", 1);
  AppSettings::Override("device.memoryMegabytes", "3072");
  EXPECT_EQ(Device::Machine().language, "ChineseTraditional");
  EXPECT_EQ(Device::Machine().memoryMegabytes, 3072);
  EXPECT_GT(Device::Machine().processorCount, 0);
  EXPECT_THAT(Device::Machine().uniqueId, testing::MatchesRegex("[0-9a-f]{32}"));
  EXPECT_THAT(Device::Graphics().version, testing::HasSubstr("OpenGL ES 3"));
}

TEST(DeviceTest, AChosenResolutionScalesTheSafeAreaAndFollowsTheDisplay) {
  AppSettings::Override("screen.insets.top", "100");
  EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 750, 1396}));
  // Half of 750 by 1496 halves the inset too: 748 - 50 leaves 698.
  Screen::SetResolution(375, 748);
  EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 375, 698}));
  // The scale of one half is kept for the new display, giving 500 by 50. The inset of 50 then
  // takes up the whole height.
  Screen::SetDisplaySize(1000, 100);
  EXPECT_EQ(Screen::Size(), Vector2(500, 50));
  EXPECT_TRUE(Screen::SafeArea().IsEmpty());
  EXPECT_THROW(Screen::SetResolution(0, 10), Error);
}

TEST(DeviceTest, AUrlReachesTheOpenerAsOneArgumentAndAnythingElseDoesNot) {
  const TempFolder folder;
  // Prints each argument followed by a bar. The move makes the result appear only when it is
  // complete, so the waiting loop cannot read half of it.
  folder.Write("opener", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.got\"");
  std::filesystem::permissions(folder / "opener", std::filesystem::perms::owner_all);
  AppSettings::Override("urlOpener", folder / "opener");
  for (const char* refused :
       {"", "--help", "/etc/passwd", "https://a/\nb", "file:///etc/passwd", "javascript:x()", "intent://a#Intent;end"})
    EXPECT_FALSE(OpenUrl(refused)) << refused;

  EXPECT_FALSE(exists(folder / "opener.got"));
  ASSERT_TRUE(OpenUrl("HTTPS://example.test/?a=$(id) b;c"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!exists(folder / "opener.got") && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  // A single bar at the end proves one argument: the space did not split it, and the shell
  // characters came through unexpanded.
  EXPECT_EQ(ReadFile(folder / "opener.got"), "HTTPS://example.test/?a=$(id) b;c|");

  AppSettings::Override("urlOpener", folder / "missing");
  EXPECT_FALSE(OpenUrl("https://example.test/"));
}

}  // namespace
}  // namespace Runtime
