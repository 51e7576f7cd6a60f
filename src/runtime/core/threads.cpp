/*
 * Moves jobs between the main thread and a small pool of workers. Workers::Run keeps the
 * continuation under a ticket and gives the pool the work; the worker then posts only the ticket
 * to the mailbox, and the main thread looks up the continuation and calls it. The mailbox and the
 * pool each have a mutex, and jobs run with neither held, so a job may post or queue others. The
 * continuations have no lock: Run with a `then`, and Stop, belong to the main thread.
 */
#include "runtime/core/threads.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"

namespace Runtime {
namespace {

using Job = std::function<void()>;

// Counts the live BackgroundWork objects, copies included. Atomic, because workers let go of
// theirs on their own threads.
std::atomic<int> s_BackgroundWork = 0;

struct Mailbox {
  std::mutex mutex;
  std::condition_variable posted;
  std::vector<Job> jobs;
};

class WorkerPool {
 public:
  void Add(Job job) {
    const std::scoped_lock lock(m_Mutex);
    m_Jobs.push_back(std::move(job));
    // With one idle thread and two jobs queued, 2 > 1 starts another. A thread that was notified
    // but has not woken still counts as idle, and its job as queued, so the two sides agree.
    if (m_Jobs.size() > m_Idle && m_Threads.size() < MostThreads()) m_Threads.emplace_back(&WorkerPool::Serve, this);
    m_Changed.notify_one();
  }

  size_t ThreadCount() {
    const std::scoped_lock lock(m_Mutex);
    return m_Threads.size();
  }

  void Stop() {
    std::unique_lock lock(m_Mutex);
    m_Stopping = true;
    m_Changed.notify_all();
    // A running job may queue another and so start a thread, hence the loop. The lock is open
    // during the join because the threads need it to fetch the remaining jobs.
    while (!m_Threads.empty()) {
      auto threads = std::exchange(m_Threads, {});
      lock.unlock();
      for (auto& thread : threads) thread.join();
      lock.lock();
    }
    // Left true, it would make threads started later end as soon as the queue was empty.
    m_Stopping = false;
  }

 private:
  // 12 hardware threads give 4, 6 give 3, and an unknown count, reported as 0, gives 2.
  static size_t MostThreads() { return std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u); }

  void Serve() {
    while (const Job job = Next()) job();
  }

  Job Next() {
    std::unique_lock lock(m_Mutex);
    ++m_Idle;
    m_Changed.wait(lock, [this] { return m_Stopping || !m_Jobs.empty(); });
    --m_Idle;
    // Only when stopping, and only once the queue is empty. The empty Job ends the loop in Serve.
    if (m_Jobs.empty()) return nullptr;
    Job job = std::move(m_Jobs.front());
    m_Jobs.pop_front();
    return job;
  }

  std::mutex m_Mutex;
  std::condition_variable m_Changed;
  std::deque<Job> m_Jobs;
  std::vector<std::thread> m_Threads;
  size_t m_Idle = 0;
  bool m_Stopping = false;
};

// Continuations wait here under a ticket, because a callback must not even be copied or released on a worker.
struct Continuations {
  std::unordered_map<uint64_t, Action> waiting;
  // Raised before use, so 0 is free to mean that there is no continuation.
  uint64_t lastTicket = 0;
};

void Continue(uint64_t ticket) {
  // Taken out of the map before the call, as the callback may call Workers::Run and add to it. A
  // ticket dropped by Workers::Stop finds nothing.
  if (auto entry = Immortal<Continuations>().waiting.extract(ticket)) entry.mapped()();
}

// Posts `job` and lets go of `pending` under the mailbox's lock, so that the work is never seen as neither held nor
// posted, nor as held after its result has run.
void PostAndLetGo(Job job, std::optional<BackgroundWork>& pending) {
  Mailbox& mailbox = Immortal<Mailbox>();
  const std::scoped_lock lock(mailbox.mutex);
  mailbox.jobs.push_back(std::move(job));
  pending.reset();
  mailbox.posted.notify_one();
}

}  // namespace

bool MainThread::IsCurrent() {
  // On Linux the first thread's id is the process id.
  thread_local const bool isMain = gettid() == getpid();
  return isMain;
}

void MainThread::Post(Job job) {
  Mailbox& mailbox = Immortal<Mailbox>();
  const std::scoped_lock lock(mailbox.mutex);
  mailbox.jobs.push_back(std::move(job));
  mailbox.posted.notify_one();
}

void MainThread::RunPosted() {
  Mailbox& mailbox = Immortal<Mailbox>();
  std::unique_lock lock(mailbox.mutex);
  // Takes the batch and unlocks, since a job that posts needs the mutex. What it posts waits for
  // the next call.
  const std::vector<Job> jobs = std::exchange(mailbox.jobs, {});
  lock.unlock();
  for (const Job& job : jobs) Guarded(job);
}

void MainThread::WaitForPost(std::chrono::microseconds limit) {
  Mailbox& mailbox = Immortal<Mailbox>();
  std::unique_lock lock(mailbox.mutex);
  mailbox.posted.wait_for(lock, limit, [&] { return !mailbox.jobs.empty(); });
}

void MainThread::RunPostedUntil(std::chrono::steady_clock::time_point due) {
  Mailbox& mailbox = Immortal<Mailbox>();
  for (;;) {
    std::unique_lock lock(mailbox.mutex);
    // With a job waiting this is true even past `due`, so the job still runs.
    if (!mailbox.posted.wait_until(lock, due, [&] { return !mailbox.jobs.empty(); })) return;
    lock.unlock();
    RunPosted();
  }
}

BackgroundWork::BackgroundWork() { ++s_BackgroundWork; }

BackgroundWork::~BackgroundWork() { --s_BackgroundWork; }

bool BackgroundWork::IsPending() {
  // In this order: work posts its result before it lets go.
  if (s_BackgroundWork > 0) return true;
  // Looked at first, the mailbox could be empty just before a worker posts and lets go; the count
  // would then read 0 and the result be missed.
  Mailbox& mailbox = Immortal<Mailbox>();
  const std::scoped_lock lock(mailbox.mutex);
  return !mailbox.jobs.empty();
}

void Workers::Run(Job work, Action then) {
  uint64_t ticket = 0;
  if (then) {
    Continuations& continuations = Immortal<Continuations>();
    ticket = ++continuations.lastTicket;
    continuations.waiting.emplace(ticket, std::move(then));
  }
  // `pending` is made on the calling thread, so the work already counts while it is queued.
  Immortal<WorkerPool>().Add(
      [work = std::move(work), ticket, pending = std::optional<BackgroundWork>(std::in_place)]() mutable {
        // Destroys what `work` captured before the result is posted. For Compute, that leaves the
        // outcome to the continuation alone.
        Guarded(std::exchange(work, nullptr));
        if (ticket != 0) {
          PostAndLetGo([ticket] { Continue(ticket); }, pending);
        } else {
          pending.reset();
        }
      });
}

void Workers::Stop() {
  Immortal<WorkerPool>().Stop();
  // The map is already empty when the callbacks are destroyed, so one that calls Run while it goes
  // finds it in order.
  std::exchange(Immortal<Continuations>().waiting, {}).clear();
}

size_t Workers::ThreadCount() { return Immortal<WorkerPool>().ThreadCount(); }

}  // namespace Runtime
