#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "runtime/core/json.h"
#include "tools/backend/http_server.h"

namespace Backend {

// Collects what the logging SDK uploads. It is owned by the Server and steered from any thread.
class LogService {
 public:
  static constexpr char kRealtimePath[] = "/api/clientLog/uploadv2";
  static constexpr char kOfflinePath[] = "/offline/api/clientLog/upload";

  explicit LogService(bool record) : m_Record(record) {}

  // Has the next batch answered with "Channel Cooled" and this back-off.
  void CoolDown(int seconds);

  std::vector<Runtime::JsonNode> Batches() const;
  std::vector<Runtime::JsonNode> Records() const;  // the "list" of every batch, in order
  std::vector<Bytes> OfflineFiles() const;

  // A batch that is not gzip of a JSON object with a "list" is answered with status 400.
  Reply AcceptBatch(const Request& request);
  Reply AcceptFile(const Request& request);

 private:
  const bool m_Record;
  mutable std::mutex m_Mutex;
  std::optional<int> m_CoolDown;
  std::vector<Runtime::JsonNode> m_Batches;
  std::vector<Bytes> m_OfflineFiles;
};

}  // namespace Backend
