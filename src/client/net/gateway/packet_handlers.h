#pragma once

#include <map>

#include "client/net/gateway/packets.h"
#include "runtime/core/callback.h"

// Bases for host code that handles packets itself, rather than leaving them to the scripts.
namespace GamePlay {

class PacketHandlerBase {
 public:
  virtual ~PacketHandlerBase() = default;

  virtual int Id() const = 0;
  virtual void Handle(const Runtime::Value& sender, const std::shared_ptr<Framework::Packet>& packet) = 0;
};

// The actions of one router, each with the message that its payload holds.
//
// Nothing of the client derives from it: replies go to the scripts' `NetworkManager.handle`, and host code hears of
// them through the event that MessageProcessComponent fires after that (see there). It is for host code that would
// parse a router's replies itself.
class BaseSCPacketHandler {
 public:
  using Message = google::protobuf::Message;
  using ActionCallback = Runtime::Callback<void(const std::shared_ptr<Message>&)>;

  virtual ~BaseSCPacketHandler() = default;

  // Calls AddHandle for each action.
  virtual void InitActions() = 0;
  // `parser` is the default instance of the payload's message. Without one the callback is given null.
  void AddHandle(std::string actionId, ActionCallback callback, const Message* parser = nullptr);
  // Answers the parsed payload. An unknown action and a malformed payload are logged.
  std::shared_ptr<Message> Handle(SCPacket& packet) const;

 private:
  struct Entry {
    const Message* parser;
    ActionCallback callback;
  };

  std::map<std::string, Entry, std::less<>> m_Actions;
};

}  // namespace GamePlay
