#include "client/telemetry/logsdk/qx_log_config.h"

#include "client/telemetry/logsdk/simple_common_info_fetcher.h"

namespace Engine {

using Builder = QXLogConfig::Builder;

Builder& Builder::AppId(std::string appId) {
  if (appId.empty()) throw QXLogIllegalStateException("appId must not be null");
  m_Config.appId = std::move(appId);
  return *this;
}

Builder& Builder::Secret(std::string secret) {
  if (secret.empty()) throw QXLogIllegalStateException("secret must not be null");
  m_Config.secret = std::move(secret);
  return *this;
}

Builder& Builder::PostRequester(std::shared_ptr<IQXLogRequester> requester) {
  if (!requester) throw Runtime::Error("requester should be set");
  m_Config.requester = std::move(requester);
  return *this;
}

Builder& Builder::Debuggable(bool debuggable) {
  m_Config.debuggable = debuggable;
  return *this;
}

Builder& Builder::CommonInfoFetcher(std::shared_ptr<const ICommonInfoFetcher> fetcher) {
  m_Config.commonInfoFetcher = std::move(fetcher);
  return *this;
}

Builder& Builder::RealtimeConfig(std::shared_ptr<const IRealtimeConfig> config) {
  m_Config.realtimeConfig = std::move(config);
  return *this;
}

Builder& Builder::OfflineConfig(std::shared_ptr<const Engine::OfflineConfig> config) {
  m_Config.offlineConfig = std::move(config);
  return *this;
}

Builder& Builder::Businesses(const LogBusinesses& businesses) {
  m_Config.businesses.insert(m_Config.businesses.end(), businesses.begin(), businesses.end());
  return *this;
}

std::shared_ptr<const QXLogConfig> Builder::Build() const {
  auto config = std::make_shared<QXLogConfig>(m_Config);
  if (!config->commonInfoFetcher) config->commonInfoFetcher = std::make_shared<SimpleCommonInfoFetcher>();
  if (!config->realtimeConfig) config->realtimeConfig = std::make_shared<DefaultRealtimeConfig>();
  if (!config->offlineConfig) config->offlineConfig = std::make_shared<DefaultOfflineConfig>(true);
  return config;
}

}  // namespace Engine
