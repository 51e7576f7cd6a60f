#include <chrono>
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

// The client, connected to the back-end, at sixty frames a second.
class ConnectedClient {
 public:
  ConnectedClient() {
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
      GameObject::Make(name)->AddComponent(*Type::Find(name + "Component"));
    }
    GameMain::InitBuiltinComponents();
    GameMain::Lua->Init({});
    StepUntil([] { return GameMain::Lua->IsAllReady(); });
    Run(fmt::format("GameMain.MsgProcessor:Init() GameMain.Tcp:CreateGatewayConnect('{}')", backend.GatewayUrl()));
    StepUntil([] { return Run("return GameMain.Tcp:IsReadyToSend()")[0] == Value(true); });
  }

  static Values Run(std::string_view chunk) { return GameMain::Lua->GetLuaEnv()->DoString(chunk); }
  static bool HasCounted(int count) { return Run("return count")[0] == Value(count); }

  void Step() {
    std::this_thread::sleep_for(kFrame);
    frameSeconds += Bench::ThreadSeconds([&] { m_Application->RunFrame(kFrame.count(), false); });
  }
  // Answers how many frames it took.
  int StepUntil(const std::function<bool()>& done) {
    int frames = 0;
    for (; !done(); ++frames) {
      if (frames > 600) throw Error("Something was lost, or came out of order.");
      Step();
    }
    return frames;
  }

  Backend::Server backend{{.record = false}};
  double frameSeconds = 0;

 private:
  Testing::TempFolder m_Folder;
  std::optional<Application> m_Application;
};

}  // namespace

BENCH(GatewayPushes) {
  ConnectedClient client;
  std::vector<Bytes> frames;
  for (int i = 0; i < kPushCount; ++i) {
    frames.push_back(Backend::Gateway::Frame({.action = "/debug/pushed", .data = fmt::format("{:64}", i)}));
  }

  double pushed = INFINITY;
  double bare = INFINITY;
  for (int round = 0; round < 5; ++round) {
    client.Run("count = 0");
    client.frameSeconds = 0;
    for (int i = 0; i < kPushCount; ++i) {
      client.backend.GetGateway().SendRaw(frames[i]);
      if ((i + 1) % kPushesInAFrame == 0) client.Step();
    }
    client.StepUntil([&] { return client.HasCounted(kPushCount); });
    pushed = std::min(pushed, client.frameSeconds);

    client.Run("count = 0");
    const auto handle = GameMain::Lua->GetMessageHandler();
    bare = std::min(bare, Bench::ThreadSeconds([&] {
                      for (const Bytes& frame : frames) {
                        Com::Pb::Gen::Common::PBResponse reply;
                        reply.ParseFromArray(frame.data() + 4, static_cast<int>(frame.size()) - 4);
                        handle.Call<Values>(reply.msgid(), "debug", "pushed", reply.data(), reply.userdata());
                      }
                    }));
  }
  Bench::Report("100,000 pushes to Lua on the main thread / parsing and calling in a bare loop", pushed / bare, 2.0);
}

BENCH(GatewayRoundTrip) {
  ConnectedClient client;
  int slowest = 0;
  for (int i = 1; i <= kRequestCount; ++i) {
    client.Run("GameMain.Tcp:SendGameRequest(GameMain.Tcp:GeneratePacket('debug', 'echo', tostring(count)), true)");
    slowest = std::max(slowest, client.StepUntil([&] { return client.HasCounted(i); }));
  }
  Bench::Report("frames from a queued request to its reply in Lua, the most of 100", slowest, 2);
}
