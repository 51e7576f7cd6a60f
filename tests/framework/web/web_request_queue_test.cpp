/*
 * Drives the request queue by hand against a local server, calling Update until each accepted
 * request has reported a start and an outcome. Both callbacks write into one list, so their order
 * can be checked.
 */
#include "framework/web/web_request_queue.h"

#include "tests/runtime/net/loopback.h"

namespace Framework {
namespace {

using WebRequestQueueTest = LoopbackTest;

TEST_F(WebRequestQueueTest, LaysHeadersOverTheDefaultsAndReportsEachOutcomeInOrder) {
  backend.Route("/ok", {.body = "fine"});
  const HeaderMap defaults{{"A", "default"}, {"B", "default"}, {"C", ""}};
  KilnWebRequestAgentHelper::DefaultHeadersProvider() = [&] {
    // Throws once the server has received a request, so only the first gets the defaults. The
    // third still reaches the server.
    if (!backend.Received().empty()) throw Runtime::Error("broken");
    return &defaults;
  };
  std::vector<std::string> news;
  WebRequestQueue queue(1, 30,
                        {[&](int, const WebRequest& request) { news.emplace_back(request.Method()); },
                         [&](int serialId, const WebRequest&, const Runtime::Http::Response& response) {
                           news.push_back(fmt::format("{} {}", serialId, response.status));
                         }});
  EXPECT_THROW(queue.Add({}), Runtime::Error);
  queue.Add(
      {.uri = backend.Url("/ok"), .contentType = WebRequestContentType::Json, .headers = {{"B", "own"}, {"A", ""}}});
  // A header value with a line break is never sent: the request starts, then ends with status 0.
  queue.Add({.uri = backend.Url("/ok"), .body = "a=1", .headers = {{"B", "x\r\nD: y"}}});
  queue.Add({.uri = backend.Url("/missing")});
  PumpUntil([&] { return queue.Update(), news.size() == 6; });

  EXPECT_THAT(news, testing::ElementsAre("POST", "1 200", "POST", "2 0", "GET", "3 404"));
  const Runtime::Http::Headers seen = backend.Received().at(0).headers;
  EXPECT_EQ(seen.Find("Content-Type"), "application/json");
  // The request's own empty value does not displace the default.
  EXPECT_EQ(seen.Find("A"), "default");
  EXPECT_EQ(seen.Find("B"), "own");
  EXPECT_EQ(seen.Find("C"), std::nullopt);
}

}  // namespace
}  // namespace Framework
