/*
 * Checks error reporting at three depths: the log component alone, a start scene with the
 * components that logging needs, and ErrorReporter by itself. In the scene, console errors are
 * queued, merged and uploaded through the log component, and the tests read the records that the
 * service received. Lua errors take another way, through a handler and a reporter that the tests
 * install. Time is stepped by hand, as merging, batching and forgetting depend on it.
 */
#include <nlohmann/json.hpp>

#include <thread>

#include "client/platform/platform_component.h"
#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/telemetry/error_report_component.h"
#include "client/telemetry/qx_log_component.h"
#include "framework/base/entry.h"
#include "runtime/core/secrets.h"
#include "runtime/os/device.h"
#include "runtime/scene/time.h"
#include "tests/client/telemetry/log_service_test.h"

namespace Engine {
namespace {

using namespace Runtime;
using Framework::Entry;
using GamePlay::GameMain;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

// The queue size of 12 matters to the merging test, which overfills it by one. The secret is
// needed too, since without one the log component reports nothing.
constexpr char kGameScene[] = R"({"name": "Start", "children": [{"name": "Services", "components": [
    {"type": "BaseComponent"}, {"type": "EventComponent"}, {"type": "ResourceComponent"}, {"type": "ConfigComponent"},
    {"type": "LuaComponent"}, {"type": "GlobalDataComponent"}, {"type": "PlatformComponent"},
    {"type": "QXLogComponent", "m_AppId": "app", "m_Secret": "hush", "m_RealtimeUploadInterval": 0, "m_Debuggable": true},
    {"type": "QXLogGamePlayProvider"}, {"type": "ErrorReportComponent", "m_MaxQueueSize": 12}]}]})";

// The game's start scene, as far as its logging goes. It starts with the first step.
class ErrorReportTest : public Testing::LogServiceTest {
 protected:
  // The entry script fails on purpose, and the test of the late environment waits for its text.
  // Level 0 keeps Lua from putting a position before the message.
  ErrorReportTest()
      : LogServiceTest({.files = {{"app.json", R"({"version": "3.1.4", "mode": "editor", "scenes": ["Start"]})"},
                                  {"Builtin/Scenes/Start.scene", kGameScene},
                                  {"Assets/Main/Lua/Entry.lua.txt", "error('no entry', 0)"}}}) {
    Device::SetGraphics({.name = "Abacus"});
  }

  // Returns all records received so far and not just the new ones, so indices go on from one call
  // to the next. There may be more than were asked for.
  std::vector<JsonNode> AwaitLogs(size_t count) {
    PumpUntil([&] { return service.Records().size() >= count; });
    std::vector<JsonNode> logs;
    for (const JsonNode& record : service.Records()) logs.push_back(record["json_body"]["log"]);
    return logs;
  }

  void RunWithErrors(std::string_view chunk) {
    // The event is raised by hand with the test's own Lua state, so that the component takes it
    // for the game's environment.
    LuaComponent::OnEnvironmentCreated().Raise(app.Lua());
    app.Lua().Globals().Set("Errors", Entry::GetComponent<ErrorReportComponent>());
    app.Lua().DoString(chunk);
  }
};

using QXLogComponentTest = Testing::LogServiceTest;

TEST_F(QXLogComponentTest, WithoutASecretNothingIsReported) {
  const auto object = app.Spawn(R"({"components": [{"type": "QXLogComponent", "m_AppId": "app"}]})");
  app.Step();
  EXPECT_TRUE(app.Logged("[QXLogComponent] AppId or Secret is empty, QXLog will not be initialized"));
  EXPECT_FALSE(object->GetComponent<QXLogComponent>()->ReportLog("vaku-game", "", "", Value(), true));
}

TEST_F(QXLogComponentTest, ScriptsReportCopiesOfTheirTables) {
  const auto object = app.Spawn(R"({"components": [
      {"type": "QXLogComponent", "m_AppId": "app", "m_Secret": "hush", "m_RealtimeUploadInterval": 1}]})");
  app.Step();
  app.Lua().Globals().Set("Logging", object->GetComponent<QXLogComponent>());
  // The table is changed after it was reported, and the batch must still hold [1,2]. A table that
  // contains itself, a plain number and an unregistered business are refused with false, not with
  // a Lua error.
  app.Lua().DoString(R"(
      local data = { lit = { 1, 2 } }
      assert(Logging:ReportLog("vaku-game", nil, "lamp", data, true))
      assert(Logging:ReportLog("vaku-game", "", "", data, false))
      data.lit = data
      assert(not Logging:ReportLog("vaku-game", "", "", data, true))
      assert(not Logging:ReportLog("vaku-game", "", "", 7, true))
      assert(not Logging:ReportLog("other", "", "", {}, true)))");
  EXPECT_TRUE(app.Logged("[QXLogComponent] Failed to report log: other has not registered"));

  PumpUntil([&] { return !service.Batches().empty(); });
  const JsonNode batch = service.Batches()[0];
  // The batch holds one record: the report that was not marked as real-time goes to the log folder
  // instead. The nil became an empty string.
  EXPECT_EQ(WriteJson(batch["list"].Raw()),
            R"([{"bz_1":"vaku-game","bz_2":"","bz_3":"lamp","json_body":{"log":{"lit":[1,2]}},"extra":{}}])");
  EXPECT_FALSE(batch.Find("userid"));
  EXPECT_FALSE(std::filesystem::is_empty(Application::PersistentPath() / "logfile"));
}

TEST_F(ErrorReportTest, CommonInfoFollowsThePlayerAcrossARestartInMidUpload) {
  // The first steps let the scene start, also after the restart, before the components are bound
  // and the user id is set.
  const auto reportAs = [&](const char* user) {
    app.Step(2);
    GameMain::InitBuiltinComponents();
    GameMain::GlobalData->UserId = user;
    app.Step();
    EXPECT_TRUE(Entry::GetComponent<QXLogComponent>()->ReportLog("vaku-game", "", "", Runtime::Json::object(), true));
  };
  // Holding the reply keeps ann's upload open across the restart. Her batch must still carry her
  // id, and the next one bob's.
  auto slow = backend.Hold(Backend::LogService::kRealtimePath);
  reportAs("ann");
  // Steps of zero length let frames pass without moving the game's time.
  PumpUntil([&] { return app.Step(1, 0), !backend.Received().empty(); });
  Entry::Shutdown(Framework::ShutdownType::Restart);
  reportAs("bob");
  slow.Release();
  PumpUntil([&] { return app.Step(1, 0), service.Batches().size() == 2; });

  EXPECT_EQ(service.Batches()[0]["userid"].Text(), "ann");
  const JsonNode batch = service.Batches()[1];
  EXPECT_EQ(batch["userid"].Text(), "bob");
  EXPECT_EQ(batch["deviceId"].Text(), GameMain::Platform->GetDeviceUuid());
  EXPECT_EQ(batch["o_v"].Text(), "3.1.4");
  EXPECT_EQ(batch["brand"].Text(), Device::Machine().model);
}

TEST_F(ErrorReportTest, ConsoleErrorsAreMergedAndSentInBatches) {
  Time::SetWall(1000);
  Console::Error("evicted");
  Console::Warning("ignored");
  Console::Write(LogKind::Exception, "Broken\nhere", "at the lamp");
  // With these eleven there are 13 different errors for 12 places, so the oldest, "evicted", falls
  // out. The warning takes no place.
  for (int i = 0; i < 11; ++i) Console::Error(std::to_string(i));
  app.Step(1, 0.25);
  // Only the first line of the message agrees with the earlier exception, and that is enough to
  // merge them. The record keeps the first text and stack trace, with a count of 2.
  Console::Write(LogKind::Exception, "Broken\nthere");
  app.StepSeconds(9, 0.25);

  // The first batch takes 10 of the 12 waiting errors; the other two follow in the next.
  const auto logs = AwaitLogs(10);
  EXPECT_THAT(logs, SizeIs(10));
  EXPECT_EQ(service.Records()[0]["bz_3"].Text(), "error_report");
  Runtime::Json merged = logs[0].Raw();
  EXPECT_THAT(merged["deviceInfo"].get<std::string>(), testing::EndsWith("MB, GPU: Abacus"));
  merged.erase("deviceInfo");
  EXPECT_EQ(WriteJson(merged), R"({"errorType":"Exception","errorMessage":"Broken\nhere","stackTrace":"at the lamp",)"
                               R"("appVersion":"3.1.4","timestamp":1250,"aggregatedCount":2})");

  // The uploads print themselves as errors meanwhile, which must not be taken for the game's.
  app.StepSeconds(6, 0.25);
  AwaitLogs(12);
  app.StepSeconds(6, 0.25);
  Console::Error("evicted");
  app.StepSeconds(6, 0.25);
  const auto all = AwaitLogs(13);
  EXPECT_EQ(all[12]["errorMessage"].Text(), "evicted");
  // A count of 1 shows that nothing was remembered of the error that fell out of the queue.
  EXPECT_EQ(all[12]["aggregatedCount"].Int(), 1);
}

TEST_F(ErrorReportTest, EnvironmentThatComesLateIsStillHeard) {
  std::vector<std::string> heard;
  Entry::GetComponent<ErrorReportComponent>()->SetLuaErrorHandler(
      [&](const std::string& text) { heard.push_back(text); });
  // Eight seconds without an environment use up the retries. After that the handler can still be
  // set by the creation of the environment, which Init brings about.
  app.StepSeconds(8);
  EXPECT_TRUE(app.Logged("Failed to register Lua error handler after max retries"));
  Guarded([] { Entry::GetComponent<LuaComponent>()->Init({}); });
  app.StepUntil([&] { return !heard.empty(); });
  EXPECT_THAT(heard, ElementsAre(HasSubstr("no entry")));
}

TEST_F(ErrorReportTest, FailingHandlerIsReportedButNotCalledAgain) {
  // The handler itself fails with "second". Calling it for its own failure would go on without
  // end, so that text goes to the reporter alone, behind "first" and with its secret masked.
  RunWithErrors(R"(
      calls, reports = 0, {}
      Errors:SetLuaErrorHandler(function() calls = calls + 1 error("second", 0) end)
      Errors:SetErrorReporter(function(text) table.insert(reports, text) end))");
  Secrets::Conceal("second", "<masked>");
  EXPECT_EQ(app.LuaError("error('first', 0)"), "first");
  app.Step();
  EXPECT_EQ(app.Lua().DoString("return table.concat(reports, ' ')")[0].ToString(), "first <masked>");

  // With its component gone the handler must be out of reach: a call for "third" would make the
  // count 2.
  DestroyImmediate(Entry::GetComponent<ErrorReportComponent>());
  app.LuaError("error('third')");
  EXPECT_EQ(app.Lua().Globals().Get<int>("calls"), 1);
}

class ErrorReporterTest : public testing::Test {
 protected:
  ErrorReporterTest() {
    reporter.SetErrorReportCallback([this](const std::string& text) { m_Reports.push_back(text); });
  }

  // Stands for one frame: it hands out what is due and empties the list, so each result holds that
  // frame's reports alone.
  std::vector<std::string> Frame() {
    reporter.ProcessErrorQueue();
    return std::exchange(m_Reports, {});
  }

  Testing::TestApp app;
  ErrorReporter reporter;

 private:
  std::vector<std::string> m_Reports;
};

TEST_F(ErrorReporterTest, RepeatsAreCountedAndThenSampled) {
  reporter.ReportError("");
  reporter.ReportError("again");
  EXPECT_THAT(Frame(), ElementsAre("again"));
  int count = 1;
  std::vector<std::string> reports;
  // After the loop's increment, count equals the number of reports made, the first included, and
  // that is the number the aggregated text must show. Which repeat gets through is left open; the
  // limit of 2000 only ends the search.
  for (; reports.empty() && count < 2000; ++count) {
    app.StepSeconds(1, 0.25);
    reporter.ReportError("again");
    reports = Frame();
  }
  EXPECT_GE(count, 31);
  EXPECT_THAT(reports, ElementsAre(fmt::format("[Aggregated x{}] again", count)));

  // After more than ten minutes without it the text counts as new and comes out at once, without a
  // count.
  app.StepSeconds(601, 0.25);
  Frame();
  reporter.ReportError("again");
  EXPECT_THAT(Frame(), ElementsAre("again"));
}

TEST_F(ErrorReporterTest, FloodIsBoundedAndHandedOutTwentyAFrame) {
  std::thread([&] {
    for (int i = 0; i < 600; ++i) reporter.ReportError(std::to_string(i));
  }).join();
  // Of the 600 errors 500 are kept, which makes 25 frames of 20; the rest are dropped.
  for (int frame = 0; frame < 25; ++frame) EXPECT_THAT(Frame(), SizeIs(20));
  EXPECT_THAT(Frame(), SizeIs(0));
}

TEST_F(ErrorReporterTest, FullTableForgetsItsOlderHalf) {
  for (int i = 0; i < 200; ++i) {
    // A step before each error gives it a later time, so that the table can tell old from new.
    // When it is full, 0 to 99 are forgotten: "100" is still known and held back as a repeat,
    // while "99" is reported as new.
    app.Step();
    reporter.ReportError(std::to_string(i));
    Frame();
  }
  reporter.ReportError("100");
  reporter.ReportError("99");
  EXPECT_THAT(Frame(), ElementsAre("99"));
}

}  // namespace
}  // namespace Engine
