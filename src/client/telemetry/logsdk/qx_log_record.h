#pragma once

#include <string>
#include <vector>

#include "client/telemetry/logsdk/qx_pairs.h"

namespace Engine {

class LogRequest;

// A committed request, as it waits in the realtime queue.
struct QXLogRecord {
  Runtime::Json ToJObject() const;
  std::string ToString() const;

  std::string bz_1;  // the business, then its second and third levels
  std::string bz_2;
  std::string bz_3;
  QXPairs body;
  QXPairs extra;
};

// From requests to the document of one upload.
namespace DataUtils {

QXLogRecord Request2BaseRecord(const LogRequest& request);
// The common info, then "log_t" and the "list" of records.
Runtime::Json MakeUpUploadParams(const std::vector<QXLogRecord>& records);
Runtime::Json CreateCommonInfoObj();
Runtime::Json CreateLogArray(const std::vector<QXLogRecord>& records);

}  // namespace DataUtils
}  // namespace Engine
