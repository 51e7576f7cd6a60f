#pragma once

#include <memory>
#include <string>

#include "client/telemetry/logsdk/log_request.h"
#include "client/telemetry/logsdk/qx_log_config.h"

// The way into the logging SDK, which ships structured records to the log service from threads of its own. It belongs
// to the process: it outlives a restart, and stops when the application quits.
//
//   QXLog::Business("vaku-game").AddBodyItem(QXPairItem::Msg("lit")).Realtime(true).Commit();
namespace Engine::QXLog {

inline constexpr char LOG_TAG[] = "QXLog";
inline constexpr char BUSINESS_LOG_TAG[] = "QXBusinessLog";

// On the main thread. A second call changes nothing.
void Init(const std::shared_ptr<const QXLogConfig>& config);
// Throws before Init, and for a business that is not registered.
LogRequest Business(const std::string& business);

}  // namespace Engine::QXLog
