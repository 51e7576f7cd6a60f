#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "runtime/core/callback.h"

namespace Runtime {

// The thread that runs the frame loop. Objects, handles, callbacks and Lua belong to it.
namespace MainThread {

bool IsCurrent();

// From any thread: runs `job` at the start of the next frame.
void Post(std::function<void()> job);

// For the frame loop: runs the jobs posted so far.
void RunPosted();
// Sleeps until a job has been posted, or for `limit` at most.
void WaitForPost(std::chrono::microseconds limit);
// For the frame loop, between frames: sleeps until `due`, running the jobs that are posted meanwhile as they come, so
// that a result is acted on at once rather than at the start of the next frame.
void RunPostedUntil(std::chrono::steady_clock::time_point due);

}  // namespace MainThread

// Held for as long as a result is expected from outside the main thread (a worker, a server). A loop that steps time
// itself looks at this, so that game time does not race ahead of the real world, and to tell when all is quiet.
class BackgroundWork {
 public:
  BackgroundWork();
  BackgroundWork(const BackgroundWork&) : BackgroundWork() {}
  BackgroundWork& operator=(const BackgroundWork&) = default;
  ~BackgroundWork();

  // Whether any is held, or a posted job has yet to run.
  static bool IsPending();
};

// What a worker came back with: its result, or what it threw.
template <class T>
struct Outcome {
  std::optional<T> value;
  std::string error;  // set when there is no value
};

// A few threads for work that would stall a frame: reading, inflating, decoding.
namespace Workers {

// `work` runs on a worker, and must touch nothing that belongs to the main thread. `then` stays on the main thread,
// where it is called in a later frame. An error in `work` is written to the console.
void Run(std::function<void()> work, Action then = {});

// The same for work that has a result or may fail.
template <class Work, class T = std::invoke_result_t<Work&>>
void Compute(Work work, std::type_identity_t<Callback<void(Outcome<T>)>> then) {
  auto outcome = std::make_shared<Outcome<T>>();
  Run(
      [outcome, work = std::move(work)]() mutable {
        try {
          outcome->value = work();
        } catch (const std::exception& error) {
          outcome->error = error.what();
        }
      },
      [outcome, then = std::move(then)] { then(std::move(*outcome)); });
}

// For shutdown: finishes the queued work, joins the threads and drops the results.
void Stop();

// How many threads the pool has at the moment. It adds them as work queues up, to a few at most, and keeps them.
size_t ThreadCount();

}  // namespace Workers

}  // namespace Runtime
