/*
 * Looks up a reply's action in a table, parses the payload into a new message of the registered
 * type and passes it to the action's callback.
 */
#include "client/net/gateway/packet_handlers.h"

#include "framework/base/log.h"

namespace GamePlay {

namespace Log = Framework::Log;

void BaseSCPacketHandler::AddHandle(std::string actionId, ActionCallback callback, const Message* parser) {
  // Registering an action again replaces its earlier entry.
  m_Actions[std::move(actionId)] = {parser, std::move(callback)};
}

auto BaseSCPacketHandler::Handle(SCPacket& packet) const -> std::shared_ptr<Message> {
  const auto found = m_Actions.find(packet.ActionId());
  if (found == m_Actions.end()) {
    Log::Error("invalid actionId {} cmd:{}", packet.ActionId(), packet.RouterId());
    return nullptr;
  }
  const auto& [parser, callback] = found->second;
  std::shared_ptr<Message> message(parser ? parser->New() : nullptr);
  if (message && !message->ParseFromString(packet.GetData())) {
    Log::Error("parse pb error: cmd:{} actionId:{} err:The payload is no {}.", packet.RouterId(), packet.ActionId(),
               message->GetTypeName());
    return nullptr;
  }
  // Reached only when the payload parsed or no parser was given; in the latter case both the
  // callback and the caller get null.
  callback(message);
  return message;
}

}  // namespace GamePlay
