/*
 * Three benchmarks follow messages from a gateway connection to the Lua handler: the cost of many
 * small pushes against a hand-written loop, the frames a request waits for its reply, and the
 * memory used while large pushes flood in. ConnectedClient runs a headless application whose
 * script counts payloads arriving in order, and that count tells each benchmark when it is done.
 * Its Step adds up time, allocations and frames, which GatewayPushes sets back before each round.
 * The gateway is the back-end in the same process, or a FloodingGateway in a forked one.
 */
#include <lua.hpp>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "bench/bench.h"
#include "client/net/gateway/envelope.h"
#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "runtime/core/error.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/value.h"
#include "runtime/scene/application.h"
#include "runtime/scene/game_object.h"
#include "tests/support/temp_folder.h"
#include "tools/backend/server.h"

using namespace Runtime;
using GamePlay::GameMain;

namespace {

constexpr int kPushCount = 100'000;
// Divides kPushCount evenly, so the last batch gets its Step too: 100,000 pushes make 100 frames a
// round before the final wait.
constexpr int kPushesInAFrame = 1000;
constexpr int kRequestCount = 100;
constexpr std::chrono::duration<double> kFrame(1.0 / 60);

// The handler counts only what comes in order.
constexpr char kEntry[] = R"(
  ProtoManager = { loadProto = type, loadMap = type }
  Hotfix, LuaManager = { Inject = type, Dispose = type }, { OnInit = type, Update = type }
  GameMain, count = Host.GamePlay.GameMain, 0
  GameRequest = { RequestHeartBeat = function() return GameMain.Tcp:GeneratePacket("user", "heartBeat") end }
  NetworkManager = { handle = function(msgId, routerId, actionId, data)
    if actionId == "heartBeat" then GameMain.GlobalData.HeartBeatState:Reset(false) end
    if tonumber(data) == count then count = count + 1 end
    return {}
  end })";

// The client, connected to the back-end or to another gateway, at sixty frames a second.
class ConnectedClient {
 public:
  // The order matters: the files are written before the application opens the folder, the
  // components exist before GameMain looks for them, and Lua is ready before a chunk runs in it.
  // An empty address means the client's own back-end.
  explicit ConnectedClient(std::string gateway = {}) {
    m_Folder.Write("app.json", R"({"mode": "editor", "reachability": "local"})");
    m_Folder.Write("Assets/Main/Lua/Entry.lua.txt", kEntry);
    using Engine::LuaComponent;
    for (const char* file :
         {LuaComponent::ProtoFileForLua, LuaComponent::SpecProtoFileForLua, LuaComponent::ProtoMap}) {
      m_Folder.Write(file, " ");
    }
    m_Application.emplace(Application::Options{.app = m_Folder.Path(), .data = m_Folder / "data", .headless = true});
    for (const std::string name : {"Base", "Event", "Resource", "Network", "GlobalData", "Platform", "Coroutine", "Lua",
                                   "Time", "MessageProcess", "Tcp", "NetworkMonitor"}) {
      // The name serves twice, for the object and for finding the type: "Tcp" becomes
      // TcpComponent.
      GameObject::Make(name)->AddComponent(*Type::Find(name + "Component"));
    }
    GameMain::InitBuiltinComponents();
    GameMain::Lua->Init({});
    StepUntil([] { return GameMain::Lua->IsAllReady(); });
    if (gateway.empty()) gateway = backend.GatewayUrl();
    Run(fmt::format("GameMain.MsgProcessor:Init() GameMain.Tcp:CreateGatewayConnect('{}')", gateway));
    StepUntil([] { return Run("return GameMain.Tcp:IsReadyToSend()")[0] == Value(true); });
  }

  static Values Run(std::string_view chunk) { return GameMain::Lua->GetLuaEnv()->DoString(chunk); }
  static bool HasCounted(int count) { return Run("return count")[0] == Value(count); }

  void Step() {
    // Lets real time pass for the network; it lies outside the measured part, which is RunFrame
    // alone.
    std::this_thread::sleep_for(kFrame);
    frameSeconds += Bench::ThreadSeconds(
        [&] { frameAllocations += Bench::CountAllocations([&] { m_Application->RunFrame(kFrame.count(), false); }); });
    ++frames;
  }
  // Answers how many frames it took.
  int StepUntil(const std::function<bool()>& done) {
    // Hides the member of the same name, which Step raises as well; this one counts only the
    // current wait.
    int frames = 0;
    for (; !done(); ++frames) {
      // At sixty frames a second this gives up after about 100 seconds.
      if (frames > 6000) throw Error("Something was lost, or came out of order.");
      Step();
    }
    return frames;
  }

  // Declared before the application, so it is built first and destroyed after the application that
  // connects to it.
  Backend::Server backend{{.record = false}};
  double frameSeconds = 0;
  size_t frameAllocations = 0;
  int frames = 0;

 private:
  // Has to precede m_Application, which works in this folder until it is destroyed.
  Testing::TempFolder m_Folder;
  std::optional<Application> m_Application;
};

// The same work written by hand on the Lua C API: each envelope is parsed, its action split, and the handler called
// with its five arguments; when it answers, the server's time is taken.
class BareLoop {
 public:
  explicit BareLoop(const Lua::Function& handler) : m_Lua(handler.GetEnvironment()->State()) {
    handler.Push(m_Lua);
    // luaL_ref pops the function and keeps it in the registry, where the garbage collector cannot
    // take it; the number fetches it again for each call.
    m_Handler = luaL_ref(m_Lua, LUA_REGISTRYINDEX);
  }

  void Deliver(const std::vector<Bytes>& frames) {
    const int top = lua_gettop(m_Lua);
    for (const Bytes& frame : frames) {
      // The first four bytes of a frame are not part of the protobuf message.
      if (!m_Reply.ParseFromArray(frame.data() + 4, static_cast<int>(frame.size()) - 4)) throw Error("Malformed.");
      if (m_Reply.code() != 0 && m_Reply.code() != 200) continue;
      std::string_view action = m_Reply.action();
      if (action.starts_with('/')) action.remove_prefix(1);
      // "/debug/pushed" has lost its first slash by now, so this is 5 and the parts are "debug"
      // and "pushed". Without a slash, as in "ping", the minimum turns npos into 4: the first part
      // is the whole text and the second is empty.
      const size_t slash = std::min(action.find('/'), action.size());
      const std::string_view actionId = action.substr(std::min(slash + 1, action.size()));
      lua_rawgeti(m_Lua, LUA_REGISTRYINDEX, m_Handler);
      lua_pushinteger(m_Lua, m_Reply.msgid());
      lua_pushlstring(m_Lua, action.data(), slash);
      lua_pushlstring(m_Lua, actionId.data(), actionId.size());
      lua_pushlstring(m_Lua, m_Reply.data().data(), m_Reply.data().size());
      lua_pushlstring(m_Lua, m_Reply.userdata().data(), m_Reply.userdata().size());
      if (lua_pcall(m_Lua, 5, LUA_MULTRET, 0) != LUA_OK) throw Error("{}", lua_tostring(m_Lua, -1));
      // With LUA_MULTRET, a stack higher than before the call means the handler returned
      // something. Restoring the height then drops those results, so the stack does not grow from
      // frame to frame.
      if (lua_gettop(m_Lua) > top) serverStamp = m_Reply.servertimestamp();
      lua_settop(m_Lua, top);
    }
  }

  int64_t serverStamp = 0;

 private:
  lua_State* m_Lua;
  int m_Handler = LUA_NOREF;
  // Reused for all frames, so that parsing can fill memory it already has.
  Com::Pb::Gen::Common::PBResponse m_Reply;
};

}  // namespace

BENCH(GatewayPushes) {
  ConnectedClient client;
  std::vector<Bytes> frames;
  for (int i = 0; i < kPushCount; ++i) {
    // Padded with leading spaces to 64 characters; Lua's tonumber skips them, so the payload still
    // equals the count.
    frames.push_back(Backend::Gateway::Frame({.action = "/debug/pushed", .data = fmt::format("{:64}", i)}));
  }

  // Calls the client's own handler, so both sides of the comparison do the same work in Lua.
  BareLoop loop(GameMain::Lua->GetMessageHandler());
  double pushed = INFINITY;
  double bare = INFINITY;
  size_t allocations = 0;
  for (int round = 0; round < 5; ++round) {
    client.Run("count = 0");
    client.frameSeconds = 0;
    client.frameAllocations = 0;
    client.frames = 0;
    for (int i = 0; i < kPushCount; ++i) {
      client.backend.GetGateway().SendRaw(frames[i]);
      if ((i + 1) % kPushesInAFrame == 0) client.Step();
    }
    client.StepUntil([&] { return client.HasCounted(kPushCount); });
    // The time is the least of five rounds, while the allocations are those of the last round,
    // when buffers have had four rounds to grow.
    pushed = std::min(pushed, client.frameSeconds);
    allocations = client.frameAllocations;

    client.Run("count = 0");
    bare = std::min(bare, Bench::ThreadSeconds([&] { loop.Deliver(frames); }));
    if (!client.HasCounted(kPushCount)) throw Error("The bare loop lost pushes.");
  }
  // What as many frames take without pushes is not theirs.
  const int frameCount = std::exchange(client.frames, 0);
  client.frameAllocations = 0;
  while (client.frames < frameCount) client.Step();
  Bench::Report("100,000 pushes to Lua, the main thread / a bare loop on the Lua C API", pushed / bare, 2.0);
  Bench::Report(
      "100,000 pushes to Lua: heap allocations a push on the main thread, outside Lua's own",
      std::max(0.0, static_cast<double>(allocations) - static_cast<double>(client.frameAllocations)) / kPushCount, 0);
}

BENCH(GatewayRoundTrip) {
  ConnectedClient client;
  int slowest = 0;
  for (int i = 1; i <= kRequestCount; ++i) {
    // Request i carries the count so far, i - 1, and only a reply bringing that number back raises
    // the count to i.
    client.Run("GameMain.Tcp:SendGameRequest(GameMain.Tcp:GeneratePacket('debug', 'echo', tostring(count)), true)");
    slowest = std::max(slowest, client.StepUntil([&] { return client.HasCounted(i); }));
  }
  Bench::Report("frames from a queued request to its reply in Lua, the most of 100", slowest, 2);
}

namespace {

constexpr int kFloodCount = 600;
constexpr size_t kMebibyte = 1 << 20;
// As much as a packet may hold, with its envelope.
constexpr size_t kPushLength = kMebibyte - 1024;

// A gateway in a process of its own, whose memory is not counted, that pushes 1 MiB messages as fast as they are taken
// once it is told to.
class FloodingGateway {
 public:
  FloodingGateway() {
    int ready[2];
    int go[2];
    // Both pipes exist before the fork so that the processes share them: `ready` brings the
    // address to the parent, `go` takes the signal to the child.
    if (pipe(ready) != 0 || pipe(go) != 0 || (m_Process = fork()) < 0) throw Error("Cannot start the gateway.");
    if (m_Process == 0) {
      // The kernel kills the child when its parent dies, so an aborted benchmark leaves no gateway
      // running.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      Serve(ready[1], go[0]);
    }
    // While the parent held this end open, the read below would never see the end of the pipe if
    // the child died before writing.
    close(ready[1]);
    close(go[0]);
    m_Go = go[1];
    char url[100] = {};
    // Blocks until the child's server is up. One byte is held back so that the text stays
    // zero-terminated.
    if (read(ready[0], url, sizeof url - 1) <= 0) throw Error("The gateway did not start.");
    close(ready[0]);
    this->url = url;
  }
  ~FloodingGateway() {
    close(m_Go);
    kill(m_Process, SIGKILL);
    // Collects the killed child, which would otherwise remain as a zombie.
    waitpid(m_Process, nullptr, 0);
  }

  void Flood() const { std::ignore = write(m_Go, "!", 1); }

  std::string url;

 private:
  [[noreturn]] static void Serve(int ready, int go) {
    std::vector<Bytes> frames;
    // Built before the address is sent, so that no time goes into formatting once the flood
    // starts.
    for (int i = 0; i < kFloodCount; ++i) {
      frames.push_back(
          Backend::Gateway::Frame({.action = "/debug/pushed", .data = fmt::format("{:{}}", i, kPushLength)}));
    }
    Backend::Server server({.record = false});
    const std::string url = server.GatewayUrl();
    std::ignore = write(ready, url.data(), url.size());
    close(ready);
    char sign = 0;
    if (read(go, &sign, 1) == 1) {
      for (const Bytes& frame : frames) server.GetGateway().SendRaw(frame);
    }
    // Keeps the server and its connection alive after the last push, until the destructor kills
    // the process.
    for (;;) pause();
  }

  pid_t m_Process = 0;
  int m_Go = 0;
};

}  // namespace

BENCH(GatewayFlood) {
  const FloodingGateway gateway;
  ConnectedClient client(gateway.url);
  // Taken once the client is connected, so that its start-up is not charged to the flood.
  const size_t idle = Bench::ResidentBytes();
  gateway.Flood();
  client.StepUntil([&] { return client.HasCounted(kFloodCount); });
  // With the default inbox of 16 MiB the limit is 16 + 64 = 80 MiB, far below the roughly 600 MiB
  // that holding all pushes at once would take.
  const double limit = AppSettings::Int("gateway.inboxLimit", 16 << 20) / double{kMebibyte} + 64;
  Bench::Report("MiB more than idle at the peak, as 600 pushes of 1 MiB reach Lua in order",
                static_cast<double>(Bench::PeakResidentBytes() - idle) / kMebibyte, limit);
}
