#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "client/telemetry/logsdk/qx_log_record.h"

namespace Engine {

// The bounded queue of the realtime logger: the worker fills it and the upload thread drains it.
class RealtimeDataHandler {
 public:
  static constexpr int MIN_BLOCK_SIZE = 100;
  static constexpr int MIN_CONSUME_SIZE_ONCE = 10;
  static constexpr int MIN_UPLOAD_INTERVAL_IN_SECONDS = 1;

  RealtimeDataHandler(int capacity, int batchSize, int intervalInSeconds);

  // A full queue drops its oldest record.
  void LogRecord(const LogRequest& request);
  // Takes the next batch out.
  std::vector<QXLogRecord> GetCurrentRecord();
  bool CheckNotEmpty() const;
  int GetRealtimeUploadIntervalInSeconds() const { return m_UploadIntervalInSeconds; }

 private:
  const size_t m_MaxBlockSize;
  const size_t m_MaxConsumeSizeOnce;
  const int m_UploadIntervalInSeconds;
  mutable std::mutex m_Mutex;
  std::deque<QXLogRecord> m_LogQueue;
};

}  // namespace Engine
