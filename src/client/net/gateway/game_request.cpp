/*
 * Gets request packets in two ways: by calling a named builder function in the scripts, or by
 * handing a ready payload to the TCP component. The heartbeat takes the first way, and a protobuf
 * message is serialized and takes the second. Both need their component in GameMain to be there
 * already.
 */
#include "client/net/gateway/game_request.h"

#include "client/net/gateway/tcp_component.h"
#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay::GameRequest {

using namespace Runtime;

std::shared_ptr<CSPacket> GeneratePacket(const std::string& luaFunc, const Values& userParams) {
  const auto builders = GameMain::Lua->GameRequestManager();
  // A missing builder table ends in the same error as a missing function.
  const auto builder = builders ? builders.Get(luaFunc).AsFunction() : nullptr;
  if (!builder) throw Error("The scripts have no request builder '{}'.", luaFunc);
  auto packet = builder.Call<Value>(userParams).AsShared<CSPacket>();
  if (!packet) throw Error("The request builder '{}' answered no packet.", luaFunc);
  return packet;
}

std::shared_ptr<CSPacket> CreateHeartBeat() { return GeneratePacket("RequestHeartBeat"); }

std::shared_ptr<CSPacket> GeneratePacket(std::string routerId, std::string_view actionId, std::optional<Bytes> bytes) {
  return GameMain::Tcp->GeneratePacket(std::move(routerId), actionId, std::move(bytes));
}

std::shared_ptr<CSPacket> GeneratePacket(std::string routerId, std::string_view actionId,
                                         const google::protobuf::Message& message) {
  // A message with nothing set serializes to an empty payload, which is still passed as present,
  // not as nullopt.
  return GeneratePacket(std::move(routerId), actionId, message.SerializeAsString());
}

REFLECT_STATICS("GamePlay.GameRequest", type) {
  // Only the overload with raw bytes is registered; the others are for C++ callers.
  type.Static("GeneratePacket", Overloaded<std::string, std::string_view, std::optional<Bytes>>(&GeneratePacket));
}

}  // namespace GamePlay::GameRequest
