#pragma once

#include <functional>
#include <string_view>

// Speed is stated as the ratio of something of ours to a baseline measured in the same run, so that the figures mean
// the same on every machine. Each benchmark runs in a process of its own.
//
//   BENCH(Cloning) { Bench::Compare("clone / parse", 1.0, [&] { ... }, [&] { ... }); }
#define BENCH(name)                                                       \
  static void Bench##name();                                              \
  static const bool kBench##name = ::Bench::Register(#name, Bench##name); \
  static void Bench##name()

namespace Bench {

using Work = std::function<void()>;

bool Register(std::string_view name, void (*body)());

// Prints one figure beside the most that it should be.
void Report(std::string_view what, double figure, double limit);

// Runs the two by turns, many times, and reports the ratio of their best times.
void Compare(std::string_view what, double limit, const Work& subject, const Work& baseline);
// As Compare, by this thread's processor time: for work that hands some of itself to other threads.
void CompareThreadTime(std::string_view what, double limit, const Work& subject, const Work& baseline);
// As Compare, for two states of one scene: before each turn its own preparation runs, untimed.
void CompareStates(std::string_view what, double limit, const Work& toSubject, const Work& subject,
                   const Work& toBaseline, const Work& baseline);

// The best of many runs, and one run by the clock on the wall and by this thread's processor time.
double BestSeconds(const Work& work);
double WallSeconds(const Work& work);
double ThreadSeconds(const Work& work);

// How often `work` calls operator new on this thread.
size_t CountAllocations(const Work& work);
size_t ResidentBytes();
// The most that this process has held since it started.
size_t PeakResidentBytes();

}  // namespace Bench
