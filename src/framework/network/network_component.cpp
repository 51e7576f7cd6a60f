/*
 * Keeps channels in a map by unique name and turns what they report into events.
 * CreateNetworkChannel gives each channel callbacks into the component, which fill pooled
 * arguments through About and pass them to FireEvent. OnModuleUpdate drives the channels, and the
 * destroy methods take them out of the map before shutting them down. The blocks at the end
 * register the channel, the events and the component for reflection.
 */
#include "framework/network/network_component.h"

#include "framework/events/event_component.h"
#include "framework/network/network_events.h"
#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

namespace {

// Turns the channel reference into an owning pointer inside the pooled arguments. shared_from_this
// throws unless a shared_ptr already owns the channel, so a channel must not report from its
// constructor.
template <class Arguments>
std::shared_ptr<Arguments> About(NetworkChannel& channel) {
  auto arguments = ReferencePool::Acquire<Arguments>();
  arguments->channel = channel.shared_from_this();
  return arguments;
}

template <class Arguments>
void DescribeChannelEvent(Descriptor<Arguments>& type) {
  type.StaticProperty("EventId", &Arguments::EventId);
  type.ReadOnly("NetworkChannel", &Arguments::channel);
}

}  // namespace

std::shared_ptr<NetworkChannel> NetworkComponent::CreateNetworkChannel(const std::string& name, ServiceType type,
                                                                       std::shared_ptr<INetworkChannelHelper> helper) {
  if (IsShutDown()) throw Error("The network has been shut down.");
  // With a taken name, emplace below would keep the older channel, and the caller would get one
  // that is never updated.
  if (HasNetworkChannel(name)) throw Error("There already is a network channel '{}'.", name);
  auto channel = NetworkChannel::Create(name, type, std::move(helper),
                                        {.onConnected = {this, &NetworkComponent::OnConnected},
                                         .onClosed = {this, &NetworkComponent::OnClosed},
                                         .onMissHeartBeat = {this, &NetworkComponent::OnMissHeartBeat},
                                         .onError = {this, &NetworkComponent::OnError}});
  m_Channels.emplace(name, channel);
  return channel;
}

bool NetworkComponent::DestroyNetworkChannel(const std::string& name) {
  // Extracting first frees the name before Shutdown runs callbacks, which may look up or create
  // channels, while the node keeps this one alive until the return. An unknown name gives an empty
  // node, hence false.
  const auto entry = m_Channels.extract(name);
  if (entry) entry.mapped()->Shutdown();
  return !entry.empty();
}

void NetworkComponent::DestroyAllNetworkChannels() {
  // The map is already empty when the first channel shuts down, so a callback that changes it
  // cannot disturb this loop.
  for (const auto& [name, channel] : std::exchange(m_Channels, {})) channel->Shutdown();
}

std::shared_ptr<NetworkChannel> NetworkComponent::GetNetworkChannel(const std::string& name) const {
  const auto found = m_Channels.find(name);
  return found == m_Channels.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<NetworkChannel>> NetworkComponent::GetAllNetworkChannels() const {
  std::vector<std::shared_ptr<NetworkChannel>> channels;
  for (const auto& [name, channel] : m_Channels) channels.push_back(channel);
  return channels;
}

void NetworkComponent::OnModuleUpdate(float, float realSeconds) {
  // Walks a snapshot, since a handler may create or destroy channels during Update. One destroyed
  // by an earlier channel's handler is still updated in this pass; a new one waits for the next.
  // Only real seconds are passed on, the unit of the heartbeat interval.
  for (const auto& channel : GetAllNetworkChannels()) Guarded([&] { channel->Update(realSeconds); });
}

void NetworkComponent::OnConnected(NetworkChannel& channel) {
  FireEvent(this, About<NetworkConnectedEventArgs>(channel));
}

void NetworkComponent::OnClosed(NetworkChannel& channel, int code) {
  const auto arguments = About<NetworkClosedEventArgs>(channel);
  arguments->code = code;
  FireEvent(this, arguments);
}

void NetworkComponent::OnMissHeartBeat(NetworkChannel& channel, int missCount) {
  const auto arguments = About<NetworkMissHeartBeatEventArgs>(channel);
  arguments->missCount = missCount;
  FireEvent(this, arguments);
}

// Because this listener is set, a failure of a channel made here becomes an event instead of an
// exception.
void NetworkComponent::OnError(NetworkChannel& channel, NetworkErrorCode code, int socketError,
                               const std::string& message) {
  const auto arguments = About<NetworkErrorEventArgs>(channel);
  arguments->errorCode = code;
  arguments->socketErrorCode = socketError;
  arguments->errorMessage = message;
  FireEvent(this, arguments);
}

REFLECT_ENUM(ServiceType, Tcp, TcpWithSyncReceive, WebSocket)
REFLECT_ENUM(NetworkErrorCode, Unknown, AddressFamilyError, SocketError, ConnectError, SendError, ReceiveError,
             SerializeError, DeserializePacketHeaderError, DeserializePacketError)

REFLECT(NetworkChannel, type) {
  type.Property("Name", &NetworkChannel::Name);
  type.Property("ServiceType", &NetworkChannel::GetServiceType);
  // Pure virtual in the base; a call through this pointer still reaches the transport's override.
  type.Property("Connected", &NetworkChannel::Connected);
  type.Property("SentPacketCount", &NetworkChannel::SentPacketCount);
  type.Property("ReceivedPacketCount", &NetworkChannel::ReceivedPacketCount);
  // Called without an argument it closes with 0, the same code as destroying the channel through
  // the component.
  type.Method("Close", &NetworkChannel::Close, Defaults(0));
}

REFLECT(NetworkConnectedEventArgs, type) { DescribeChannelEvent(type); }

REFLECT(NetworkClosedEventArgs, type) {
  DescribeChannelEvent(type);
  type.ReadOnly("Code", &NetworkClosedEventArgs::code);
}

REFLECT(NetworkMissHeartBeatEventArgs, type) {
  DescribeChannelEvent(type);
  type.ReadOnly("MissCount", &NetworkMissHeartBeatEventArgs::missCount);
}

REFLECT(NetworkErrorEventArgs, type) {
  DescribeChannelEvent(type);
  type.ReadOnly("ErrorCode", &NetworkErrorEventArgs::errorCode);
  type.ReadOnly("SocketErrorCode", &NetworkErrorEventArgs::socketErrorCode);
  type.ReadOnly("ErrorMessage", &NetworkErrorEventArgs::errorMessage);
}

REFLECT(NetworkCustomErrorEventArgs, type) {
  DescribeChannelEvent(type);
  type.ReadOnly("CustomErrorData", &NetworkCustomErrorEventArgs::customErrorData);
}

REFLECT(NetworkComponent, type) {
  type.Property("NetworkChannelCount", &NetworkComponent::NetworkChannelCount);
  type.Method("HasNetworkChannel", &NetworkComponent::HasNetworkChannel);
  type.Method("GetNetworkChannel", &NetworkComponent::GetNetworkChannel);
  type.Method("GetAllNetworkChannels", &NetworkComponent::GetAllNetworkChannels);
  type.Method("DestroyNetworkChannel", &NetworkComponent::DestroyNetworkChannel);
}

}  // namespace Framework
