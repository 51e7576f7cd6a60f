#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "runtime/core/callback.h"
#include "runtime/net/http_client.h"

namespace Framework {

struct Download {
  std::string url;
  int priority = 0;  // higher goes first
  // Called as the download starts, for what takes its body. An exception fails the download.
  Runtime::Callback<std::shared_ptr<Runtime::Http::BodySink>()> onStart;
  // The bytes received so far, at most once in a frame.
  Runtime::Callback<void(uint64_t)> onProgress;
  // Once, unless the download is removed: the bytes received, and what went wrong or empty text.
  Runtime::Callback<void(uint64_t, const std::string&)> onDone;
  Runtime::Http::Origins origins = Runtime::Http::Origins::Any;
};

// Runs downloads a few at a time and measures their speed. The download component owns and updates it. A callback may
// do anything to the queue.
class DownloadQueue {
 public:
  // Answers a serial id. The download starts in a later update.
  int Add(Download download);
  // Its callbacks are not called again, and its sink is left alone from here on.
  bool Remove(int serialId);
  int RemoveAll();

  void Update(float realElapseSeconds);
  // Starts what waits, as far as agents are free. The update does so, and the end of a download starts the next at
  // once; an owner that adds downloads between updates may call this rather than wait for the next update.
  void StartWaiting();

  // While paused, nothing starts and nothing is received.
  bool IsPaused() const { return m_Paused; }
  void SetPaused(bool paused);

  int AgentCount() const { return m_AgentCount; }
  void SetAgentCount(int count) { m_AgentCount = count; }
  // Real seconds without a byte, after which a download fails.
  float Timeout() const { return m_Timeout; }
  void SetTimeout(float seconds) { m_Timeout = seconds; }

  int RunningCount() const { return static_cast<int>(m_Running.size()); }
  int WaitingCount() const { return static_cast<int>(m_Waiting.size()); }
  // Bytes per second over the last few seconds, renewed every second; 0 when there is nothing to download.
  float CurrentSpeed() const { return m_Speed; }

 private:
  struct Entry {
    int serialId = 0;
    Download download;
    Runtime::Http::Transfer transfer;
    uint64_t reportedBytes = 0;
  };
  struct Sample {
    uint64_t bytes = 0;
    float seconds = 0;
  };

  void Start(int serialId);
  void ReportProgress();
  void Finish(int serialId, const std::string& error);
  bool CountNewBytes(Entry& entry);
  void MeasureSpeed(float seconds);

  std::deque<Entry> m_Waiting;
  std::map<int, Entry> m_Running;
  std::deque<Sample> m_Samples;
  Sample m_OpenSample;
  float m_Speed = 0;
  float m_Timeout = 30;
  int m_AgentCount = 4;
  int m_LastSerialId = 0;
  bool m_Paused = false;
};

}  // namespace Framework
