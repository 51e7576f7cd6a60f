#include "client/shell/builtin_data_component.h"

#include "client/shell/game_main.h"
#include "client/shell/login_events.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/localization/localization_component.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

std::string Host(const std::string& role) { return AppSettings::Text("hosts." + role, role + ".invalid"); }

}  // namespace

BuiltinDataComponent::BuiltinDataComponent()
    : m_ServerConfigs{
          {ServerType::Development, Host("development")},   {ServerType::Test, Host("test")},
          {ServerType::Staging, Host("staging")},           {ServerType::Production, Host("production")},
          {ServerType::Localhost, "localhost", 8080, 8080}, {ServerType::LocalhostNetty, "localhost", 8080, 9080},
      } {}

void BuiltinDataComponent::Awake() {
  FrameworkComponent::Awake();
  SwitchToProduction();
  if (m_DebugUI) m_DebugUI->GetGameObject()->SetActive(false);
}

void BuiltinDataComponent::SwitchTo(ServerType type) {
  m_CurrentServerType = type;
  Log::Info("Switched to server: {}", EnumName(type));
}

std::optional<ServerInfo> BuiltinDataComponent::GetServerInfo(ServerType type) const {
  const auto found = std::ranges::find(m_ServerConfigs, type, &ServerInfo::Type);
  return found != m_ServerConfigs.end() ? std::optional(*found) : std::nullopt;
}

std::string BuiltinDataComponent::GetDomain(ServerType type) const {
  return GetServerInfo(type).value_or(ServerInfo()).Domain;
}

std::string BuiltinDataComponent::GetServerDisplayName(ServerType type) const {
  return type == ServerType::Test ? "Testing" : std::string(EnumName(type));
}

bool BuiltinDataComponent::UseHttp() const {
  return m_CurrentServerType == ServerType::Localhost || m_CurrentServerType == ServerType::LocalhostNetty;
}

std::string BuiltinDataComponent::CurrentDomainWith(int ServerInfo::* port) const {
  const ServerInfo server = GetServerInfo(m_CurrentServerType).value_or(ServerInfo());
  std::string domain = server.Domain;
  if (server.*port > 0) domain += ":" + std::to_string(server.*port);
  if (m_CurrentServerType == ServerType::Production) domain += "/api";
  return domain;
}

std::string BuiltinDataComponent::GetTcpAddress() const {
  const std::string host = m_CurrentServerType == ServerType::Production ? Host("gateway") : GetTcpDomain();
  return fmt::format("{}://{}/ws", UseWs() ? "ws" : "wss", host);
}

void BuiltinDataComponent::InitDefaultDictionary() const {
  if (!m_DefaultDictionaryTextAsset || m_DefaultDictionaryTextAsset->Text().empty()) {
    Log::Info("Default dictionary can not be found or empty.");
  } else if (!GameMain::Localization->ParseData(std::string(m_DefaultDictionaryTextAsset->Text()))) {
    Log::Warning("Parse default dictionary failure.");
  }
}

void BuiltinDataComponent::SendLoginFailed() { GameMain::Event->Fire(this, std::make_shared<LoginFailEvent>()); }

REFLECT_OPEN_ENUM(ServerType, Development, Test, Staging, Production, Localhost, LocalhostNetty)

REFLECT(BuiltinDataComponent, type) {
  using Self = BuiltinDataComponent;
  type.Saved("m_BuiltInRoot", &Self::m_BuiltInRoot);
  type.Saved("m_DefaultDictionaryTextAsset", &Self::m_DefaultDictionaryTextAsset);
  type.Saved("m_DebugUI", &Self::m_DebugUI);
  type.Property("CurrentServerType", &Self::CurrentServerType);
  type.Property("BuiltInRoot", &Self::BuiltInRoot);
  type.Property("UseHttp", &Self::UseHttp);
  type.Property("UseWs", &Self::UseWs);
  type.Method("GetWebDomain", &Self::GetWebDomain);
  type.Method("GetTcpDomain", &Self::GetTcpDomain);
  type.Method("GetTcpAddress", &Self::GetTcpAddress);
  type.Method("GetDomain", &Self::GetDomain);
  type.Method("GetServerDisplayName", &Self::GetServerDisplayName);
  type.Method("GetCurrentServerDisplayName", &Self::GetCurrentServerDisplayName);
  type.Method("SwitchToDevelopment", &Self::SwitchToDevelopment);
  type.Method("SwitchToTesting", &Self::SwitchToTesting);
  type.Method("SwitchToStaging", &Self::SwitchToStaging);
  type.Method("SwitchToProduction", &Self::SwitchToProduction);
  type.Method("SendLoginFailed", &Self::SendLoginFailed);
}

}  // namespace GamePlay
