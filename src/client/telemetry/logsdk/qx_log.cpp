#include "client/telemetry/logsdk/qx_log.h"

#include "client/telemetry/logsdk/qx_log_background.h"
#include "client/telemetry/logsdk/qx_log_kit.h"
#include "client/telemetry/logsdk/qx_offline_logger.h"
#include "runtime/scene/application.h"

namespace Engine {

void QXLog::Init(const std::shared_ptr<const QXLogConfig>& config) {
  static bool s_HasInit = false;
  if (!config) throw QXLogIllegalParamsException("config is null");
  if (s_HasInit) return QXLogKit::Log("already init");
  QXLogKit::Init(*config);
  QXOfflineLogSetter::Init(*config);
  Runtime::Application::On().quitting.Add(&QXLogBackground::Stop);
  s_HasInit = true;
}

LogRequest QXLog::Business(const std::string& business) {
  if (business.empty()) throw QXLogIllegalParamsException("business should not be null");
  if (!LogRequestManager::GetInstance().CheckBusinessValid(business)) {
    throw QXLogIllegalParamsException(business + " has not registered");
  }
  return LogRequest(business);
}

}  // namespace Engine
