#include "client/telemetry/logsdk/qx_realtime_logger.h"

#include <nlohmann/json.hpp>

#include "client/telemetry/logsdk/qx_log_background.h"
#include "client/telemetry/logsdk/qx_log_kit.h"
#include "client/telemetry/logsdk/qx_log_uploader.h"
#include "client/telemetry/logsdk/server_response.h"

namespace Engine {

using std::chrono::seconds;

QXRealtimeLogger::QXRealtimeLogger()
    : m_DataHandler(QXLogKit::GetRealtimeMaxBlockSize(), QXLogKit::GetRealtimeMaxConsumeSizeOnce(),
                    QXLogKit::GetRealtimeUploadIntervalInSeconds()) {}

void QXRealtimeLogger::Log(const LogRequest& request) {
  if (m_ChannelCooled) return QXLogKit::LogW("channel cooled, drop log record");
  QXLogBackground::Run([this, request] {
    m_DataHandler.LogRecord(request);
    TryTriggerUpload();
  });
}

void QXRealtimeLogger::OnAppEnter() {
  m_AppForeground = true;
  if (m_ChannelCooled) return;
  WakeUploadTask();
  QXLogKit::LogW("appEnter, notify task");
}

bool QXRealtimeLogger::AppForeground() const { return m_AppForeground || QXLogKit::EnableRealtimeUploadBackground(); }

void QXRealtimeLogger::TryTriggerUpload() {
  const std::scoped_lock lock(m_StateLock);
  if (!QXLogKit::IsGlobalRealtimeEnable()) return QXLogKit::LogW("tryTriggerUpload but realtime disabled");
  if (!AppForeground()) return QXLogKit::LogW("tryTriggerUpload but app background");
  if (!m_DataHandler.CheckNotEmpty()) return QXLogKit::LogW("tryTriggerUpload --->  record array is null");

  const bool cancelled = m_UploadCancellation.stop_requested();
  if (m_UploadBegin && !cancelled) {
    QXLogKit::Log("queue has data, notify fixed rate task");
    return WakeUploadTask();
  }
  // Until the first batch every record starts the interval anew, so an opening burst leaves together.
  if (cancelled) QXLogKit::Log("cancellationTokenSource cancelled, start new one");
  QXLogKit::Log("tryTriggerUpload --->  start upload task");
  StartFixedRateUploadTask();
}

void QXRealtimeLogger::StartFixedRateUploadTask() {
  ReplaceTask([this](const std::stop_token& token) {
    while (QXLogBackground::Delay(seconds(m_DataHandler.GetRealtimeUploadIntervalInSeconds()), token)) {
      QXLogKit::Guarded([&] { ExecuteUploadTask(token); });
    }
  });
}

void QXRealtimeLogger::ReplaceTask(std::function<void(std::stop_token)> task) {
  std::exchange(m_UploadCancellation, {}).request_stop();
  QXLogBackground::RunLongRunning(std::move(task), m_UploadCancellation);
}

void QXRealtimeLogger::ExecuteUploadTask(const std::stop_token& token) {
  if (!AppForeground() && !m_ChannelCooled) {
    WaitUntil([this] { return AppForeground(); }, token);
    return QXLogKit::LogW("appExit, wait ...");
  }
  m_ChannelCooled = false;
  const std::vector<QXLogRecord> records = m_DataHandler.GetCurrentRecord();
  if (!records.empty()) {
    m_UploadBegin = true;
    Upload(records);
  } else if (m_UploadBegin) {
    WaitUntil([this] { return m_DataHandler.CheckNotEmpty(); }, token);
    QXLogKit::Log("queue empty, wait for input log...");
  }
}

void QXRealtimeLogger::Upload(const std::vector<QXLogRecord>& records) {
  Runtime::Json document = DataUtils::MakeUpUploadParams(records);
  const std::string reply = QXLogKit::GetUploader()->UploadRealtimeLog(ToQXText(document)).value_or("");
  if (reply.empty()) return;

  const ServerResponse response = ServerResponse::Parse(reply);
  if (QXLogKit::IsDebuggable()) {
    document.erase("secret");
    QXLogKit::LogE("post params ---> " + ToQXText(document));
    QXLogKit::LogE("post result ---> " + response.ToString());
  }
  CheckChannelCooled(response);
  response.Successful() ? QXLogKit::Log("upload realtime log ---> success")
                        : QXLogKit::LogW("upload realtime log ---> error: " + response.em);
}

void QXRealtimeLogger::CheckChannelCooled(const ServerResponse& response) {
  const std::scoped_lock lock(m_StateLock);
  m_ChannelCooled = response.ChannelCooled();
  if (!response.ChannelCooled()) return;
  ReplaceTask([this, backOff = seconds(response.coolTimeInSecond)](const std::stop_token& token) {
    if (!QXLogBackground::Delay(backOff, token)) return;
    const std::scoped_lock restarting(m_StateLock);
    StartFixedRateUploadTask();
  });
}

void QXRealtimeLogger::WaitUntil(const std::function<bool()>& condition, const std::stop_token& token) {
  std::unique_lock lock(m_WaitLock);
  m_Wake.wait(lock, token, condition);
}

void QXRealtimeLogger::WakeUploadTask() {
  const std::scoped_lock lock(m_WaitLock);
  m_Wake.notify_all();
}

}  // namespace Engine
