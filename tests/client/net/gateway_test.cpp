/*
 * Drives the gateway client end to end over a loopback server: connecting, framing, dispatch of
 * replies to Lua and host handlers, heartbeats, reconnection, the failure dialog and the waiting
 * overlay. The fixture builds an almost complete client, whose scripts note events and replies in
 * a diary. A test acts through scripts or the server, waits for real network traffic with the game
 * clock standing still, and moves game time separately with Pass. It then compares the diary, the
 * logs and the client's state. Taking the diary empties it, so every comparison covers what
 * happened since the last one.
 */
#include "client/foundation/coroutine_component.h"
#include "client/foundation/utils/paths.h"
#include "client/net/client_context_provider.h"
#include "client/net/gateway/message_process_component.h"
#include "client/net/gateway/packet_handlers.h"
#include "client/net/gateway/tcp_component.h"
#include "client/net/gateway/tcp_connection_manager.h"
#include "client/net/gateway/waiting_component.h"
#include "client/net/http/http_headers.h"
#include "client/platform/platform_component.h"
#include "client/scripting/lua_component.h"
#include "client/services/localisation/loc.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/shell/procedures/procedure_login.h"
#include "client/shell/time_component.h"
#include "client/telemetry/metrics/network_metrics_uploader.h"
#include "client/telemetry/metrics/network_monitor_component.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "framework/base/base_component.h"
#include "framework/base/entry.h"
#include "framework/config/config_component.h"
#include "framework/events/event_component.h"
#include "framework/forms/ui_form.h"
#include "framework/network/network_component.h"
#include "framework/procedures/procedure_component.h"
#include "runtime/scene/time.h"
#include "tests/runtime/net/loopback.h"
#include "tests/support/fixture.h"
#include "tests/support/test_app.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using namespace std::string_literals;
using Backend::Gateway;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// Serves as the prefab of both the message dialog and the waiting overlay, so both run the same
// form script.
constexpr char kForm[] = R"({"rect": {}, "components": [
  {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Form.lua.txt"}, "m_SoundEffectOpen": ""},
  {"type": "UIWidgetBinder"}]})";

// Shows each key in brackets.
struct Keys final : Engine::ILocalizer {
  bool HasValue(const std::string&) const override { return true; }
  std::string GetValue(const std::string& key) const override { return "[" + key + "]"; }
  void Load(const std::string&, Callback<void(bool)> done) override { done(true); }
};

class GatewayRoadTest : public LoopbackTest {
 protected:
  // The application is a member and already runs when this body starts. Components are spawned
  // first, then gathered by InitBuiltinComponents, then the scripts are loaded, and the message
  // processor is initialised once they are ready.
  GatewayRoadTest() {
    // In this notation a positive offset lies west of Greenwich, so local time is three and a half
    // hours behind UTC. The context test expects it as whole hours, -3.
    setenv("TZ", "NST3:30NDT", 1);
    Trust(backend);
    // Each of these components gets an object of its own.
    for (const char* type :
         {"Base", "Event", "Resource", "Config", "Setting", "Network", "GlobalData", "BuiltinData", "Platform",
          "Coroutine", "Lua", "Time", "MessageProcess", "Waiting", "Tcp", "NetworkMonitor", "ObjectPool", "Fsm"}) {
      app.Spawn(fmt::format(R"({{"components": [{{"type": "{}Component"}}]}})", type));
    }
    app.Spawn(R"({"components": [
      {"type": "ProcedureComponent", "m_AvailableProcedureTypeNames": ["GamePlay.ProcedureLogin", "GamePlay.ProcedureMain"],
       "m_EntranceProcedureTypeName": "GamePlay.ProcedureMain"},
      {"type": "UIComponent", "m_UIFormHelperTypeName": "UIFormHelper", "m_UIGroupHelperTypeName": "UIGroupHelper",
       "m_UIGroups": [{"Name": "Error", "Depth": 7}]}]})");
    Engine::Loc::Instance()->SetLocalizer(std::make_shared<Keys>());
    GameMain::InitBuiltinComponents();
    GameMain::Lua->Init({});
    app.StepUntil([] { return GameMain::Lua->IsAllReady(); });
    GameMain::MsgProcessor->Init();
  }

  Values Run(std::string_view chunk) { return GameMain::Lua->GetLuaEnv()->DoString(chunk); }

  // Two frames without game time let queued events reach their listeners first. The chunk then
  // swaps in a new table and returns the old entries as separate values.
  std::vector<std::string> TakeDiary() {
    app.Step(2, 0);
    std::vector<std::string> entries;
    for (const Value& entry : Run("local all = diary diary = {} return table.unpack(all)"))
      entries.push_back(entry.ToString());
    return entries;
  }

  // The game's clock stands still meanwhile.
  void Await(const std::function<bool()>& done) {
    // The condition is tested before a frame is run, so nothing is stepped when it already holds.
    // The comma expression runs the frame and then answers false, to keep pumping.
    PumpUntil([&] { return done() || (app.Step(1, 0), false); });
  }
  void AwaitLog(std::string_view piece) {
    Await([&] { return app.Logged(piece); });
  }
  // Both ends have to agree. Asking for exactly one connection at the gateway also waits for an
  // earlier one to be gone.
  void AwaitConnected() {
    Await([&] { return GameMain::GlobalData->IsTcpConnected && gateway.ConnectionCount() == 1; });
  }
  // Everything that either side has sent so far has arrived, and been answered.
  void Settle() {
    // Replies are handled in the order they arrive, so once this echo is handled, what was sent
    // before it has been too. The handler is removed again, so that a later echo is not swallowed
    // by it.
    Run("settled = false actions.echo = function() settled = true end send('echo')");
    Await([&] { return Run("return settled")[0] == Value(true); });
    Run("actions.echo = nil");
  }
  // Game time moves in steps of a quarter second, so time limits in the tests are met to within
  // 0.25 seconds.
  void Pass(double seconds) { app.StepSeconds(seconds, 0.25); }
  // Without a frame meanwhile, until the client has read all that the gateway sent: it is then handled as one run. The
  // pong leaves after all of it has been read.
  void AwaitReadTogether() {
    const int pongs = gateway.PongCount();
    gateway.Ping();
    PumpUntil([&] { return gateway.PongCount() > pongs; });
  }

  void Open() { Run(fmt::format("Tcp:CreateGatewayConnect('{}')", backend.GatewayUrl())); }
  // Drains the two entries of a successful connection, so that a test begins with an empty diary.
  void Connect() {
    Open();
    AwaitConnected();
    EXPECT_THAT(TakeDiary(), ElementsAre("true", "2000"));
  }
  void LoseConnection() {
    gateway.Close(1000);
    Await([] { return !GameMain::GlobalData->IsTcpConnected; });
    EXPECT_THAT(TakeDiary(), ElementsAre("2001 Connection closed", "2002 Connection closed"));
  }
  // Sends while sending is impossible and returns the reason: the text after the last colon of the
  // first message logged by the attempt. The script must get false back.
  std::string Rejection() {
    const size_t before = app.Messages().size();
    EXPECT_EQ(Run("return send('echo')")[0], Value(false));
    return std::string(Trim(Split(app.Messages().at(before), ':').back()));
  }
  TcpConnectionManager& Connection() { return GameMain::Tcp->Connection(); }
  std::string Waits() { return Run("return waits")[0].ToString(); }
  void EnterLogin() { GameMain::Procedure->Machine()->ChangeState<ProcedureLogin>(); }
  // A restart removes the base component, and its absence is the sign looked for here.
  static bool Restarted() { return !Framework::Entry::GetComponent<Framework::BaseComponent>(); }
  // Null until the overlay has finished opening, so callers wait for it.
  static Handle<Framework::UIForm> Overlay() {
    return GameMain::UI->GetUIForm(Engine::Utils::GetUIAsset(WaitingComponent::WaitingForm));
  }
  // Unreachable, the lost connection goes straight to the reconnect-failed dialog.
  void AwaitDialog() {
    Await([&] { return Run("return dialog ~= nil")[0] == Value(true); });
  }
  void GiveUp() {
    // Without a reachable network no attempts are made. Reachability is put back once the dialog
    // is up, so that a retry or a new connection can succeed.
    AppSettings::Override("reachability", "none");
    gateway.Close(1000);
    AwaitDialog();
    AppSettings::Override("reachability", "local");
  }

  // backend comes from the base class and so exists before this reference and before the
  // application, whose settings ask for its port.
  Gateway& gateway = backend.GetGateway();
  // The scripts note what reaches them in `diary`; the message dialog is answered with press(button), and the waiting
  // overlay notes its types in `waits`.
  Testing::TestApp app{{.files = {{"Assets/Main/Lua/Entry.lua.txt", Testing::Fixture("client/net/fixtures/Entry.lua")},
                                  {"Assets/Main/Lua/UI/Form.lua.txt", Testing::Fixture("client/net/fixtures/Form.lua")},
                                  {"Assets/Main/Prefab/UI/Common/dialog_message.prefab", kForm},
                                  {"Assets/Main/Prefab/UI/Common/ui_netWaiting.prefab", kForm},
                                  {Engine::LuaComponent::ProtoFileForLua, " "},
                                  {Engine::LuaComponent::SpecProtoFileForLua, " "},
                                  {Engine::LuaComponent::ProtoMap, "{}"}},
                        .settings = {{"mode", "editor"},
                                     {"reachability", "local"},
                                     {"hosts.gateway", fmt::format("127.0.0.1:{}", backend.SecurePort())}}}};
};

TEST_F(GatewayRoadTest, RequestsLeaveAsBareEnvelopesOneInEachFrame) {
  GameMain::GlobalData->SessionId = "secret";
  Connect();
  const auto handshake = backend.Received("/ws").at(0).headers;
  EXPECT_EQ(handshake.Find("SESSIONID"), "secret");
  EXPECT_EQ(handshake.Find("PLATFORM").value_or(""), GameMain::Platform->GetPlatformSystem());
  // The session goes out in the handshake header but must not show up in the log.
  EXPECT_FALSE(app.Logged("secret"));

  // Lua turns \0 into a zero byte, so the payload is three bytes long and would be cut short by
  // code that treats it as a C string.
  Run(R"(send("echo", "a\0b") send("echo") send("unknown"))");
  // All three requests are queued at once, yet each frame sends one, so the count follows the
  // number of frames.
  for (const int sent : {1, 2, 3}) {
    app.Step(1, 0);
    EXPECT_EQ(Connection().GameChannel()->SentPacketCount(), sent);
  }
  AwaitLog("Network Error");
  const std::string context = ClientContextProvider::GetValue();
  // In the protobuf wire format 0x22 announces field 4 as a run of bytes. One length byte is
  // enough as long as the context is shorter than 128 bytes.
  const std::string userData = "\x22"s + static_cast<char>(context.size()) + context;
  // 08 01 is field 1 with message id 1, 12 0b is field 2 with the 11 characters of /debug/echo,
  // and 1a 03 is field 3 with the three payload bytes. Nothing stands before the envelope, so no
  // length header is sent in this direction.
  EXPECT_EQ(gateway.Messages().at(0),
            "\x08\x01\x12\x0b/debug/echo\x1a\x03"
            "a\0b"s +
                userData);
  // Without a payload field 3 is left out altogether, not sent with length zero.
  EXPECT_EQ(gateway.Messages().at(1), "\x08\x02\x12\x0b/debug/echo" + userData);
  EXPECT_THAT(app.TakeErrors(), ElementsAre("Network Error ... Unknown action /debug/unknown"));
  EXPECT_THAT(TakeDiary(), ElementsAre("1 debug echo a\0b"s, "2 debug echo ", StartsWith("error 3 Unknown")));
}

TEST_F(GatewayRoadTest, OnlyAReplyThatItsHandlerAnswersFiresTheEventAndSetsTheClock) {
  Time::SetWall(5);
  Connect();
  Run("actions.table = function(data, userData) return { data .. userData } end actions.number = function() return 1 "
      "end");
  // The path splits at its first inner slash: /a/b/c has the router a and the action b/c. That
  // reply has no handler and the last one is an error, so neither raises event 100. The timestamp
  // needs more than 32 bits, so a narrowing on the way would show.
  for (const Backend::GatewayReply& reply :
       std::vector<Backend::GatewayReply>{{.code = 200, .action = "/shop/table", .data = "a", .userData = "b"},
                                          {.action = "/shop/number", .serverTimestamp = int64_t{1} << 40},
                                          {.msgId = 7, .action = "/a/b/c", .data = "ignored"},
                                          {.msgId = 8, .code = 500, .info = "no"}}) {
    gateway.SendRaw(Gateway::Frame(reply));
  }
  Settle();
  // The order is left open here, because events may be delivered later than the notes written
  // while the replies are handled.
  EXPECT_THAT(TakeDiary(),
              testing::UnorderedElementsAre("100 shop table ab", "100 shop number", "7 a b/c ignored", "error 8 no"));
  EXPECT_EQ(GameMain::Time->GetServerStamp(), int64_t{1} << 40);
}

TEST_F(GatewayRoadTest, TheResponseEventIsMadeOnlyForAListenerAndOtherwiseNothingHoldsTheAnswer) {
  Connect();
  // The finaliser records when an answer is collected, which shows whether the host still holds on
  // to it.
  Run(R"(actions.answer = function(data)
           heard = data
           return setmetatable({ data }, { __gc = function() collected = data end })
         end)");
  const auto answer = [&](const std::string& data) {
    gateway.Push("/a/answer", data);
    Await([&] { return Run("return heard")[0] == Value(data); });
    Run("collectgarbage() collectgarbage()");
    return Run("return collected")[0];
  };
  Run("Game.EventExt.Unsubscribe(100, 'test')");
  // With no listener no event is made, so the answer can be collected as soon as its handler is
  // done.
  EXPECT_EQ(answer("unheard"), Value("unheard"));
  EXPECT_EQ(GameMain::Event->EventCount(), 0);

  Run("Game.EventExt.Subscribe(100, 'test', {}, function(_, e) note(100, e.RouterId, e.ActionId, e.Packet[1]) end)");
  // The event now waits in the queue and keeps the answer alive, so the last one collected is
  // still the earlier "unheard". TakeDiary then runs the frames that deliver it.
  EXPECT_EQ(answer("heard"), Value("unheard"));
  EXPECT_THAT(TakeDiary(), ElementsAre("100 a answer heard"));
}

TEST_F(GatewayRoadTest, RepliesThatArriveTogetherAreHandledInOrderPastAFailingOne) {
  Time::SetWall(5);
  Connect();
  // Without the listener the diary holds just what the handlers note themselves, which makes the
  // order readable.
  Run("Game.EventExt.Unsubscribe(100, 'test')");
  Run("actions.raise = function() error('broken') end actions.answer = function(data) note(data) return {} end");
  for (const Backend::GatewayReply& reply :
       std::vector<Backend::GatewayReply>{{.action = "/a/answer", .data = "first"},
                                          {.action = "/a/raise"},
                                          {.msgId = 8, .code = 500, .info = "refused"},
                                          {.action = "/a/answer", .data = "last", .serverTimestamp = 7}}) {
    gateway.SendRaw(Gateway::Frame(reply));
  }
  AwaitReadTogether();
  Settle();
  EXPECT_THAT(TakeDiary(), ElementsAre("first", "error 8 refused", "last"));
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("broken"), "Network Error ... refused"));
  // The clock follows the last reply although an earlier one in the same run failed.
  EXPECT_EQ(GameMain::Time->GetServerStamp(), 7);
}

// Whether anyone listens is asked after each reply, not once for a run of them.
TEST_F(GatewayRoadTest, AListenerThatAHandlerSubscribesHearsTheRepliesAfterItsOwn) {
  Connect();
  Run("Game.EventExt.Unsubscribe(100, 'test')");
  // The handler subscribes before it returns its answer, so its own reply is already announced.
  Run(R"(actions.answer = function(data) return { data } end
         actions.listen = function()
           Game.EventExt.Subscribe(100, 'test', {}, function(_, e) note(e.ActionId, e.Packet[1]) end)
           return { "on" }
         end)");
  for (const auto& [action, data] : {std::pair{"/a/answer", "unheard"}, {"/a/listen", ""}, {"/a/answer", "heard"}}) {
    gateway.SendRaw(Gateway::Frame({.action = action, .data = data}));
  }
  AwaitReadTogether();
  Settle();
  // The first answer came before the subscription and leaves no entry, although all three replies
  // were read together.
  EXPECT_THAT(TakeDiary(), ElementsAre("listen on", "answer heard"));
}

TEST_F(GatewayRoadTest, BadFramesAndFailingHandlersCostOnlyThemselves) {
  Connect();
  Run("actions.raise = function() error('broken') end");
  const Bytes good = Gateway::Frame({.action = "x"});
  // A frame is a four-byte big-endian length and a body. In turn: too short for a header, one byte
  // missing, two frames in one message, a body that does not parse, a handler that raises, an
  // empty envelope, and a good one. The last two are the ones noted, which shows that the
  // connection outlives the rest.
  for (const Bytes& frame : {"\0\0"s, good.substr(0, good.size() - 1), good + good, "\0\0\0\1\xff"s,
                             Gateway::Frame({.action = "/a/raise"}), "\0\0\0\0"s, good}) {
    gateway.SendRaw(frame);
  }
  Settle();
  EXPECT_THAT(TakeDiary(), ElementsAre("0   ", "0 x  "));
  EXPECT_EQ(std::ranges::count(app.Messages(), "Packet is invalid"), 2);
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("malformed"), HasSubstr("broken")));

  // The header announces 0x00100000 = 1048576 bytes, the very number named as the limit. That is
  // already refused, and unlike the frames above it costs the connection.
  gateway.SendRaw("\0\x10\0\0"s);
  AwaitLog("Network: Connection lost - Packet header is invalid.");
  EXPECT_TRUE(app.Logged("Packet length is greater than max packet size 1048576"));
}

TEST_F(GatewayRoadTest, AHandlerMayDisconnectOrShutEverythingDown) {
  Connect();
  Run("actions.leave = function() Tcp:DisconnectChannel() return {} end");
  // Both replies are sent, but the first handler leaves the channel, so the second must not be
  // handled any more.
  gateway.Push("/a/leave", "");
  gateway.Push("/a/dropped", "");
  AwaitLog("DisconnectChannel : Gamews://");
  Await([&] { return gateway.ConnectionCount() == 0; });
  EXPECT_THAT(TakeDiary(), ElementsAre("100 a leave"));

  Connect();
  // Tears down the framework and the components from inside a handler, while the code that called
  // it is still on the stack.
  GameMain::Lua->GetLuaEnv()->Globals().Set("shutDown", Action([] {
                                              Framework::Entry::Shutdown(Framework::ShutdownType::None);
                                              DestroyTogether({{GameMain::Event.Get(), GameMain::Network.Get(),
                                                                GameMain::GlobalData.Get(), GameMain::Time.Get()}});
                                              DestroyImmediate(GameMain::Tcp.Get());
                                            }));
  Run("actions.leave = function() shutDown() return {} end");
  gateway.Push("/a/leave", "");
  Await([] { return !GameMain::Tcp; });
  // Runs past the heartbeat interval of six seconds, so a timer left over from the destroyed
  // client would have its chance to fail.
  Pass(7);
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

TEST_F(GatewayRoadTest, ThreeUnansweredHeartbeatsLoseTheConnection) {
  Connect();
  // Heartbeats go out every six seconds, so the count is still the old one after 5.75. The echoes
  // in Settle are answered and yet the count keeps growing: other traffic does not make up for a
  // missed heartbeat.
  for (const int missed : {1, 2, 3}) {
    Pass(5.75);
    EXPECT_EQ(GameMain::GlobalData->GetHeartBeatState()->MissCount, missed - 1);
    Pass(0.25);
    Settle();
  }
  EXPECT_TRUE(app.Logged("Network:Channel miss heart beat 2 times."));
  // The fourth interval ends with three misses on record, and that is when the connection is given
  // up.
  Pass(6);
  EXPECT_THAT(TakeDiary(), ElementsAre("2001 Heartbeat timeout", "2002 Heartbeat timeout"));
}

TEST_F(GatewayRoadTest, TheHeartbeatOutlivesAFailingBuilderAndIsNotMeasured) {
  // Counts uploaded measurements, one for each call.
  struct Counter : Engine::INetworkMetricsUploader {
    void Upload(const std::string&) override { ++lines; }
    int lines = 0;
  };
  const auto counter = std::make_shared<Counter>();
  Engine::NetworkMonitorComponent::GetInstance()->SetUploader(counter);
  Connect();
  // Lua evaluates the whole right side before it assigns, so builder keeps the original function
  // while an empty one, which returns no packet, takes its place.
  Run("healthy, builder, GameRequest.RequestHeartBeat = true, GameRequest.RequestHeartBeat, function() end");
  Pass(6);
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("answered no packet")));

  Run("GameRequest.RequestHeartBeat = builder");
  // Five beats are more than the three misses that would lose the connection, so these must be
  // answered. Each round also sends one echo.
  for (int beat = 0; beat < 5; ++beat) {
    Pass(6);
    Settle();
  }
  EXPECT_EQ(std::ranges::count(gateway.Requests(), "/user/HeartBeat", &Backend::GatewayRequest::action), 5);
  // Ten requests were answered, but the five measured are the echoes; the heartbeats are left out.
  EXPECT_EQ(counter->lines, 5);
  EXPECT_THAT(TakeDiary(), IsEmpty());
}

TEST_F(GatewayRoadTest, ComingBackToTheForegroundProbesTheConnection) {
  // With a single miss allowed, the first return to the foreground sends a heartbeat that stays
  // unanswered, and the second finds it missing and drops the connection without waiting for the
  // interval.
  GameMain::Config->AddConfig("Network.HeartMiss", "1");
  GameMain::Tcp->ApplyNetworkConfig();
  Connect();
  Application::On().pause.Raise(false);
  EXPECT_THAT(TakeDiary(), IsEmpty());
  Application::On().pause.Raise(false);
  AwaitLog("Network: Connection lost - Heartbeat timeout");
}

TEST_F(GatewayRoadTest, ALostConnectionIsRestoredAtTheBuiltInAddress) {
  Connect();
  LoseConnection();
  EXPECT_EQ(Rejection(), "Reconnecting");
  EXPECT_TRUE(GameMain::Waiting->IsShowing() && GameMain::Waiting->IsReconnecting());
  // Half a second of game time passes before the first attempt; until then sending is refused with
  // "Reconnecting".
  Pass(0.5);
  AwaitConnected();
  EXPECT_THAT(TakeDiary(), ElementsAre("true", "2000"));
  // The test opened the first connection at another address. A secure one shows that the host from
  // the settings was used, which points to the secure port.
  EXPECT_TRUE(backend.Received("/ws").back().secure);
  EXPECT_FALSE(GameMain::Waiting->IsShowing() || GameMain::Waiting->IsReconnecting());
  EXPECT_EQ(GameMain::GlobalData->TcpReconnectCount, 0);
  Settle();
}

TEST_F(GatewayRoadTest, ThreeFailedAttemptsGiveUpAndARetryIsMorePatient) {
  Connect();
  AppSettings::Override("trustedCertificate", "");
  LoseConnection();
  Pass(0.5);
  // A count of 2 means that the first attempt has failed and the second is under way.
  Await([] { return GameMain::GlobalData->TcpReconnectCount == 2; });
  EXPECT_THAT(TakeDiary(), ElementsAre(StartsWith("2001"), StartsWith("2002"), "false"));

  Trust(backend);
  // The server now accepts but never answers while this object lives, so the remaining attempts
  // have to end by timeout. Each takes up to four seconds, and half a second lies between two
  // attempts.
  const auto silence = backend.Hold("/ws");
  Pass(4.5);
  EXPECT_THAT(TakeDiary(), ElementsAre("2001 Connect timeout", "2002 Connect timeout", "false"));
  Pass(4.5);
  EXPECT_TRUE(app.Logged("Network: Max reconnect attempts (3) reached, showing dialog"));
  EXPECT_EQ(Rejection(), "Reconnect failed");
  EXPECT_FALSE(GameMain::Waiting->IsShowing());
  AwaitDialog();
  EXPECT_THAT(TakeDiary(),
              ElementsAre(StartsWith("2001"), StartsWith("2002"), "false",
                          "dialog [connectionerror4] [connectionerror1] [connectionerror2]|[connectionerror3] "
                          "false"));

  // The third button tries again. This attempt starts the count over and is given 15 seconds
  // instead of four: at 15.25 it is still the first, and a moment later its timeout is in the log.
  Run("press(3)");
  EXPECT_FALSE(Connection().IsShowingReconnectFailedDialog());
  Pass(15.25);
  EXPECT_EQ(GameMain::GlobalData->TcpReconnectCount, 1);
  Pass(0.25);
  EXPECT_TRUE(app.Logged("Network: Connect watchdog timeout after 15s"));
}

TEST_F(GatewayRoadTest, AReconnectionOverALiveChannelIsWatchedToo) {
  Connect();
  // The live channel must not count as success: the new attempt gets no answer and has to run into
  // its own time limit of four seconds.
  const auto silence = backend.Hold("/ws");
  Run("Tcp:ReconnectServer()");
  Pass(4.5);
  EXPECT_TRUE(app.Logged("Network: Connect watchdog timeout after 4s"));
}

TEST_F(GatewayRoadTest, ReachabilitySteersTheAttempts) {
  Connect();
  const auto silence = backend.Hold("/ws");
  LoseConnection();
  Pass(0.5);
  // Losing the network and finding another one ends the silent attempt with "Network restored" and
  // begins afresh, long before the time limit.
  for (const char* reachability : {"none", "carrier"}) {
    AppSettings::Override("reachability", reachability);
    Pass(0.5);
  }
  EXPECT_THAT(TakeDiary(), ElementsAre("2001 Network restored", "2002 Network restored", "false"));
  // With no network during an attempt the dialog appears at once, and the channel is removed and
  // not left half open.
  AppSettings::Override("reachability", "none");
  Pass(0.5);
  EXPECT_TRUE(Connection().IsShowingReconnectFailedDialog());
  EXPECT_EQ(GameMain::Network->NetworkChannelCount(), 0);
}

TEST_F(GatewayRoadTest, SigningInElsewhereEndsTheSessionForGood) {
  Connect();
  // The script asks the gateway to close the connection with this code, which the client takes as
  // the account being used elsewhere.
  Run("send('close', '1011')");
  AwaitLog("Network:Channel closed with code 1011.");
  // Long enough for several attempts; the single request to /ws counted below proves that none was
  // made.
  Pass(30);
  AwaitDialog();
  EXPECT_THAT(TakeDiary(), ElementsAre("2001 Server kicked",
                                       "dialog [connectionerror4] [tip_id_other_place] [connectionerror2] false"));
  EXPECT_EQ(Rejection(), "Shutdown");
  EXPECT_EQ(backend.Received("/ws").size(), 1);
  // This dialog has one button, and it restarts.
  Run("press(1)");
  EXPECT_TRUE(Restarted());
}

TEST_F(GatewayRoadTest, TheReconnectFailedDialogOffersARestartOrAnotherTry) {
  Connect();
  GiveUp();
  EXPECT_THAT(TakeDiary(), ElementsAre(StartsWith("2001"), StartsWith("2002"), HasSubstr("|")));
  // The bar in the entry separates two buttons, of which this one restarts; the patience test
  // above uses the third for another try.
  Run("press(2)");
  EXPECT_TRUE(Restarted());
}

TEST_F(GatewayRoadTest, WhileLoggingInTheReconnectFailedDialogOnlyRestarts) {
  Connect();
  // The procedure has to change before the connection is lost. The dialog then lacks the second
  // choice, and its only button has number 1 instead of 2.
  EnterLogin();
  GiveUp();
  EXPECT_THAT(TakeDiary(), ElementsAre(StartsWith("2001"), StartsWith("2002"),
                                       "dialog [connectionerror4] [connectionerror1] [connectionerror2] false"));
  Run("press(1)");
  EXPECT_TRUE(Restarted());
}

TEST_F(GatewayRoadTest, AConnectionThatOpensUnderTheReconnectFailedDialogClosesIt) {
  Connect();
  GiveUp();
  // Drops the entries about the loss and the dialog, so that the next comparison starts with the
  // dialog closing.
  TakeDiary();
  Open();
  AwaitConnected();
  EXPECT_THAT(TakeDiary(), ElementsAre("dialog closed", "true", "2000"));
  EXPECT_FALSE(Connection().IsShowingReconnectFailedDialog());
  Settle();
}

TEST_F(GatewayRoadTest, TheWaitingOverlayIsOpenedOnceAndThenOnlyShownAndHidden) {
  // All four calls come before the overlay has loaded, the first without anything to hide. It must
  // still be opened once and end up hidden.
  GameMain::Waiting->HideWaiting();
  GameMain::Waiting->ShowReconnecting();
  GameMain::Waiting->ShowConnecting();
  GameMain::Waiting->HideWaiting();
  Await([] { return bool(Overlay()); });
  app.Step(2, 0);
  // The overlay notes 1 for reconnecting and 0 for connecting. It was opened with the first
  // request, so the later ShowConnecting leaves no entry, though it does end the reconnecting
  // state.
  EXPECT_EQ(Waits(), "1");
  EXPECT_FALSE(Overlay()->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(GameMain::Waiting->IsShowing() || GameMain::Waiting->IsReconnecting());

  GameMain::Waiting->ShowReconnecting();
  EXPECT_TRUE(Overlay()->GetGameObject()->IsActiveSelf());
  // HideWaiting takes the overlay away but leaves the reconnecting state standing; Hide clears
  // both.
  GameMain::Waiting->HideWaiting();
  EXPECT_FALSE(Overlay()->GetGameObject()->IsActiveSelf());
  EXPECT_TRUE(GameMain::Waiting->IsReconnecting());
  GameMain::Waiting->Hide();
  EXPECT_FALSE(GameMain::Waiting->IsReconnecting());
  EXPECT_EQ(Waits(), "1 again 1");

  // After the form has been closed, the next request has to open a new one, which notes its own
  // type: "1 again 1" becomes "1 again 10".
  GameMain::UI->CloseUIForm(Overlay());
  GameMain::Waiting->ShowConnecting();
  Await([] { return bool(Overlay()); });
  app.Step(2, 0);
  EXPECT_EQ(Waits(), "1 again 10");
  EXPECT_TRUE(Overlay()->GetGameObject()->IsActiveSelf());
}

TEST_F(GatewayRoadTest, ARejectedSendStartsAReconnectionUnlessTheNetworkIsDisabled) {
  Connect();
  // Disabling the network drops the connection. A refused send must then neither start an attempt
  // nor leave the overlay up, which is shown here on purpose.
  Run("Tcp:DisableNetwork() Game.GameMain.Waiting:ShowConnecting()");
  EXPECT_EQ(Rejection(), "Network disabled");
  EXPECT_FALSE(GameMain::Waiting->IsShowing() || Connection().IsReconnecting());
  Run("Tcp:EnableNetwork()");
  // The same refusal with the network enabled sets off the reconnection by itself.
  EXPECT_EQ(Rejection(), "Not connected");
  EXPECT_TRUE(Connection().IsReconnecting());
}

TEST_F(GatewayRoadTest, SendingNothingIsTheScriptsErrorAndKeepsTheConnection) {
  Connect();
  // The mistake is raised back into the calling script. The echo afterwards proves that the
  // connection still works, and the empty diary that nobody was told of a loss.
  EXPECT_THROW(Run("Tcp:SendGameRequest(nil, true)"), Error);
  Settle();
  EXPECT_THAT(TakeDiary(), IsEmpty());
  EXPECT_TRUE(GameMain::Tcp->IsReadyToSend());
}

TEST_F(GatewayRoadTest, AFailedFirstConnectionIsSilentAndMayBeTriedAgain) {
  backend.Refuse("/ws");
  Open();
  // A second connect while the first is still pending is an error, not a silent replacement.
  EXPECT_THROW(Open(), Error);
  Await([] { return GameMain::Network->GetAllNetworkChannels().at(0)->HasEnded(); });
  // No attempt may start by itself and no event may fire, since there was never a connection to
  // restore. The refusal covered one request, so Connect then succeeds.
  Pass(5);
  EXPECT_THAT(TakeDiary(), IsEmpty());
  Connect();
}

TEST_F(GatewayRoadTest, TheClientContextChangesOnlyWithTheLanguage) {
  const auto context = [](std::string_view language, int code) {
    return fmt::format("Language: {}, TimeZone: -3, Version: {}.{}, Platform: {}", language, GameMain::AppFullVersion(),
                       code, GameMain::Platform->GetName());
  };
  EXPECT_EQ(HttpHeaders::Get("X-Client-Context"), context("Japanese", 0));
  // The new version code alone changes nothing, as the context is kept until the language event is
  // raised; then language and version are read afresh.
  GameMain::GlobalData->ServerVersionInfo->VersionCode = 12;
  EXPECT_EQ(HttpHeaders::Get("X-Client-Context"), context("Japanese", 0));
  Engine::Loc::Instance()->SetDefaultLanguage(Framework::Language::English);
  Engine::Loc::OnLanguageChanged().Raise();
  EXPECT_EQ(HttpHeaders::Get("X-Client-Context"), context("English", 12));
}

TEST_F(GatewayRoadTest, ScriptsSeeTheEnvelope) {
  // Request is the packet's own message, so the id set on it shows as MessageId. The copy is built
  // from bytes and has to be equal and hash alike. Id tells the kind of packet and is the same for
  // different requests. Assigning nil to a text field raises an error and keeps the old value.
  EXPECT_NO_THROW(Run(R"(
    local packet, copy = Tcp:GeneratePacket("shop", "buy", "x"), Host.Com.Pb.Gen.Common.PBRequest()
    packet.Request.MsgId = 9
    copy:MergeFrom(packet.Request:ToByteArray())
    assert(packet.MessageId == 9 and packet.RouterId == "shop" and copy.Action == "/shop/buy" and copy:Equals(packet.Request))
    assert(not pcall(copy.MergeFrom, copy, "\xff"))
    assert(type(packet.Id) == "number" and packet.Id == Tcp:GeneratePacket("a", "b", nil).Id)
    assert(copy:GetHashCode() == packet.Request:GetHashCode())
    local cleared, why = pcall(function() copy.Action = nil end)
    assert(not cleared and tostring(why):find("'value'") and copy.Action == "/shop/buy"))"));
}

TEST_F(GatewayRoadTest, AHostHandlerParsesThePayloadsOfItsActions) {
  // A handler written in C++, which collects what its registered action receives. The default
  // instance tells AddHandle which message type to parse.
  struct Shop : BaseSCPacketHandler {
    void InitActions() override {
      AddHandle(
          "buy", [this](const std::shared_ptr<Message>& message) { heard += message->ShortDebugString(); },
          &PBRequest::default_instance());
    }
    std::string heard;
  } shop;
  shop.InitActions();
  // 08 05 is field 1 with the value 5. A lone ff is an unfinished number and fails to parse, so
  // the action is not called. "//sell" has an empty router and an action that was never
  // registered.
  for (const auto& [action, data] : {std::pair("/shop/buy", "\x08\x05"), {"/shop/buy", "\xff"}, {"//sell", ""}}) {
    // Frame puts four length bytes in front, which are cut off here because a packet is created
    // from the body alone.
    shop.Handle(*SCPacket::Create(Gateway::Frame({.action = action, .data = data}).substr(4)));
  }
  EXPECT_EQ(shop.heard, "msgId: 5");
  EXPECT_THAT(app.TakeErrors(),
              ElementsAre(StartsWith("parse pb error: cmd:shop actionId:buy err:"), "invalid actionId sell cmd:"));
}

}  // namespace
}  // namespace GamePlay
