#pragma once

#include "framework/base/framework_component.h"
#include "framework/network/network_channel.h"
#include "runtime/lua/call.h"
#include "runtime/reflect/value.h"

namespace GamePlay {

class SCPacket;

// Hands every reply and push of the gateway to the scripts, and sets the server clock by it. It lives in the start
// scene.
//
// Host code hears of a reply by subscribing to ServerResponseEventArgs on the event component. The event comes after
// the scripts' `NetworkManager.handle` has run, and only when that answered something: it carries the router, the
// action and the first answer when that is a table. Without a subscriber it is not made, and the answers are only
// counted. A failed reply goes to `NetworkManager.handleError` and the log.
class MessageProcessComponent final : public Framework::FrameworkComponent {
 public:
  // Fetches the scripts' `NetworkManager.handle`. Until then successful replies are dropped.
  void Init();
  // Of the packets that it handles.
  int PacketId() const;
  // Throws for a malformed envelope, and with the error of a script's handler.
  void Handle(const Runtime::Value& sender, const std::shared_ptr<Framework::Packet>& packet);
  // The packets of a frame, in order, with the scripts' handler pushed once for them all. Each one's error goes to
  // the console, and the others are still handled.
  void HandleBatch(Framework::NetworkChannel& channel, Framework::PacketBatch& batch);

 private:
  // msgId, routerId, actionId, data, userData
  using LuaCall =
      Runtime::Lua::RepeatedCall<int, std::string_view, std::string_view, std::string_view, std::string_view>;

  struct Run;

  void Dispatch(Framework::Packet& packet, LuaCall* call, Run& run);
  void HandleSuccess(SCPacket& reply, LuaCall* call, Run& run);

  Runtime::Lua::Function m_LuaHandler;
  int m_Inits = 0;  // tells a batch that the handler has changed under it
};

}  // namespace GamePlay
