#include "client/shell/builtin_data_component.h"
#include "client/shell/game_events.h"
#include "client/telemetry/metrics/network_metrics_uploader.h"
#include "client/telemetry/metrics/network_metrics_url_helper.h"
#include "client/telemetry/metrics/network_monitor_component.h"
#include "framework/web/web_request_component.h"
#include "runtime/os/app_settings.h"
#include "runtime/scene/time.h"
#include "tests/framework/framework_test.h"
#include "tests/support/java_host.h"
#include "tools/backend/server.h"

namespace Engine {
namespace {

using namespace Runtime;
using namespace NetworkMetricsUrlHelper;
using testing::ElementsAre;

struct RecordingUploader final : INetworkMetricsUploader {
  void Upload(const std::string& jsonLine) override { lines.push_back(jsonLine); }

  std::vector<std::string> lines;
};

class NetworkMetricsTest : public Testing::FrameworkTest {
 protected:
  NetworkMetricsTest() {
    AppSettings::Override("reachability", "carrier");
    monitor->SetUploader(uploader);
    app.Step();
  }

  // Those members of each line so far, with a blank between them.
  std::vector<std::string> Take(std::initializer_list<const char*> members) {
    std::vector<std::string> summaries;
    for (const std::string& line : std::exchange(uploader->lines, {})) {
      std::vector<std::string> values;
      for (const char* member : members) values.push_back(JsonNode::Parse(line, "line")[member].Text());
      summaries.push_back(Join(values, " "));
    }
    return summaries;
  }

  std::shared_ptr<RecordingUploader> uploader = std::make_shared<RecordingUploader>();
  Handle<NetworkMonitorComponent> monitor = Add<NetworkMonitorComponent>("Monitor");
};

TEST_F(NetworkMetricsTest, AnyReplyEndsAGatewayRequestOnce) {
  AppSettings::Override("hosts.gateway", "gate.test:8443");
  Add<GamePlay::BuiltinDataComponent>();
  Time::SetWall(5000);
  monitor->BeginWsRequest(0, "user", "/user/push", 1);
  monitor->BeginWsRequest(7, "user", "/user/login", 12);
  app.Step(1, 0.25);
  for (const int id : {0, 7, 7, 8}) monitor->EndWsRequest(id, 500, 34, "Server on fire");
  EXPECT_THAT(
      uploader->lines,
      ElementsAre(R"({"url":"tcp://gate.test:8443/user/login","scheme":"tcp","op":"user/login","ts":"5000",)"
                  R"("t_all":"250","t_dns":"0","t_conn":"0","t_ssl":"0","t_start":"0","t_rsp":"0","code":"500",)"
                  R"("http_ver":"","tls_ver":"","rip":"","s_up":"12","s_down":"34","is_httpdns":"false",)"
                  R"("net":"4","err_code":"","err_msg":""})"));
}

TEST_F(NetworkMetricsTest, DisconnectFailsAllThatIsOpen) {
  monitor->BeginWsRequest(1, "a", "", 5);
  monitor->BeginWsRequest(2, "b", "", -5);
  Time::SetWall(0);
  events->FireNow({}, GamePlay::CommonEventArgs::Create(2001));
  monitor->EndWsRequest(1, 0, 0, "");
  EXPECT_THAT(Take({"op", "code", "s_up", "t_all", "err_code", "err_msg"}),
              ElementsAre("a 0 5 0 104000 Network disconnected", "b 0 0 0 104000 Network disconnected"));
}

TEST_F(NetworkMetricsTest, WebRequestsAreReportedWithTheirRealMethodAndSize) {
  Backend::Server backend;
  backend.Route("/version", {.status = 201, .body = "seven"});
  const auto web = Add<Framework::WebRequestComponent>();
  web->AddWebRequest(backend.Url("/version?v=1"), "{ }", Framework::WebRequestContentType::Json);
  app.StepUntil([&] { return uploader->lines.size() == 1; });
  web->AddWebRequest(backend.SecureUrl("/untrusted"));
  app.StepUntil([&] { return uploader->lines.size() == 2; });
  EXPECT_THAT(Take({"url", "scheme", "op", "code", "s_up", "s_down", "err_code"}),
              ElementsAre(backend.Url("/version?v=1 http POST 200 3 5 "),
                          backend.SecureUrl("/untrusted https GET 0 0 0 105000")));
}

TEST_F(NetworkMetricsTest, ScriptsMeasureRequestsOfTheirOwn) {
  app.Lua().DoString(R"(
      local Kind, Code = Host.Engine.NetworkMetricsFailureKind, Host.Engine.NetworkMetricsErrorCode
      assert(Host.Engine.NetworkMonitorComponent.GetInstance() == Monitor)
      for id, reason in ipairs { Kind.Cancelled, 77, Code.DownloadError, "" } do
        Monitor:BeginWsRequest(id, "user", "login", 0)
        Monitor:EndWsRequestFailed(id, reason, "why")
      end
      Monitor:BeginHttpRequest(1, "a/b", "put", 0)
      Monitor:EndHttpRequestFailed(1, Kind.DnsError, string.rep("灯", 150)))");
  std::string cut;
  for (int i = 0; i < 100; ++i) cut += "灯";
  EXPECT_THAT(Take({"op", "err_code", "err_msg"}),
              ElementsAre("user/login 109000 why", "user/login 199000 why", "user/login 108000 why",
                          "user/login 199000 why", "PUT 100000 " + cut));
}

TEST(NetworkMetricsHostTest, LinesReachTheJavaHostAndItsFailuresAreSwallowed) {
  Testing::TestApp app;
  const Testing::JavaHost host;
  const auto monitor = GameObject::Make("Monitor")->AddComponent<NetworkMonitorComponent>();
  const auto measure = [&] {
    monitor->BeginHttpRequest(1, "https://web.test/a", "", 0);
    monitor->EndHttpRequest(1, 200, 0, "");
    return host.TakeCalls();
  };
  const auto report = testing::StartsWith(R"(reportNetworkMetricsWithMessage[{"url":"https://web.test/a",)");
  host.Answer("getInstance", "null");
  EXPECT_THAT(measure(), testing::Not(testing::Contains(report)));
  host.Answer("getInstance", "");
  EXPECT_THAT(measure(), testing::Contains(report));
  host.Fail("reportNetworkMetricsWithMessage");
  EXPECT_NO_THROW(measure());
}

TEST(NetworkMetricsTextTest, AddressesAreNormalised) {
  const std::pair<std::string, const char*> cases[] = {
      {NormalizeOp("user", " //USER/login "), "USER/login"},
      {NormalizeOp("user", "users"), "user/users"},
      {NormalizeOp("user", "/"), "user"},
      {BuildWsUrl("gate", "", ""), "tcp://gate"},
      {ExtractHostFromUrl("wss://gate.test:443/ws"), "gate.test"},
      {ExtractHostFromUrl("gate.test/ws"), ""},
      {ExtractMetricsUrlFromHttpUri("http://me:secret@web.test:80/a/b?x=1#c"), "http://web.test/a/b?x=1"},
      {ExtractMetricsUrlFromHttpUri("https://web.test:80/"), "https://web.test:80"},
      {ExtractMetricsUrlFromHttpUri("/a/b"), "https://a/b"},
      {ExtractSchemeFromHttpUri("HTTP://web.test"), "http"},
      {ExtractSchemeFromHttpUri("a/b"), "https"}};
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(NetworkMetricsTextTest, FailuresAreToldByTheirWords) {
  using namespace NetworkMetricsFailureKindExtensions;
  const std::pair<const char*, const char*> cases[] = {{"SSL connection timed out", "102000"},
                                                       {"SSL handshake timeout", "106000"},
                                                       {"Request Timeout", "103000"},
                                                       {"Disconnected by reset", "104000"},
                                                       {"Cannot resolve destination host", "100000"},
                                                       {"TLS reset", "101000"},
                                                       {"Bad certificate", "105000"},
                                                       {"Request canceled", "109000"},
                                                       {"", "199000"}};
  for (const auto& [message, code] : cases) EXPECT_EQ(ToErrorCode(FromErrorMessage(message)), code) << message;
}

}  // namespace
}  // namespace Engine
