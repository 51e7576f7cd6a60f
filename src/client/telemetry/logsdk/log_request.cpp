#include "client/telemetry/logsdk/log_request.h"

#include <nlohmann/json.hpp>

#include "client/telemetry/logsdk/qx_log_kit.h"
#include "client/telemetry/logsdk/qx_offline_logger.h"
#include "client/telemetry/logsdk/qx_realtime_logger.h"
#include "runtime/core/scoped.h"

namespace Engine {

using namespace Runtime;

LogRequest& LogRequest::SecondLBusiness(std::string name) {
  m_SecondLBusiness = std::move(name);
  return *this;
}

LogRequest& LogRequest::ThirdLBusiness(std::string name) {
  m_ThirdLBusiness = std::move(name);
  return *this;
}

LogRequest& LogRequest::AddBodyItem(QXPair pair) {
  m_Body.AddPair(std::move(pair));
  return *this;
}

LogRequest& LogRequest::AddExtraItem(QXPair pair) {
  m_Extra.AddPair(std::move(pair));
  return *this;
}

LogRequest& LogRequest::Realtime(bool realtime) {
  m_NeedRealtime = realtime;
  return *this;
}

void LogRequest::Commit() const {
  const bool enabled = m_NeedRealtime ? QXLogKit::IsGlobalRealtimeEnable() : QXLogKit::IsGlobalOfflineEnable();
  enabled ? LogRequestManager::GetInstance().Commit(*this) : QXLogKit::LogW("commit but qxlog disabled");
}

std::string LogRequest::ToString() const {
  return ToQXText({{"business", m_Business},
                   {"secondLBusiness", m_SecondLBusiness},
                   {"thirdLBusiness", m_ThirdLBusiness},
                   {"body", m_Body.ToJson()},
                   {"extra", m_Extra.ToJson()}});
}

LogRequestManager& LogRequestManager::GetInstance() { return Immortal<LogRequestManager>(); }

void LogRequestManager::Commit(const LogRequest& request) {
  const std::string& business = request.Business();
  if (!CheckValidRequest(request)) return QXLogKit::LogW("invalid log request: " + request.ToString());
  if (!CheckBusinessValid(business)) return QXLogKit::LogW(business + " not register");
  if (!request.NeedRealtime()) return GetOfflineLogger().Log(request);
  if (!QXLogKit::GetBusinessMap().at(business)->EnableRealtime()) {
    return QXLogKit::LogW(business + " --> log failed cause enableRealtime = false");
  }
  GetRealtimeLogger().Log(request);
}

void LogRequestManager::CheckInit() const {
  if (!QXLogKit::HasInit()) throw QXLogIllegalStateException("qxlog has not been init yet");
}

bool LogRequestManager::CheckBusinessValid(const std::string& business) const {
  CheckInit();
  return QXLogKit::GetBusinessMap().contains(business);
}

QXRealtimeLogger& LogRequestManager::GetRealtimeLogger() const {
  CheckInit();  // its queue is sized once, from the configuration
  return Immortal<QXRealtimeLogger>();
}

QXOfflineLogger& LogRequestManager::GetOfflineLogger() const { return Immortal<QXOfflineLogger>(); }

void LogRequestManager::TestConsumeRealtimeLog() const { GetRealtimeLogger().TestConsumeLog(); }

void LogRequestManager::TellEnabledLoggers(void (IAppEventListener::*news)()) const {
  if (QXLogKit::IsGlobalRealtimeEnable()) (GetRealtimeLogger().*news)();
  if (QXLogKit::IsGlobalOfflineEnable()) (GetOfflineLogger().*news)();
}

}  // namespace Engine
