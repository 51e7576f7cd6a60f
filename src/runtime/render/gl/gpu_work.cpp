/*
 * Keeps fences for the ended spans in a ring, oldest first, and beside it the newest span known to
 * be finished. EndFrame sets a fence and opens the next span, IsFinished polls without waiting,
 * and Synced empties the ring.
 */
#include "runtime/render/gl/gpu_work.h"

#include <GLES3/gl3.h>

#include <array>

#include "runtime/core/scoped.h"

namespace Runtime::GpuWork {
namespace {

// A driver that falls further behind than this is waited for, as it would soon make us wait anyway.
constexpr size_t kMostPending = 8;
constexpr GLuint64 kNoWait = 0;
constexpr GLuint64 kLongestWait = 1'000'000'000;  // nanoseconds

struct Pending {
  uint64_t span = 0;
  GLsync fence = nullptr;
};

// The fences in the order they were set, in a ring that a frame never grows.
struct Progress {
  uint64_t current = 1;
  uint64_t finished = 0;
  std::array<Pending, kMostPending> pending;
  size_t first = 0;
  size_t count = 0;
};

Progress& State() { return Immortal<Progress>(); }

bool Passed(GLsync fence, GLuint64 wait) {
  const GLenum status = glClientWaitSync(fence, wait ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, wait);
  // A timeout or a failed wait counts as not passed.
  return status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED;
}

void DropOldest(Progress& progress, bool finished) {
  Pending& oldest = progress.pending[progress.first];
  // A fence dropped unfinished does not advance this. The next one that passes covers its span
  // too, as fences pass in order.
  if (finished) progress.finished = std::max(progress.finished, oldest.span);
  glDeleteSync(std::exchange(oldest.fence, nullptr));
  progress.first = (progress.first + 1) % kMostPending;
  --progress.count;
}

void Collect(Progress& progress) {
  while (progress.count > 0 && Passed(progress.pending[progress.first].fence, kNoWait)) DropOldest(progress, true);
}

}  // namespace

uint64_t Current() { return State().current; }

bool IsFinished(uint64_t span) {
  Progress& progress = State();
  if (span >= progress.current) return false;
  if (span > progress.finished) Collect(progress);
  return span <= progress.finished;
}

void EndFrame() {
  Progress& progress = State();
  // With spans 1 to 8 pending, the end of span 9 waits up to a second for span 1.
  if (progress.count == kMostPending)
    DropOldest(progress, Passed(progress.pending[progress.first].fence, kLongestWait));
  const GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // Without a fence the span has no entry, and counts as finished once a later one does.
  if (fence) {
    progress.pending[(progress.first + progress.count) % kMostPending] = {progress.current, fence};
    ++progress.count;
  }
  ++progress.current;
}

void Synced() {
  Progress& progress = State();
  while (progress.count > 0) DropOldest(progress, true);
  progress.finished = progress.current++;
}

}  // namespace Runtime::GpuWork
