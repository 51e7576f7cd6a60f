/*
 * Drives a DownloadQueue with a single agent against a loopback server, so that downloads end in
 * the order they were started. Update() starts waiting downloads and measures speed by the time
 * passed to it. The callbacks record progress and results for the checks.
 */
#include "framework/download/download_queue.h"

#include "tests/runtime/net/loopback.h"

namespace Framework {
namespace {

using DownloadQueueTest = LoopbackTest;

TEST_F(DownloadQueueTest, RunsByPriorityMeasuresSpeedAndForgetsWhatIsRemoved) {
  backend.Route("/*", {.body = Runtime::Bytes(3000, 'x')});
  // /urgent halts after 1536 of its 3000 bytes and keeps the only agent busy, which leaves time to
  // measure the speed and remove a waiting download.
  auto held = backend.HoldAfter("/urgent", 1536);
  DownloadQueue queue;
  queue.SetAgentCount(1);
  uint64_t progress = 0;
  std::vector<std::string> done;
  const auto add = [&](const std::string& path, int priority) {
    return queue.Add({backend.Url(path), priority,
                      [path] {
                        if (path == "/unwritable") throw Runtime::Error("no room");
                        return std::make_shared<CollectingSink>();
                      },
                      [&](uint64_t bytes) { progress = bytes; },
                      [&, path](uint64_t bytes, const std::string& error) {
                        done.push_back(fmt::format("{} {} {}", path, bytes, error));
                      }});
  };
  add("/unwritable", 0);
  const int removed = add("/removed", 0);
  add("/plain", 0);
  add("/urgent", 1);

  queue.SetPaused(true);
  queue.Update(0);
  EXPECT_EQ(queue.RunningCount(), 0);
  queue.SetPaused(false);
  // Updates of zero seconds add no time, so all 1536 bytes count towards the one second passed
  // next.
  PumpUntil([&] { return queue.Update(0), progress == 1536; });
  queue.Update(1);
  EXPECT_EQ(queue.CurrentSpeed(), 1536);

  EXPECT_TRUE(queue.Remove(removed));
  held.Release();
  PumpUntil([&] { return queue.Update(0), done.size() == 3; });
  // /urgent was added last but runs first for its priority; equal priorities keep the order of
  // adding. An exception from the start callback ends that download with 0 bytes and its message,
  // and the queue moves on.
  EXPECT_THAT(done, testing::ElementsAre("/urgent 3000 ", "/unwritable 0 no room", "/plain 3000 "));
  EXPECT_EQ(queue.CurrentSpeed(), 0);
}

// An agent that a download frees takes the next one at once, without waiting for the next update.
TEST_F(DownloadQueueTest, TheEndOfADownloadStartsTheNextWithoutAnUpdate) {
  backend.Route("/*", {.body = Runtime::Bytes(100, 'x')});
  DownloadQueue queue;
  queue.SetAgentCount(1);
  std::vector<std::string> done;
  for (const std::string path : {"/a", "/b", "/c"}) {
    queue.Add({.url = backend.Url(path),
               .onStart = [] { return std::make_shared<CollectingSink>(); },
               .onDone =
                   [&, path](uint64_t bytes, const std::string& error) {
                     done.push_back(fmt::format("{} {} {}", path, bytes, error));
                   }});
  }
  queue.Update(0);
  EXPECT_EQ(queue.RunningCount(), 1);
  // Update() is not called here, so /b and /c can only start from the end of the one before.
  PumpUntil([&] { return done.size() == 3; });
  EXPECT_THAT(done, testing::ElementsAre("/a 100 ", "/b 100 ", "/c 100 "));
}

}  // namespace
}  // namespace Framework
