#include "runtime/scene/task.h"

#include <set>

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"

namespace Runtime {
namespace {

using Unfinished = std::set<std::coroutine_handle<>>;

// Counts the shutdowns. A continuation runs only in the life it was added in, since one from before a shutdown may
// resume a coroutine that the shutdown destroyed.
uint64_t s_Life = 0;

}  // namespace

TaskState::~TaskState() {
  if (!m_ErrorSeen) Guarded([this] { ThrowIfFailed(); });
}

void TaskState::Finish(std::exception_ptr error) {
  m_Done = true;
  m_Error = std::move(error);
  for (const auto& [continuation, life] : std::exchange(m_Continuations, {})) {
    if (life == s_Life) Guarded(continuation);
  }
}

void TaskState::Then(Action continuation) {
  if (m_Done) return continuation();
  m_Continuations.emplace_back(std::move(continuation), s_Life);
}

void TaskState::ThrowIfFailed() {
  m_ErrorSeen = m_Done;
  if (m_Error) std::rethrow_exception(m_Error);
}

void TaskState::Remember(std::coroutine_handle<> coroutine) { Immortal<Unfinished>().insert(coroutine); }

void TaskState::Forget(std::coroutine_handle<> coroutine) { Immortal<Unfinished>().erase(coroutine); }

void TaskState::DestroyUnfinished() {
  ++s_Life;
  while (!Immortal<Unfinished>().empty()) Immortal<Unfinished>().begin()->destroy();
}

}  // namespace Runtime
