/*
 * Runs the registered benchmarks in forked children and prints their figures beside their limits.
 * The BENCH statics fill the map before main starts; main then sets the real standard output aside
 * for the figures and runs the benchmarks whose names contain its first argument, or the whole map
 * without one. A comparison takes its two sides in turn, round by round, and keeps the lowest time
 * of each, so that passing disturbances drop out.
 */
#include "bench/bench.h"

#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <new>

#include "runtime/core/numbers.h"
#include "runtime/core/scoped.h"
#include "runtime/os/files.h"

namespace Bench {
namespace {

using Benchmarks = std::map<std::string_view, void (*)()>;

// Both must be reached: a round of 0.5 s still runs five times, and one of 1 ms about a thousand
// times.
constexpr int kFewestRounds = 5;
constexpr double kSecondsPerFigure = 1;

// Per thread, so that allocations by other threads stay out of the count.
thread_local size_t s_Allocations = 0;
// Standard output is left to the console of the code under measurement, and discarded.
std::FILE* s_Figures = nullptr;

double Seconds(clockid_t clock, const Work& work) {
  timespec start{};
  timespec end{};
  clock_gettime(clock, &start);
  work();
  clock_gettime(clock, &end);
  // The difference in nanoseconds may be negative: from 1.9 s to 2.1 s is 1 - 0.8 = 0.2 s.
  return static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
}

void Repeat(const Work& round) {
  double spent = 0;
  for (int rounds = 0; rounds < kFewestRounds || spent < kSecondsPerFigure; ++rounds) spent += WallSeconds(round);
}

bool RunInOwnProcess(void (*body)()) {
  // Text still buffered here would be copied into the child and printed twice.
  std::fflush(s_Figures);
  const pid_t child = fork();
  if (child == 0) {
    body();
    std::fflush(s_Figures);
    // Leaves without running static destructors or relying on a flush of the streams, hence the
    // flush before it.
    std::_Exit(EXIT_SUCCESS);
  }
  int status = 0;
  // Zero means a normal exit with success; a crash or another exit code counts as failed.
  return waitpid(child, &status, 0) == child && status == 0;
}

}  // namespace

bool Register(std::string_view name, void (*body)()) {
  // A second benchmark of the same name is dropped and gives false. The key is only a view, so the
  // name must outlive the map.
  return Runtime::Immortal<Benchmarks>().emplace(name, body).second;
}

void Report(std::string_view what, double figure, double limit) {
  fmt::print(s_Figures, "  {:<72} {:>8.3g}  at most {:<5g}{}\n", what, figure, limit, figure <= limit ? "" : " MISSED");
}

void Compare(std::string_view what, double limit, const Work& subject, const Work& baseline) {
  CompareStates(what, limit, {}, subject, {}, baseline);
}

void CompareThreadTime(std::string_view what, double limit, const Work& subject, const Work& baseline) {
  double bestSubject = HUGE_VAL;
  double bestBaseline = HUGE_VAL;
  Repeat([&] {
    bestSubject = std::min(bestSubject, ThreadSeconds(subject));
    bestBaseline = std::min(bestBaseline, ThreadSeconds(baseline));
  });
  Report(what, bestSubject / bestBaseline, limit);
}

void CompareStates(std::string_view what, double limit, const Work& toSubject, const Work& subject,
                   const Work& toBaseline, const Work& baseline) {
  double bestSubject = HUGE_VAL;
  double bestBaseline = HUGE_VAL;
  Repeat([&] {
    if (toSubject) toSubject();
    bestSubject = std::min(bestSubject, WallSeconds(subject));
    if (toBaseline) toBaseline();
    bestBaseline = std::min(bestBaseline, WallSeconds(baseline));
  });
  Report(what, bestSubject / bestBaseline, limit);
}

double BestSeconds(const Work& work) {
  double best = HUGE_VAL;
  Repeat([&] { best = std::min(best, WallSeconds(work)); });
  return best;
}

double WallSeconds(const Work& work) { return Seconds(CLOCK_MONOTONIC, work); }

double ThreadSeconds(const Work& work) { return Seconds(CLOCK_THREAD_CPUTIME_ID, work); }

size_t CountAllocations(const Work& work) {
  const size_t before = s_Allocations;
  work();
  return s_Allocations - before;
}

size_t ResidentBytes() {
  const auto pages = Runtime::Parse<uint64_t>(Runtime::Split(Runtime::ReadFile("/proc/self/statm"), ' ').at(1));
  // The second field of statm is the resident set, in pages.
  return pages.value() * sysconf(_SC_PAGESIZE);
}

size_t PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in units of 1,024 bytes.
  return usage.ru_maxrss * size_t{1024};
}

}  // namespace Bench

void* operator new(size_t size) {
  ++Bench::s_Allocations;
  if (void* memory = std::malloc(size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, size_t) noexcept { std::free(memory); }

int main(int argc, char** argv) {
  using namespace Bench;
  // The duplicate is taken first, since freopen then points stdout at /dev/null.
  s_Figures = fdopen(dup(STDOUT_FILENO), "w");
  if (!s_Figures || !std::freopen("/dev/null", "w", stdout)) return EXIT_FAILURE;

  int status = EXIT_SUCCESS;
  for (const auto& [name, body] : Runtime::Immortal<Benchmarks>()) {
    if (argc > 1 && !Runtime::Contains(name, argv[1])) continue;
    fmt::print(s_Figures, "{}\n", name);
    if (!RunInOwnProcess(body)) {
      fmt::print(s_Figures, "  FAILED\n");
      status = EXIT_FAILURE;
    }
  }
  return status;
}
