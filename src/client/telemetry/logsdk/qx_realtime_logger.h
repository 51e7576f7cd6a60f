#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>

#include "client/telemetry/logsdk/log_request.h"
#include "client/telemetry/logsdk/realtime_data_handler.h"

namespace Engine {

struct ServerResponse;

// Queues records and posts them in batches at a fixed rate. A batch that fails is lost, and while the service has the
// channel cooled new records are dropped. It lives as long as the process, for its threads refer to it.
class QXRealtimeLogger final : public IQXLogger, public IAppEventListener {
 public:
  QXRealtimeLogger();

  void Log(const LogRequest& request) override;
  void OnAppEnter() override;
  void OnAppExit() override { m_AppForeground = false; }
  bool AppForeground() const;
  void TestConsumeLog() { m_DataHandler.GetCurrentRecord(); }

 private:
  void TryTriggerUpload();
  // With the state locked: each ends the task before it.
  void StartFixedRateUploadTask();
  void ReplaceTask(std::function<void(std::stop_token)> task);

  void ExecuteUploadTask(const std::stop_token& token);
  void Upload(const std::vector<QXLogRecord>& records);
  void CheckChannelCooled(const ServerResponse& response);
  void WaitUntil(const std::function<bool()>& condition, const std::stop_token& token);
  void WakeUploadTask();

  RealtimeDataHandler m_DataHandler;
  std::atomic<bool> m_UploadBegin = false;  // a first batch has been taken
  std::atomic<bool> m_AppForeground = true;
  std::atomic<bool> m_ChannelCooled = false;  // by the last reply

  std::mutex m_StateLock;
  std::stop_source m_UploadCancellation{std::nostopstate};  // of the loop, or of the back-off that stands in its place

  std::mutex m_WaitLock;  // may be taken inside the state's, never around it
  std::condition_variable_any m_Wake;
};

}  // namespace Engine
