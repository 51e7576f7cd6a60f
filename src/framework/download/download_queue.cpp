#include "framework/download/download_queue.h"

#include <algorithm>

#include "runtime/core/console.h"

namespace Framework {
namespace {

using namespace Runtime;

constexpr float kSampleSeconds = 1;
constexpr size_t kSamplesKept = 5;

}  // namespace

int DownloadQueue::Add(Download download) {
  const auto priorityOf = [](const Entry& entry) { return entry.download.priority; };
  const auto place = std::ranges::upper_bound(m_Waiting, download.priority, std::greater(), priorityOf);
  m_Waiting.insert(place, {.serialId = ++m_LastSerialId, .download = std::move(download)});
  return m_LastSerialId;
}

bool DownloadQueue::Remove(int serialId) {
  return m_Running.erase(serialId) ||
         std::erase_if(m_Waiting, [&](const Entry& entry) { return entry.serialId == serialId; });
}

int DownloadQueue::RemoveAll() {
  return static_cast<int>(std::exchange(m_Waiting, {}).size() + std::exchange(m_Running, {}).size());
}

void DownloadQueue::SetPaused(bool paused) {
  m_Paused = paused;
  for (auto& [serialId, entry] : m_Running) entry.transfer.SetPaused(paused);
}

void DownloadQueue::Update(float realElapseSeconds) {
  ReportProgress();
  StartWaiting();
  MeasureSpeed(realElapseSeconds);
}

void DownloadQueue::StartWaiting() {
  // Counted beforehand: a download that cannot start may be added again by its callback, without end.
  for (size_t left = m_Waiting.size(); left > 0; --left) {
    if (m_Paused || m_Waiting.empty() || RunningCount() >= m_AgentCount) return;
    const int serialId = m_Waiting.front().serialId;
    m_Running.emplace(serialId, std::move(m_Waiting.front()));
    m_Waiting.pop_front();
    Start(serialId);
  }
}

void DownloadQueue::Start(int serialId) {
  const Download& download = m_Running.at(serialId).download;
  Http::Request request{.url = download.url, .stallLimit = m_Timeout, .origins = download.origins};
  try {
    // It may do anything to the queue, this download's entry included.
    request.sink = m_Running.at(serialId).download.onStart();
  } catch (const std::exception& error) {
    return Finish(serialId, error.what());
  }
  const auto entry = m_Running.find(serialId);
  if (entry == m_Running.end()) return;
  // The transfer belongs to this queue, and so cannot call back once that is gone.
  // Its end frees an agent for the next download at once, rather than at the next update.
  entry->second.transfer = Http::Transfer(std::move(request), [this, serialId](const Http::Response& response) {
    Finish(serialId, response.error);
    StartWaiting();
  });
  if (m_Paused) entry->second.transfer.SetPaused(true);
}

void DownloadQueue::ReportProgress() {
  int serialId = 0;
  for (auto next = m_Running.begin(); next != m_Running.end(); next = m_Running.upper_bound(serialId)) {
    Entry& entry = next->second;
    serialId = entry.serialId;
    if (CountNewBytes(entry)) Guarded([&] { entry.download.onProgress(entry.reportedBytes); });
  }
}

void DownloadQueue::Finish(int serialId, const std::string& error) {
  auto node = m_Running.extract(serialId);
  if (!node) return;
  Entry& entry = node.mapped();
  CountNewBytes(entry);
  Guarded([&] { entry.download.onDone(entry.reportedBytes, error); });
}

bool DownloadQueue::CountNewBytes(Entry& entry) {
  const uint64_t received = entry.transfer.ReceivedBytes();
  const uint64_t added = received - std::exchange(entry.reportedBytes, received);
  m_OpenSample.bytes += added;
  return added > 0;
}

void DownloadQueue::MeasureSpeed(float seconds) {
  if (m_Paused || (m_Running.empty() && m_Waiting.empty())) {
    m_Samples.clear();
    m_OpenSample = {};
    m_Speed = 0;
    return;
  }
  m_OpenSample.seconds += seconds;
  if (m_OpenSample.seconds < kSampleSeconds) return;
  m_Samples.push_back(std::exchange(m_OpenSample, {}));
  if (m_Samples.size() > kSamplesKept) m_Samples.pop_front();

  Sample total;
  for (const Sample& sample : m_Samples) total = {total.bytes + sample.bytes, total.seconds + sample.seconds};
  m_Speed = static_cast<float>(total.bytes) / total.seconds;
}

}  // namespace Framework
