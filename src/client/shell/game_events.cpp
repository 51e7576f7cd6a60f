/*
 * Builds the argument objects that events carry, and registers them and the event numbers for
 * reflection. Each Create takes a record from the reference pool and fills it before it is handed
 * out. Clear empties the record, so that the next Create starts from blank fields. CommonEventArgs
 * carries one value under a free number, LuaEvent adds an optional key, and
 * ServerResponseEventArgs holds a decoded reply under one fixed number.
 */
#include "client/shell/game_events.h"

#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
using Framework::ReferencePool;

std::shared_ptr<CommonEventArgs> CommonEventArgs::Create(int id, Value userData) {
  auto arguments = ReferencePool::Acquire<CommonEventArgs>();
  arguments->m_Id = id;
  arguments->UserData = std::move(userData);
  return arguments;
}

// Goes through the int overload, which also serves numbers that EventId does not list.
std::shared_ptr<CommonEventArgs> CommonEventArgs::Create(EventId id, Value userData) {
  return Create(static_cast<int>(id), std::move(userData));
}

// Key is not set here, so it is empty only because Clear resets it along with the other fields.
std::shared_ptr<LuaEvent> LuaEvent::Create(EventId id, Value userData) {
  auto arguments = ReferencePool::Acquire<LuaEvent>();
  arguments->m_Id = static_cast<int>(id);
  arguments->UserData = std::move(userData);
  return arguments;
}

std::shared_ptr<LuaEvent> LuaEvent::Create(EventId id, std::string key, Value param) {
  auto arguments = Create(id, std::move(param));
  // Even an empty key leaves Key holding a value, so a handler can tell a keyed event from one
  // without a key.
  arguments->Key = std::move(key);
  return arguments;
}

std::shared_ptr<ServerResponseEventArgs> ServerResponseEventArgs::Create(std::string_view routerId,
                                                                         std::string_view actionId,
                                                                         Runtime::Lua::Table packet, bool success) {
  auto arguments = ReferencePool::Acquire<ServerResponseEventArgs>();
  // Into the texts of a pooled record, which keep their storage.
  arguments->RouterId.assign(routerId);
  arguments->ActionId.assign(actionId);
  arguments->Packet = std::move(packet);
  arguments->Success = success;
  return arguments;
}

// Empties the fields one by one, where assigning a blank record would replace the strings
// themselves. Dropping Packet keeps a pooled record from holding on to the reply's table.
void ServerResponseEventArgs::Clear() {
  RouterId.clear();
  ActionId.clear();
  Packet = {};
  Success = false;
}

// Open: the scripts number events of their own.
REFLECT_OPEN_ENUM(EventId, None, BattleStart, HeroUseUniqueSkill, BattleEnd, ServerResponse, ServerDataUpdate,
                  OnReceiveServerData, OnLoadDataTableComplete, OnLoadSkillComplete, UnlockType, OnUIMaskClose,
                  OnFullScreenUIClose, OnFullScreenUIOpen, OnUseItem, OnKeyboardHeightChange, TcpConnectSucceed,
                  MainMenuChange, MainMenuChangeAction, OnCloseUI, FabletLeave, NetworkConnected, NetworkDisconnected,
                  NetworkError)

REFLECT(CommonEventArgs, type) {
  // The lambda picks the int overload, so a script can pass a number of its own.
  type.Static("Create", [](int id, Value userData) { return CommonEventArgs::Create(id, std::move(userData)); });
  type.Field("UserData", &CommonEventArgs::UserData);
  type.Method("Clear", &CommonEventArgs::Clear);
}

REFLECT(LuaEvent, type) {
  // Both overloads share one name, and Overloaded picks each by its parameter types.
  type.Static("Create", Overloaded<EventId, Value>(&LuaEvent::Create));
  type.Static("Create", Overloaded<EventId, std::string, Value>(&LuaEvent::Create));
  type.Field("UserData", &LuaEvent::UserData);
  type.Field("Key", &LuaEvent::Key);
  type.Method("Clear", &LuaEvent::Clear);
}

REFLECT(ServerResponseEventArgs, type) {
  type.StaticProperty("EventId", &ServerResponseEventArgs::EventId);
  // The default fills the last parameter, so a call without `success` reports a success.
  type.Static("Create", &ServerResponseEventArgs::Create, Defaults(true));
  type.ReadOnly("RouterId", &ServerResponseEventArgs::RouterId);
  type.ReadOnly("ActionId", &ServerResponseEventArgs::ActionId);
  type.ReadOnly("Packet", &ServerResponseEventArgs::Packet);
  type.ReadOnly("Success", &ServerResponseEventArgs::Success);
  type.Method("Clear", &ServerResponseEventArgs::Clear);
}

}  // namespace GamePlay
