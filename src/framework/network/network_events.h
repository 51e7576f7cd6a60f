#pragma once

#include "framework/events/event_args.h"
#include "framework/network/network_channel.h"
#include "runtime/reflect/value.h"

// What the network component tells of its channels. Each event keeps its channel alive, though by the time it is
// handled that may have been destroyed in the component.
namespace Framework {

template <class Self>
struct ChannelEventArgs : EventArgsOf<Self> {
  std::shared_ptr<NetworkChannel> channel;

  void Clear() override { static_cast<Self&>(*this) = {}; }
};

struct NetworkConnectedEventArgs : ChannelEventArgs<NetworkConnectedEventArgs> {};

struct NetworkClosedEventArgs : ChannelEventArgs<NetworkClosedEventArgs> {
  int code = 0;
};

struct NetworkMissHeartBeatEventArgs : ChannelEventArgs<NetworkMissHeartBeatEventArgs> {
  int missCount = 0;
};

struct NetworkErrorEventArgs : ChannelEventArgs<NetworkErrorEventArgs> {
  NetworkErrorCode errorCode = NetworkErrorCode::Unknown;
  int socketErrorCode = 0;
  std::string errorMessage;
};

// For a game to fire, about a failure that only its protocol knows.
struct NetworkCustomErrorEventArgs : ChannelEventArgs<NetworkCustomErrorEventArgs> {
  Runtime::Value customErrorData;
};

}  // namespace Framework
