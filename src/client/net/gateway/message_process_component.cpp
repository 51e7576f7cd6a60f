#include "client/net/gateway/message_process_component.h"

#include "client/net/gateway/packets.h"
#include "client/scripting/lua_component.h"
#include "client/shell/game_events.h"
#include "client/shell/game_main.h"
#include "client/shell/time_component.h"
#include "client/telemetry/metrics/network_monitor_component.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;

namespace {

bool IsSuccess(const PBResponse& response) { return response.code() == 0 || response.code() == 200; }

void CloseMetricsRecord(SCPacket& reply) {
  const auto monitor = Engine::NetworkMonitorComponent::GetInstance();
  if (!monitor) return;
  const PBResponse& response = reply.GetResponse();
  std::string_view error;
  if (!IsSuccess(response)) error = response.info().empty() ? "Unknown error" : std::string_view(response.info());
  monitor->EndWsRequest(response.msgid(), response.code(), static_cast<int>(reply.ResponseData().size()), error);
}

void HandleFailure(const PBResponse& response) {
  const auto handler = GameMain::Lua ? GameMain::Lua->GetErrorHandler() : nullptr;
  if (handler) Guarded([&] { handler.Call(response.msgid(), response.info()); });
  Framework::Log::Error("Network Error ... {}", response.info());
}

}  // namespace

void MessageProcessComponent::Init() {
  if (GameMain::Lua) m_LuaHandler = GameMain::Lua->GetMessageHandler();
}

int MessageProcessComponent::PacketId() const { return SCPacket::PackId(); }

void MessageProcessComponent::Handle(const Value&, const std::shared_ptr<Framework::Packet>& packet) {
  auto* const reply = dynamic_cast<SCPacket*>(packet.get());
  if (!reply) throw Error("The packet is not one from the server.");
  CloseMetricsRecord(*reply);
  IsSuccess(reply->GetResponse()) ? HandleSuccess(*reply) : HandleFailure(reply->GetResponse());
}

void MessageProcessComponent::HandleSuccess(SCPacket& reply) {
  // A handler whose scripts have closed answers nothing.
  if (m_LuaHandler.IsNull()) return;
  const PBResponse& response = reply.GetResponse();
  const auto [routerId, actionId] = SCPacket::ParseAction(response.action());
  const auto results =
      m_LuaHandler.Call<Values>(response.msgid(), routerId, actionId, response.data(), response.userdata());
  if (results.empty()) return;

  // The handler may have taken the components down.
  if (const auto events = GameMain::Event.Get()) {
    events->Fire(this, ServerResponseEventArgs::Create(routerId, actionId, results.front().AsTable()));
  }
  if (const auto time = GameMain::Time.Get()) time->SetServerStamp(response.servertimestamp());
}

REFLECT(MessageProcessComponent, type) {
  type.Method("Init", &MessageProcessComponent::Init);
  type.Property("Id", &MessageProcessComponent::PacketId);
  type.Method("Handle", &MessageProcessComponent::Handle);
}

}  // namespace GamePlay
