#include "client/telemetry/logsdk/qx_log_background.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <list>
#include <mutex>
#include <thread>

#include "client/telemetry/logsdk/qx_log_kit.h"
#include "runtime/core/scoped.h"

namespace Engine::QXLogBackground {
namespace {

struct Threads {
  std::stop_source stopping;
  std::mutex mutex;
  std::condition_variable_any workAvailable;
  std::deque<std::function<void()>> workQueue;
  std::thread worker;
  std::list<std::future<void>> tasks;  // dropping one joins its thread
};

Threads& State() { return Runtime::Immortal<Threads>(); }

// All that is queued, taken at once so that the worker seldom holds the lock that those who give it work take; empty
// once the SDK is stopping.
std::deque<std::function<void()>> AwaitActions() {
  Threads& state = State();
  std::deque<std::function<void()>> actions;
  std::unique_lock lock(state.mutex);
  state.workAvailable.wait(lock, Stopping(), [&] { return !state.workQueue.empty(); });
  if (!state.stopping.stop_requested()) actions.swap(state.workQueue);
  return actions;
}

void WorkerLoop() {
  for (auto actions = AwaitActions(); !actions.empty(); actions = AwaitActions()) {
    for (const auto& action : actions) {
      if (Stopping().stop_requested()) return;
      QXLogKit::Guarded(action);
    }
  }
}

bool HasEnded(const std::future<void>& task) {
  return task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

void Run(std::function<void()> action) {
  Threads& state = State();
  bool wasIdle = false;
  {
    const std::scoped_lock lock(state.mutex);
    if (!action || state.stopping.stop_requested()) return;
    // The worker waits only for an empty queue, so only the first job after it was emptied needs to wake it.
    wasIdle = state.workQueue.empty();
    state.workQueue.push_back(std::move(action));
    if (!state.worker.joinable()) state.worker = std::thread(WorkerLoop);
  }
  if (wasIdle) state.workAvailable.notify_one();
}

void RunLongRunning(std::function<void(std::stop_token)> asyncWork, std::stop_source cancellation) {
  if (!asyncWork) throw Runtime::Error("The argument 'asyncWork' must not be null.");
  Threads& state = State();
  const std::scoped_lock lock(state.mutex);
  if (state.stopping.stop_requested()) return;
  state.tasks.remove_if(HasEnded);
  state.tasks.push_back(std::async(std::launch::async, [work = std::move(asyncWork), cancellation]() mutable {
    const std::stop_callback cancelAtTheEnd(Stopping(), [&] { cancellation.request_stop(); });
    QXLogKit::Guarded([&] { work(cancellation.get_token()); });
  }));
}

bool Delay(std::chrono::seconds time, const std::stop_token& token) {
  std::mutex mutex;
  std::unique_lock lock(mutex);
  std::condition_variable_any().wait_for(lock, token, time, [] { return false; });
  return !token.stop_requested();
}

void Stop() {
  Threads& state = State();
  state.stopping.request_stop();
  std::unique_lock lock(state.mutex);
  std::thread worker = std::move(state.worker);
  const auto tasks = std::exchange(state.tasks, {});
  lock.unlock();
  if (worker.joinable()) worker.join();
}

std::stop_token Stopping() { return State().stopping.get_token(); }

}  // namespace Engine::QXLogBackground
