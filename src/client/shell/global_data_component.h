#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/base/framework_component.h"

namespace GamePlay {

// What the gateway's heartbeat has counted. The scripts reset it when they handle a reply.
struct HeartBeatState {
  float ElapseSeconds = 0;
  int MissCount = 0;

  void Reset(bool resetElapseSeconds);
};

// The latest resource version, as the version check was told.
struct VersionInfo {
  int VersionListLength = 0;
  int VersionListHashCode = 0;
  int VersionListCompressedLength = 0;
  int VersionListCompressedHashCode = 0;
  int VersionCode = 0;
  bool ForceUpdate = false;
  std::string AndroidStoreUrl;
  std::string IOSStoreUrl;
};

// The login and connection state that the host and the scripts share. It lives in the start scene, so a restart
// forgets all of it but the server id and the account id, which are settings.
class GlobalDataComponent final : public Framework::FrameworkComponent {
 public:
  void Init() {}
  void Reset();

  // Reads the version check's reply into CdnUrl and ServerVersionInfo. A bad one is logged and answered as false.
  bool OnGotVersionInfo(std::string_view content);
  // JSON that holds the login secrets.
  std::string GetUserInfo() const;

  std::shared_ptr<HeartBeatState> GetHeartBeatState() const { return m_HeartBeatState; }
  // A change is saved at once.
  int ServerId();
  void SetServerId(int id);
  int64_t AccountId();
  void SetAccountId(int64_t id);

  int TcpReconnectCount = 0;
  int TcpManualReconnectCount = 0;
  Runtime::RoutineHandle HeartBeatCoroutine;
  float ShowWaitingDelay = 3;
  std::optional<std::string> ServerName;
  int ServerType = 0;
  std::string ServerGateUrl;
  std::optional<std::string> CdnUrl;
  uint64_t Uid = 0;

  // Secrets: never written to a log.
  std::optional<std::string> Token;
  std::optional<std::string> ImToken;
  std::optional<std::string> SessionId;

  std::optional<std::string> Avatar;
  std::optional<std::string> UserId;
  std::optional<std::string> NickName;
  std::string PlayerName = "Player";
  std::string FirstName = "FirstName";
  std::string LastName = "LastName";
  std::optional<std::string> ChapterIds;
  std::optional<std::string> CharacterId;
  float TokenExpireTime = 0;
  std::shared_ptr<VersionInfo> ServerVersionInfo = std::make_shared<VersionInfo>();  // never null
  std::optional<std::string> ClientIp;
  bool IsGm = false;
  bool IsLoggedIn = false;
  bool IsTcpConnected = false;
  bool IsRegistering = false;
  bool IsOpen = false;
  std::string OpenTime;
  std::string CloseTime;

 private:
  static constexpr int NotLoaded = -1;

  void Awake() override;

  std::shared_ptr<HeartBeatState> m_HeartBeatState;
  int m_ServerId = NotLoaded;
  int64_t m_AccountId = NotLoaded;
};

}  // namespace GamePlay
