/*
 * Holds the login and connection state, keeps two ids in the settings, and reads the version
 * check's reply. The server id and the account id are loaded on first use and written back when
 * they change, while the other fields live in memory alone. OnGotVersionInfo turns the reply into
 * CdnUrl and ServerVersionInfo, and GetUserInfo writes the login fields out as JSON. The ids need
 * the Platform and Setting slots of GameMain, so those must be filled before the first read.
 */
#include "client/shell/global_data_component.h"

#include <nlohmann/json.hpp>

#include <functional>

#include "client/platform/platform_component.h"
#include "client/shell/game_main.h"
#include "framework/base/log.h"
#include "framework/settings/setting_component.h"
#include "runtime/core/numbers.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// Only one of the two has a dot, and stored settings rely on that.
std::string ServerIdKey() { return GameMain::Platform->GetPlatFormId() + ".sid"; }
// For a platform id of "demo" the two keys are "demo.sid" and "demoaid". A changed spelling would
// lose the ids that players have stored.
std::string AccountIdKey() { return GameMain::Platform->GetPlatFormId() + "aid"; }

// A member that is null counts as missing.
std::optional<JsonNode> Member(const std::optional<JsonNode>& object, std::string_view key) {
  // Takes an optional so that lookups can be chained: when "data" is missing, the members sought
  // in it are missing too, with no check in between.
  const auto member = object ? object->Find(key) : std::nullopt;
  return member && !member->IsNull() ? member : std::nullopt;
}

// The version service may send a whole number as text.
int IntOrText(const JsonNode& node) {
  // Both 12 and "12" give 12, while a text that does not parse as an int goes to Fail. Fail must
  // not return, because the last line reads the number unchecked.
  if (!node.IsText()) return node.Int();
  const auto number = Parse<int>(node.Text());
  if (!number) node.Fail("expected a whole number of 32 bits");
  return *number;
}

// Overwrites all the fields of info. A missing or null member sets its field to zero, false or
// empty text, so nothing from an earlier reply stays behind.
void ReadVersionInfo(const JsonNode& source, VersionInfo& info) {
  const auto read = [&]<class T>(std::string_view key, T& field, auto reader) {
    const auto member = Member(source, key);
    // std::invoke lets the reader be a plain function such as IntOrText or a member function such
    // as JsonNode::Bool.
    field = member ? std::invoke(reader, *member) : T();
  };
  read("versionListLength", info.VersionListLength, IntOrText);
  read("versionListHashCode", info.VersionListHashCode, IntOrText);
  read("versionListCompressedLength", info.VersionListCompressedLength, IntOrText);
  read("versionListCompressedHashCode", info.VersionListCompressedHashCode, IntOrText);
  read("versionCode", info.VersionCode, IntOrText);
  read("forceUpdate", info.ForceUpdate, &JsonNode::Bool);
  read("iosStoreUrl", info.IOSStoreUrl, &JsonNode::Text);
  read("androidStoreUrl", info.AndroidStoreUrl, &JsonNode::Text);
}

// A text that was never set becomes a JSON null, which keeps it apart from an empty text.
Json TextOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

}  // namespace

// The misses are cleared in any case, the elapsed time only on request.
void HeartBeatState::Reset(bool resetElapseSeconds) {
  MissCount = 0;
  if (resetElapseSeconds) ElapseSeconds = 0;
}

void GlobalDataComponent::Awake() {
  FrameworkComponent::Awake();
  // The host comes from the app settings. The fallback is a name under the reserved "invalid"
  // domain, which never resolves. Scripts can replace the whole address through the ServerGateUrl
  // field.
  ServerGateUrl = "wss://" + AppSettings::Text("hosts.development", "development.invalid") + "/ws";
  Reset();
}

// Makes a new state instead of zeroing the old one, so whoever still holds the old pointer no
// longer sees the current counts. The login fields are not touched. Awake calls this too, which
// gives the pointer its first object.
void GlobalDataComponent::Reset() { m_HeartBeatState = std::make_shared<HeartBeatState>(); }

int GlobalDataComponent::ServerId() {
  // Loaded on first use rather than in Awake, since the key needs the platform component. Without
  // a stored value the id is 1. As -1 means not loaded, a stored -1 would be looked up again at
  // each call.
  if (m_ServerId == NotLoaded) m_ServerId = GameMain::Setting->GetInt(ServerIdKey(), 1);
  return m_ServerId;
}

void GlobalDataComponent::SetServerId(int id) {
  // The comparison loads the stored id first, so setting the same id again writes nothing.
  if (id == ServerId()) return;
  m_ServerId = id;
  GameMain::Setting->SetInt(ServerIdKey(), id);
  GameMain::Setting->Save();
}

int64_t GlobalDataComponent::AccountId() {
  if (m_AccountId == NotLoaded) {
    // The account id is stored as text so that all its 64 bits survive. A text that is no number
    // counts as 0.
    m_AccountId = Parse<int64_t>(GameMain::Setting->GetString(AccountIdKey(), "0")).value_or(0);
  }
  return m_AccountId;
}

void GlobalDataComponent::SetAccountId(int64_t id) {
  if (id == AccountId()) return;
  m_AccountId = id;
  GameMain::Setting->SetString(AccountIdKey(), std::to_string(id));
  GameMain::Setting->Save();
}

// True means that versionInfo was found and read. CdnUrl is set before that, so a reply with only
// cdnUrl updates it and still answers false.
bool GlobalDataComponent::OnGotVersionInfo(std::string_view content) {
  try {
    const auto data = Member(JsonNode::Parse(content, "reply"), "data");
    const auto cdnUrl = Member(data, "cdnUrl");
    // A reply without cdnUrl clears the value from an earlier one.
    CdnUrl = cdnUrl ? std::optional(cdnUrl->Text()) : std::nullopt;
    if (const auto versionInfo = Member(data, "versionInfo")) {
      // Fills the existing object in place, so anyone who shares the pointer sees the new numbers.
      // This relies on the pointer never being null.
      ReadVersionInfo(*versionInfo, *ServerVersionInfo);
      return true;
    }
    Log::Warning("OnGotVersionInfo: versionInfo data not found in response");
  } catch (const Error& error) {
    // Malformed JSON and members of the wrong kind both end here, so the caller sees false and no
    // exception.
    Log::Error("OnGotVersionInfo: Failed to parse version info - {}", error.what());
  }
  return false;
}

std::string GlobalDataComponent::GetUserInfo() const {
  // The two flags are written as texts, not as JSON booleans: isRegister is "True" or "False" with
  // a capital.
  return WriteJson({{"userId", TextOrNull(UserId)},
                    {"imToken", TextOrNull(ImToken)},
                    {"sessionId", TextOrNull(SessionId)},
                    {"avatar", TextOrNull(Avatar)},
                    {"nick", TextOrNull(NickName)},
                    {"isRegister", IsRegistering ? "True" : "False"},
                    {"debugBuild", "false"}});
}

REFLECT(HeartBeatState, type) {
  type.Field("ElapseSeconds", &HeartBeatState::ElapseSeconds);
  type.Field("MissCount", &HeartBeatState::MissCount);
  type.Method("Reset", &HeartBeatState::Reset);
}

REFLECT(VersionInfo, type) {
  type.Constructor<>();
  type.Field("VersionListLength", &VersionInfo::VersionListLength);
  type.Field("VersionListHashCode", &VersionInfo::VersionListHashCode);
  type.Field("VersionListCompressedLength", &VersionInfo::VersionListCompressedLength);
  type.Field("VersionListCompressedHashCode", &VersionInfo::VersionListCompressedHashCode);
  type.Field("VersionCode", &VersionInfo::VersionCode);
  type.Field("ForceUpdate", &VersionInfo::ForceUpdate);
  type.Field("AndroidStoreUrl", &VersionInfo::AndroidStoreUrl);
  type.Field("IOSStoreUrl", &VersionInfo::IOSStoreUrl);
}

REFLECT(GlobalDataComponent, type) {
  using Self = GlobalDataComponent;
  type.Method("Init", &Self::Init);
  type.Method("Reset", &Self::Reset);
  type.Method("OnGotVersionInfo", &Self::OnGotVersionInfo);
  type.Method("GetUserInfo", &Self::GetUserInfo);
  // Has no setter: scripts get a fresh state by calling Reset.
  type.Property("HeartBeatState", &Self::GetHeartBeatState);
  // Assigning either id from a script runs the setter, and so saves the settings.
  type.Property("ServerId", &Self::ServerId, &Self::SetServerId);
  type.Property("AccountId", &Self::AccountId, &Self::SetAccountId);
  type.Property(
      "ServerVersionInfo", [](const Self& self) { return self.ServerVersionInfo; },
      [](Self& self, const std::shared_ptr<VersionInfo>& info) {
        // A script that assigns nil gets a blank VersionInfo, which keeps the pointer usable for
        // OnGotVersionInfo.
        self.ServerVersionInfo = info ? info : std::make_shared<VersionInfo>();
      });
  type.Field("TcpReconnectCount", &Self::TcpReconnectCount);
  type.Field("TcpManualReconnectCount", &Self::TcpManualReconnectCount);
  type.Field("HeartBeatCoroutine", &Self::HeartBeatCoroutine);
  type.Field("ShowWaitingDelay", &Self::ShowWaitingDelay);
  type.Field("ServerName", &Self::ServerName);
  type.Field("ServerType", &Self::ServerType);
  type.Field("ServerGateUrl", &Self::ServerGateUrl);
  type.Field("CdnUrl", &Self::CdnUrl);
  type.Field("Uid", &Self::Uid);
  type.Field("Token", &Self::Token);
  type.Field("ImToken", &Self::ImToken);
  type.Field("SessionId", &Self::SessionId);
  type.Field("Avatar", &Self::Avatar);
  type.Field("UserId", &Self::UserId);
  type.Field("NickName", &Self::NickName);
  type.Field("PlayerName", &Self::PlayerName);
  type.Field("FirstName", &Self::FirstName);
  type.Field("LastName", &Self::LastName);
  type.Field("ChapterIds", &Self::ChapterIds);
  type.Field("CharacterId", &Self::CharacterId);
  type.Field("TokenExpireTime", &Self::TokenExpireTime);
  type.Field("ClientIp", &Self::ClientIp);
  type.Field("IsGm", &Self::IsGm);
  type.Field("IsLoggedIn", &Self::IsLoggedIn);
  type.Field("IsTcpConnected", &Self::IsTcpConnected);
  type.Field("IsRegistering", &Self::IsRegistering);
  type.Field("IsOpen", &Self::IsOpen);
  type.Field("OpenTime", &Self::OpenTime);
  type.Field("CloseTime", &Self::CloseTime);
}

}  // namespace GamePlay
