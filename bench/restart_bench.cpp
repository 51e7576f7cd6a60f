#include <malloc.h>

#include <algorithm>

#include "bench/bench.h"
#include "client/shell/game_main.h"
#include "runtime/core/error.h"
#include "runtime/lua/environment.h"
#include "runtime/scene/game_object.h"
#include "tests/support/test_app.h"

using namespace Runtime;

namespace {

constexpr int kRestarts = 100;

bool ShowsTheLoginPrompt() {
  const auto button = GameObject::Find("m_goLoginButton");
  return button && button->IsActiveInHierarchy();
}

// The old scene goes after the frame of the restart, and with it the old prompt.
void RestartToThePrompt(Testing::TestApp& app) {
  GamePlay::GameMain::Restart();
  app.Step();
  app.StepUntil(ShowsTheLoginPrompt);
  app.StepUntilIdle();
}

// What the allocator has handed out and not been given back, which is what a leak grows, whether in objects, their
// scripts or the driver's buffers. The resident memory varies by a few per cent from one reading to the next, with what
// the allocator keeps free for later and what of the mapped files the system keeps in memory, and would hide or feign
// a leak.
size_t BytesInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

}  // namespace

// The sample game as it ships, in editor mode so that no server is needed, restarted at its login prompt as a player
// would from a dialog. What a restart leaves behind adds up here.
BENCH(Restarts) {
  Testing::TestApp app({.app = ZUVI_SOURCE_DIR "/content", .settings = {{"mode", "editor"}}});
  app.StepUntil(ShowsTheLoginPrompt);
  RestartToThePrompt(app);
  const size_t firstBytes = BytesInUse();
  const size_t firstObjects = Object::LiveCount();
  for (int restart = 1; restart < kRestarts; ++restart) RestartToThePrompt(app);
  const auto restarted = std::ranges::count(app.Messages(), "Shutting the framework down (Restart)...");
  if (restarted != kRestarts) throw Error("The client restarted {} times, not {}.", restarted, kRestarts);

  Bench::Report("100 restarts: memory in use after the last / after the first",
                static_cast<double>(BytesInUse()) / static_cast<double>(firstBytes), 1.05);
  Bench::Report("100 restarts: Lua environments open", Lua::Environment::OpenCount(), 1);
  Bench::Report("100 restarts: live objects after the last / after the first",
                static_cast<double>(Object::LiveCount()) / static_cast<double>(firstObjects), 1.0);
}
