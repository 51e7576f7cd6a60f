/*
 * Counts errors by the hash of their text and queues a selected few. ReportError does the counting
 * and choosing under the lock; ProcessErrorQueue later takes a limited number of entries, calls
 * the callback without the lock, then renews the shared time and clears old records. Counts and
 * last report times live in separate maps under the same fingerprint, and they expire by different
 * rules.
 */
#include "client/telemetry/error_reporter.h"

#include <xxhash.h>

#include <algorithm>

#include "framework/base/log.h"
#include "runtime/core/secrets.h"
#include "runtime/core/threads.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;

uint64_t ErrorReporter::GenerateErrorFingerprint(std::string_view errorMsg) {
  constexpr uint64_t kHashSeed = 0x9E3779B97F4A7C16;
  return errorMsg.empty() ? 0 : XXH64(errorMsg.data(), errorMsg.size(), kHashSeed);
}

void ErrorReporter::ReportError(std::string_view errorMsg) {
  if (errorMsg.empty()) return;
  const uint64_t fingerprint = GenerateErrorFingerprint(errorMsg);
  const std::scoped_lock lock(m_ErrorQueueLock);
  // Other threads use the time last stored here or by ProcessErrorQueue, so their times can lag by
  // about a frame.
  if (MainThread::IsCurrent()) m_Now = Time::Real();
  if (m_ErrorAggregations.size() >= MaxAggregationCount) TryCleanupAggregationsForce();

  ErrorAggregation& aggregation = m_ErrorAggregations[fingerprint];
  // A new record starts at zero, so only its first occurrence sets the start time.
  if (aggregation.count++ == 0) aggregation.firstOccurrenceTime = m_Now;
  aggregation.lastOccurrenceTime = m_Now;

  const auto reported = m_ErrorLastReportTime.find(fingerprint);
  // An error raised once a second from time 0 is queued at 0 and then held back until 30. By then
  // its count is 31, so it has a chance of 0.1, and if chosen it reads "[Aggregated x31]".
  if (reported != m_ErrorLastReportTime.end() && m_Now - reported->second < ErrorDeduplicationWindow) return;
  // An error turned away by a full queue gets no report time, so its next occurrence can try
  // again.
  if (!ShouldSampleError(aggregation) || m_ErrorReportQueue.size() >= MaxErrorQueueSize) return;
  m_ErrorReportQueue.push_back({Secrets::Masked(errorMsg), aggregation.count});
  m_ErrorLastReportTime[fingerprint] = m_Now;
  ++aggregation.sampledCount;
}

void ErrorReporter::ProcessErrorQueue() {
  // TakeEntries has released the lock by now. The mutex is not recursive, so a callback that
  // reports an error would otherwise block itself.
  for (const ErrorEntry& entry : TakeEntries()) ReportErrorEntry(entry);
  const std::scoped_lock lock(m_ErrorQueueLock);
  m_Now = Time::Real();
  if (m_Now - m_LastCleanupTime >= CleanupInterval) CleanupOldErrorRecords();
}

void ErrorReporter::Clear() {
  const std::scoped_lock lock(m_ErrorQueueLock);
  m_ErrorReportQueue.clear();
  m_ErrorAggregations.clear();
  m_ErrorLastReportTime.clear();
}

std::vector<ErrorReporter::ErrorEntry> ErrorReporter::TakeEntries() {
  std::vector<ErrorEntry> entries;
  const std::scoped_lock lock(m_ErrorQueueLock);
  for (; !m_ErrorReportQueue.empty() && entries.size() < MaxErrorsPerFrame; m_ErrorReportQueue.pop_front()) {
    entries.push_back(std::move(m_ErrorReportQueue.front()));
  }
  return entries;
}

void ErrorReporter::ReportErrorEntry(const ErrorEntry& entry) const try {
  const auto& [message, count] = entry;
  m_OnErrorReport(count > 1 ? fmt::format("[Aggregated x{}] {}", count, message) : message);
} catch (const std::exception& error) {
  Framework::Log::Error("ErrorReporter: Failed to process error entry. {}", error.what());
}

bool ErrorReporter::ShouldSampleError(const ErrorAggregation& aggregation) {
  if (aggregation.sampledCount == 0) return true;
  if (m_Now - aggregation.firstOccurrenceTime < AggregationWindow && aggregation.count < 10) return true;
  // The cap lasts as long as the record: sampledCount starts over only when the record is erased.
  if (aggregation.sampledCount >= MaxSampledErrorsPerWindow) return false;
  const double chance = aggregation.count <= 20 ? 0.25 : aggregation.count <= 100 ? 0.1 : 0.05;
  return std::bernoulli_distribution(chance)(m_Random);
}

// Forgets the half that was seen least recently.
void ErrorReporter::TryCleanupAggregationsForce() {
  std::vector<std::pair<double, uint64_t>> byAge;
  for (const auto& [fingerprint, seen] : m_ErrorAggregations) byAge.emplace_back(seen.lastOccurrenceTime, fingerprint);
  // Pairs sort by time first. Of 200 records the 100 oldest go, and with them their report times,
  // so such an error counts as new when it returns.
  std::ranges::sort(byAge);
  byAge.resize(byAge.size() / 2);
  for (const auto& [time, fingerprint] : byAge) {
    m_ErrorAggregations.erase(fingerprint);
    m_ErrorLastReportTime.erase(fingerprint);
  }
}

void ErrorReporter::CleanupOldErrorRecords() {
  m_LastCleanupTime = m_Now;
  // Far longer than the 30 seconds for which a report time holds an error back, so dropping it
  // lets nothing through early.
  std::erase_if(m_ErrorLastReportTime, [&](const auto& entry) { return m_Now - entry.second >= CleanupInterval; });
  // Erases records silent for more than 20 seconds, though only when a cleanup runs. Their report
  // times may stay, so a returning error counts from one again but can still be held back.
  std::erase_if(m_ErrorAggregations,
                [&](const auto& entry) { return m_Now - entry.second.lastOccurrenceTime > 2 * AggregationWindow; });
}

}  // namespace Engine
