#pragma once

#include <map>
#include <vector>

#include "framework/base/framework_component.h"
#include "framework/network/network_channel.h"

namespace Framework {

// Owns the network channels by name, updates them, and queues the events of network_events.h for them.
class NetworkComponent final : public FrameworkComponent {
 public:
  // Throws when the name is taken.
  std::shared_ptr<NetworkChannel> CreateNetworkChannel(const std::string& name, ServiceType type,
                                                       std::shared_ptr<INetworkChannelHelper> helper);
  // Closes it with code 0. Answers whether there was one.
  bool DestroyNetworkChannel(const std::string& name);
  void DestroyAllNetworkChannels();

  int NetworkChannelCount() const { return static_cast<int>(m_Channels.size()); }
  bool HasNetworkChannel(const std::string& name) const { return m_Channels.contains(name); }
  std::shared_ptr<NetworkChannel> GetNetworkChannel(const std::string& name) const;
  std::vector<std::shared_ptr<NetworkChannel>> GetAllNetworkChannels() const;

 private:
  void OnModuleUpdate(float seconds, float realSeconds) override;
  void OnShutdown() override { DestroyAllNetworkChannels(); }

  void OnConnected(NetworkChannel& channel);
  void OnClosed(NetworkChannel& channel, int code);
  void OnMissHeartBeat(NetworkChannel& channel, int missCount);
  void OnError(NetworkChannel& channel, NetworkErrorCode code, int socketError, const std::string& message);

  std::map<std::string, std::shared_ptr<NetworkChannel>> m_Channels;
};

}  // namespace Framework
