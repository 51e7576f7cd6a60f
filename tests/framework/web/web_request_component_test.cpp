/*
 * Sends requests from a script and from C++ to a local server and checks that each one is
 * announced once at its start and once at its end. The script keeps its reply in a global, which a
 * later script call reads once the application is idle.
 */
#include "framework/web/web_request_component.h"

#include "tests/framework/framework_test.h"
#include "tools/backend/server.h"

namespace Framework {
namespace {

using WebRequestComponentTest = Testing::FrameworkTest;

TEST_F(WebRequestComponentTest, EachRequestStartsAndEndsInOneEventUntilAShutdown) {
  Backend::Server server;
  server.Route("/ok", {.body = "fine"});
  const auto web = Add<WebRequestComponent>("Web");
  const auto starts = Record<WebRequestStartEventArgs>();
  const auto failures = Record<WebRequestFailureEventArgs>();
  app.Lua().Globals().Set("url", server.Url("/ok"));
  app.Lua().DoString(R"(local F = Host.Framework
    local id = Web:AddWebRequest(url, "{}", F.WebRequestContentType.Json, {Token = "t"})
    Events:Subscribe(F.WebRequestSuccessEventArgs.EventId, function(_, e)
      reply = e.SerialId == id and e.Method .. e.BodyLength .. e.ResponseBytes
    end))");
  const int missing = web->AddWebRequest(server.Url("/missing"));
  app.StepUntilIdle();

  // The method, the two bytes of the body "{}" and the answer's text, joined. LuaError answers "no
  // error" when the script succeeds.
  EXPECT_EQ(app.LuaError("assert(reply == 'POST2fine')"), "no error");
  EXPECT_EQ(server.Received("/ok").at(0).headers.Find("Token"), "t");
  EXPECT_EQ(starts->size(), 2u);
  ASSERT_EQ(failures->size(), 1u);
  EXPECT_EQ(failures->at(0).serialId, missing);
  EXPECT_THAT(failures->at(0).errorMessage, testing::HasSubstr("404"));

  // After a shutdown the component still exists, but a new request is an error.
  Entry::Shutdown(ShutdownType::None);
  EXPECT_THROW(web->AddWebRequest(server.Url("/ok")), Runtime::Error);
}

}  // namespace
}  // namespace Framework
