/*
 * Takes server packets singly or in batches, closes their metrics record and passes each to the
 * script handlers. Handle and HandleBatch both end in Dispatch, which splits by response code into
 * HandleSuccess and HandleFailure. A success may raise a response event and set the server clock;
 * a failure goes to the scripts' error handler and the log. The Run object carries looked-up
 * components from packet to packet, and the script call is likewise reused until Init runs again.
 */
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
#include "runtime/scene/time.h"

namespace GamePlay {

using namespace Runtime;

// What the packets of one run share: the components are looked up once, and again only once they are gone, and the
// wall clock is read once, as the packets came in together.
struct MessageProcessComponent::Run {
  template <class T>
  static Runtime::Handle<T> Fresh(Runtime::Handle<T>& held, auto find) {
    // A lookup that finds nothing is not remembered, so the next packet tries again.
    if (!held) held = find();
    return held;
  }

  Runtime::Handle<Engine::NetworkMonitorComponent> Monitor() {
    return Fresh(monitor, Engine::NetworkMonitorComponent::GetInstance);
  }
  Runtime::Handle<Framework::EventComponent> Events() {
    return Fresh(events, [] { return GameMain::Event.Get(); });
  }
  Runtime::Handle<TimeComponent> Time() {
    return Fresh(time, [] { return GameMain::Time.Get(); });
  }
  int64_t Wall() {
    if (!wall) wall = Runtime::Time::Wall();
    return *wall;
  }

  Runtime::Handle<Engine::NetworkMonitorComponent> monitor;
  Runtime::Handle<Framework::EventComponent> events;
  Runtime::Handle<TimeComponent> time;
  std::optional<int64_t> wall;
};

namespace {

bool IsSuccess(const PBResponse& response) { return response.code() == 0 || response.code() == 200; }

void CloseMetricsRecord(SCPacket& reply, const Runtime::Handle<Engine::NetworkMonitorComponent>& monitor) {
  if (!monitor) return;
  const PBResponse& response = reply.GetResponse();
  std::string_view error;
  // Stays empty on success. A failure without info is recorded as "Unknown error", so that it
  // still differs from a success.
  if (!IsSuccess(response)) error = response.info().empty() ? "Unknown error" : std::string_view(response.info());
  monitor->EndWsRequest(response.msgid(), response.code(), static_cast<int>(reply.ResponseSize()), error);
}

// Each packet to come is fetched a step at a time, the nearest one its last step.
void FetchAhead(const Framework::PacketBatch& batch) {
  for (int step = 0; step < SCPacket::kFetchSteps; ++step) {
    // With three steps, step 0 goes to Ahead(2), step 1 to Ahead(1) and step 2 to Ahead(0), so a
    // packet goes through its steps in order as the batch moves on. Packets of another type are
    // skipped.
    if (const auto* later = dynamic_cast<const SCPacket*>(batch.Ahead(SCPacket::kFetchSteps - 1 - step))) {
      later->Prefetch(step);
    }
  }
}

void HandleFailure(const PBResponse& response) {
  const auto handler = GameMain::Lua ? GameMain::Lua->GetErrorHandler() : nullptr;
  if (handler) Guarded([&] { handler.Call(response.msgid(), response.info()); });
  Framework::Log::Error("Network Error ... {}", response.info());
}

}  // namespace

void MessageProcessComponent::Init() {
  // Without the script component the former handler is kept, but the count still rises.
  if (GameMain::Lua) m_LuaHandler = GameMain::Lua->GetMessageHandler();
  ++m_Inits;
}

int MessageProcessComponent::PacketId() const { return SCPacket::PackId(); }

void MessageProcessComponent::Handle(const Value&, const std::shared_ptr<Framework::Packet>& packet) {
  if (!packet) throw Error("The packet is not one from the server.");
  std::optional<LuaCall> call;
  // Without a handler the call stays empty: Dispatch still closes the metrics and reports
  // failures, but a success goes no further.
  if (!m_LuaHandler.IsNull()) call.emplace(m_LuaHandler);
  Run run;
  Dispatch(*packet, call ? &*call : nullptr, run);
}

void MessageProcessComponent::HandleBatch(Framework::NetworkChannel&, Framework::PacketBatch& batch) {
  // Tells after each packet whether this component still exists; it has to be asked before any
  // member is read.
  const Runtime::Handle<MessageProcessComponent> self(this);
  std::optional<LuaCall> call;
  Run run;
  // One behind on purpose, so the first packet builds the call. With m_Inits at 3 this starts at
  // 2; if a handler then runs Init, the count becomes 4 and the next packet builds the call anew.
  int inits = m_Inits - 1;
  // A handler may destroy this component, and take it out of service.
  while (Framework::Packet* packet = self ? batch.Next() : nullptr) {
    if (inits != m_Inits) {
      inits = m_Inits;
      call.reset();
      if (!m_LuaHandler.IsNull()) call.emplace(m_LuaHandler);
    }
    FetchAhead(batch);
    // Guarded packet by packet, not around the loop, because Dispatch throws on a packet of
    // another type.
    Guarded([&] { Dispatch(*packet, call ? &*call : nullptr, run); });
  }
}

void MessageProcessComponent::Dispatch(Framework::Packet& packet, LuaCall* call, Run& run) {
  auto* const reply = dynamic_cast<SCPacket*>(&packet);
  if (!reply) throw Error("The packet is not one from the server.");
  // Comes before the handlers, so the record is closed whatever they do, for successes and
  // failures alike.
  CloseMetricsRecord(*reply, run.Monitor());
  IsSuccess(reply->GetResponse()) ? HandleSuccess(*reply, call, run) : HandleFailure(reply->GetResponse());
}

void MessageProcessComponent::HandleSuccess(SCPacket& reply, LuaCall* call, Run& run) {
  // A handler whose scripts have closed answers nothing.
  if (!call || !*call) return;
  const PBResponse& response = reply.GetResponse();
  const auto [routerId, actionId] = SCPacket::ParseAction(response.action());
  // No results means no event and no clock update for this packet.
  if ((*call)(response.msgid(), routerId, actionId, response.data(), response.userdata()) == 0) return;

  // The handler may have taken the components down.
  const auto events = run.Events();
  // The result table and the event are made only when somebody listens.
  if (events && events->Count(ServerResponseEventArgs::EventId()) > 0) {
    events->Fire(this, ServerResponseEventArgs::Create(routerId, actionId, call->Result<Value>(1).AsTable()));
  }
  // The wall clock is read at the first packet of the run that gets here, and later ones are set
  // against that same reading.
  if (const auto time = run.Time()) time->SetServerStampAt(response.servertimestamp(), run.Wall());
}

REFLECT(MessageProcessComponent, type) {
  type.Method("Init", &MessageProcessComponent::Init);
  type.Property("Id", &MessageProcessComponent::PacketId);
  type.Method("Handle", &MessageProcessComponent::Handle);
}

}  // namespace GamePlay
