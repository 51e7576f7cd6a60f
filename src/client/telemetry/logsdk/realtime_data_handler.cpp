#include "client/telemetry/logsdk/realtime_data_handler.h"

#include <algorithm>

#include "client/telemetry/logsdk/log_request.h"
#include "client/telemetry/logsdk/qx_log_kit.h"

namespace Engine {

RealtimeDataHandler::RealtimeDataHandler(int capacity, int batchSize, int intervalInSeconds)
    : m_MaxBlockSize(std::max(MIN_BLOCK_SIZE, capacity)),
      m_MaxConsumeSizeOnce(std::max(MIN_CONSUME_SIZE_ONCE, batchSize)),
      m_UploadIntervalInSeconds(std::max(MIN_UPLOAD_INTERVAL_IN_SECONDS, intervalInSeconds)) {}

void RealtimeDataHandler::LogRecord(const LogRequest& request) try {
  std::unique_lock lock(m_Mutex);
  const bool full = m_LogQueue.size() >= m_MaxBlockSize;
  if (full) m_LogQueue.pop_front();
  m_LogQueue.push_back(DataUtils::Request2BaseRecord(request));
  lock.unlock();

  if (!QXLogKit::IsDebuggable()) return;
  if (full) QXLogKit::LogW(fmt::format("blocking queue reached to maxSize {} remove oldest", m_MaxBlockSize));
  QXLogKit::LogForBusiness("realtime log --> " + request.ToString());
} catch (const std::exception& error) {
  QXLogKit::LogW("failed to enqueue realtime log record");
  QXLogKit::LogException(error);
}

std::vector<QXLogRecord> RealtimeDataHandler::GetCurrentRecord() {
  std::vector<QXLogRecord> batch;
  {
    const std::scoped_lock lock(m_Mutex);
    for (; !m_LogQueue.empty() && batch.size() < m_MaxConsumeSizeOnce; m_LogQueue.pop_front()) {
      batch.push_back(std::move(m_LogQueue.front()));
    }
  }
  QXLogKit::LogW(fmt::format("take {} records from cache", batch.size()));
  return batch;
}

bool RealtimeDataHandler::CheckNotEmpty() const {
  const std::scoped_lock lock(m_Mutex);
  return !m_LogQueue.empty();
}

}  // namespace Engine
