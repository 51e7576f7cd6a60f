#pragma once

#include <exception>
#include <future>
#include <thread>
#include <type_traits>

namespace Runtime {

// Begins `work` on a thread of its own, ahead of its first use, and lets the thread go at once, so that nothing is
// left to join at the exit. The future holds what the work returned, or what it threw.
template <class Work, class T = std::invoke_result_t<Work&>>
std::shared_future<T> HeadStart(Work work) {
  std::promise<T> promise;
  std::shared_future<T> result = promise.get_future().share();
  std::thread([promise = std::move(promise), work = std::move(work)]() mutable {
    try {
      promise.set_value(work());
    } catch (...) {
      promise.set_exception(std::current_exception());
    }
  }).detach();
  return result;
}

}  // namespace Runtime
