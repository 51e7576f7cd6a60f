#pragma once

#include <string>

#include "framework/events/event_args.h"
#include "runtime/reflect/value.h"

// The game's numbered events and what they carry. Create takes the arguments from the reference pool, and the event
// component returns them once the handlers have run.
namespace GamePlay {

enum class EventId {
  None = 0,
  BattleStart = 1,
  HeroUseUniqueSkill = 2,
  BattleEnd = 3,
  ServerResponse = 100,
  ServerDataUpdate = 101,
  OnReceiveServerData = 102,
  OnLoadDataTableComplete = 103,
  OnLoadSkillComplete = 104,
  UnlockType = 105,
  OnUIMaskClose = 106,
  OnFullScreenUIClose = 107,
  OnFullScreenUIOpen = 108,
  OnUseItem = 109,
  OnKeyboardHeightChange = 1001,
  TcpConnectSucceed = 1002,
  MainMenuChange = 1004,
  MainMenuChangeAction = 1005,
  OnCloseUI = 1006,
  FabletLeave = 1101,
  NetworkConnected = 2000,
  NetworkDisconnected = 2001,
  NetworkError = 2002,
};

class CommonEventArgs final : public Framework::EventArgs {
 public:
  static std::shared_ptr<CommonEventArgs> Create(int id, Runtime::Value userData = {});
  static std::shared_ptr<CommonEventArgs> Create(EventId id, Runtime::Value userData = {});

  int Id() const override { return m_Id; }
  void Clear() override { *this = {}; }

  Runtime::Value UserData;

 private:
  int m_Id = 0;
};

class LuaEvent final : public Framework::EventArgs {
 public:
  static std::shared_ptr<LuaEvent> Create(EventId id, Runtime::Value userData);
  static std::shared_ptr<LuaEvent> Create(EventId id, std::string key, Runtime::Value param);

  int Id() const override { return m_Id; }
  void Clear() override { *this = {}; }

  Runtime::Value UserData;
  std::optional<std::string> Key;

 private:
  int m_Id = 0;
};

struct ServerResponseEventArgs final : Framework::EventArgs {
  static int EventId() { return static_cast<int>(GamePlay::EventId::ServerResponse); }
  static std::shared_ptr<ServerResponseEventArgs> Create(std::string_view routerId, std::string_view actionId,
                                                         Runtime::Lua::Table packet, bool success = true);

  int Id() const override { return EventId(); }
  // One for every reply: the texts keep their storage.
  void Clear() override;

  std::string RouterId;
  std::string ActionId;
  Runtime::Lua::Table Packet;  // the reply as the scripts decoded it
  bool Success = false;
};

}  // namespace GamePlay
