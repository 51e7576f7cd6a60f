#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/callback.h"

namespace Engine {

// Thins a stream of script errors: a repeated one is counted, and only now and then passed to the callback again. The
// ErrorReportComponent owns it. ReportError is for any thread, all else for the main one.
class ErrorReporter {
 public:
  using ReportCallback = Runtime::Callback<void(const std::string&)>;

  static constexpr size_t MaxErrorQueueSize = 500;
  static constexpr size_t MaxErrorsPerFrame = 20;
  static constexpr double ErrorDeduplicationWindow = 30;  // seconds, as are the next two
  static constexpr double AggregationWindow = 10;
  static constexpr double CleanupInterval = 300;
  static constexpr int MaxSampledErrorsPerWindow = 100;
  static constexpr size_t MaxAggregationCount = 200;

  static uint64_t GenerateErrorFingerprint(std::string_view errorMsg);

  void ReportError(std::string_view errorMsg);
  // Once a frame: hands the next entries to the callback.
  void ProcessErrorQueue();
  void SetErrorReportCallback(ReportCallback callback) { m_OnErrorReport = std::move(callback); }
  void Clear();

 private:
  struct ErrorEntry {
    std::string errorMessage;
    int64_t aggregatedCount = 1;
  };

  struct ErrorAggregation {
    double firstOccurrenceTime = 0;
    double lastOccurrenceTime = 0;
    int64_t count = 0;
    int sampledCount = 0;
  };

  std::vector<ErrorEntry> TakeEntries();
  void ReportErrorEntry(const ErrorEntry& entry) const;

  // With the lock held.
  bool ShouldSampleError(const ErrorAggregation& aggregation);
  void TryCleanupAggregationsForce();
  void CleanupOldErrorRecords();

  ReportCallback m_OnErrorReport;

  std::mutex m_ErrorQueueLock;
  double m_Now = 0;  // as the main thread last saw it: the clock is not for the others
  double m_LastCleanupTime = 0;
  std::deque<ErrorEntry> m_ErrorReportQueue;
  std::unordered_map<uint64_t, ErrorAggregation> m_ErrorAggregations;
  std::unordered_map<uint64_t, double> m_ErrorLastReportTime;
  std::minstd_rand m_Random{std::random_device()()};
};

}  // namespace Engine
