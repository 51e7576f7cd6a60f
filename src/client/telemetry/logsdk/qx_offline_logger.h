#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/telemetry/logsdk/log_request.h"

namespace Engine {

struct QXLogConfig;

// Writes each record to a file of its own, on the SDK's worker, and uploads the files when it is told that the
// application leaves the foreground.
class QXOfflineLogger final : public IQXLogger, public IAppEventListener {
 public:
  static constexpr size_t MAX_BODY_SIZE = 11264;  // UTF-16 units

  using Headers = std::array<std::string, 4>;

  void Log(const LogRequest& request) override;
  void OnAppEnter() override {}
  // Main thread only.
  void OnAppExit() override;

  static void TriggerOfflineLogUpload();
  // The business, its two levels and the extra pairs, with "null" for what is missing.
  static Headers GetHeaders(const LogRequest& request);
  static void WriteOfflineLog(std::string_view bodyJson, const Headers& headers);

 private:
  int64_t m_PreviousForceUploadTimeMillis = 0;
};

namespace QXOfflineLogSetter {
void Init(const QXLogConfig& config);
void UpdateCommonInfo();
}  // namespace QXOfflineLogSetter

}  // namespace Engine
