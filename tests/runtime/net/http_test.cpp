/*
 * Sends requests over loopback to a backend run by the test and looks at both ends, the response
 * and what the backend received. Start launches a transfer whose callback stores the response,
 * Await pumps until it is there, and Fetch does both. Tests first give the backend its routes,
 * redirects or faults and fetch afterwards; its certificate is refused until Trust is called. The
 * cookie jar's test needs no network.
 */
#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <thread>

#include "runtime/core/compression.h"
#include "runtime/core/scoped.h"
#include "runtime/net/cookie_jar.h"
#include "runtime/net/http_client.h"
#include "runtime/net/http_form.h"
#include "runtime/net/socket.h"
#include "tests/runtime/net/loopback.h"

namespace Runtime::Http {
namespace {

using testing::HasSubstr;

class HttpTest : public LoopbackTest {
 protected:
  // Members are ready before the constructor's body runs, so big can be used here although it is
  // declared further down.
  HttpTest() { backend.Route("/big", {.body = big}); }

  Transfer Start(Request request) {
    // Clears the last answer first, or Await would return it at once.
    response.reset();
    return {std::move(request), [this](Response arrived) { response = std::move(arrived); }};
  }
  Response Await() {
    PumpUntil([&] { return response.has_value(); });
    return *response;
  }
  Response Fetch(Request request) {
    // The transfer is kept in a local so that it lives until the response has arrived.
    const Transfer transfer = Start(std::move(request));
    return Await();
  }

  const Bytes big = Bytes(1 << 20, 'x');
  std::optional<Response> response;
};

TEST_F(HttpTest, PostsHeadersAndBodyAndReportsTheStatus) {
  backend.Route("/a b", {500, "why", {{"X-Reply", "1"}}});
  // The length is given because the text begins with a zero byte, where a plain C string would
  // end.
  const Bytes body("\0\1", 2);
  const Response reply = Fetch(
      {.url = backend.Url("/a b?q=1"), .method = "POST", .headers = {{"X-A", "a"}, {"X-Empty", ""}}, .body = body});
  EXPECT_EQ(reply.result, Result::StatusError);
  EXPECT_EQ(reply.error, "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(reply.body, "why");
  EXPECT_EQ(reply.headers.Find("x-reply"), "1");
  const Backend::Request seen = backend.Received().at(0);
  EXPECT_EQ(seen.body, body);
  EXPECT_EQ(seen.query, "q=1");
  EXPECT_EQ(seen.headers.Find("X-A"), "a");
  EXPECT_EQ(seen.headers.Find("X-Empty"), "");
  // A line break in a value would end the header and turn the rest into another one, so headers
  // refuse it when they are built.
  EXPECT_THROW((Headers{{"A", "x\r\nB: y"}}), Error);
  EXPECT_THROW((Headers{{"A\nB", "x"}}), Error);
}

TEST_F(HttpTest, TlsNeedsATrustedChainAndTheRightName) {
  EXPECT_THAT(Fetch({.url = backend.SecureUrl("/big")}).error, HasSubstr("certificate"));
  backend.Route("/hop", {302, "", {{"Location", backend.SecureUrl("/big")}}});
  // The certificate is checked on the way too: the request starts over plain HTTP and fails at the
  // hop to TLS. The same hop succeeds once the backend is trusted.
  EXPECT_THAT(Fetch({.url = backend.Url("/hop")}).error, HasSubstr("certificate"));
  Trust(backend);
  EXPECT_TRUE(Fetch({.url = backend.Url("/hop")}).body == big);
  backend.Route("/downgrade", {302, "", {{"Location", backend.Url("/big")}}});
  EXPECT_FALSE(Fetch({.url = backend.SecureUrl("/downgrade")}).Succeeded());

  const Backend::Server impostor({.certifiedNames = "DNS:elsewhere.invalid"});
  // Now the chain is accepted and only the name is wrong. The server has seen no request, so
  // nothing was sent before the name was checked.
  Trust(impostor);
  EXPECT_THAT(Fetch({.url = impostor.SecureUrl("/")}).error, HasSubstr("name"));
  EXPECT_TRUE(impostor.Received().empty());
}

TEST_F(HttpTest, ATrustedRequestKeepsToHttpsOrThisDeviceOnEveryHop) {
  const std::string elsewhere = ReplaceAll(backend.Url("/big"), "127.0.0.1", "127.0.0.2");
  backend.Route("/away", {302, "", {{"Location", elsewhere}}});
  backend.Route("/home", {302, "", {{"Location", "/big"}}});
  const Request away{.url = backend.Url("/away"), .origins = Origins::Trusted};
  EXPECT_EQ(Fetch(away).error,
            fmt::format("The redirect to {} was refused. {}", Url::Parse(elsewhere)->Authority(), kUntrustedOrigin));
  EXPECT_TRUE(Fetch({.url = backend.Url("/home"), .origins = Origins::Trusted}).body == big);
  EXPECT_EQ(Fetch({.url = elsewhere, .origins = Origins::Trusted}).error, kUntrustedOrigin);
  // Left to itself, a request goes on to the other host, where nobody listens.
  EXPECT_THAT(Fetch({.url = backend.Url("/away")}).error, HasSubstr("onnect"));
  // With the setting on, the request refused above goes on to the other host and fails only
  // because it finds no listener.
  AppSettings::Override("allowInsecureContent", "true");
  EXPECT_THAT(Fetch(away).error, HasSubstr("onnect"));

  Trust(backend);
  backend.Route("/downgrade", {302, "", {{"Location", backend.Url("/big")}}});
  // Each hop is judged from the one before it, not from the first.
  backend.Route("/up", {302, "", {{"Location", backend.SecureUrl("/downgrade")}}});
  for (const Origins origins : {Origins::Any, Origins::Trusted}) {
    for (const std::string& start : {backend.SecureUrl("/downgrade"), backend.Url("/up")}) {
      EXPECT_EQ(Fetch({.url = start, .origins = origins}).error,
                "The redirect to http:// was refused: once a request has gone over TLS it keeps to it.");
    }
  }
  // The single request is the one by way of "/home". None of the refused redirects reached the
  // target.
  EXPECT_EQ(backend.Received("/big").size(), 1u);
}

TEST_F(HttpTest, FilesAreReadOnlyWhenAskedForAndNeverByRedirect) {
  const std::string file = "file:///" ZUVI_SOURCE_DIR "/CMakeLists.txt";
  backend.Route("/hop", {302, "", {{"Location", file}}});
  EXPECT_THAT(Fetch({.url = file, .allowFile = true}).body, HasSubstr("project"));
  EXPECT_FALSE(Fetch({.url = file}).Succeeded());
  // The permission covers only the address the caller gave; a server cannot use it to point the
  // request at a file.
  EXPECT_FALSE(Fetch({.url = backend.Url("/hop"), .allowFile = true}).Succeeded());
}

TEST_F(HttpTest, SilenceAndRefusalAreNetworkErrors) {
  // The result has to be kept in a variable, since the hold lasts no longer than it does.
  const auto held = backend.HoldAfter("/big", 10);
  EXPECT_TRUE(Fetch({.url = backend.Url("/big"), .timeout = 0.05f}).timedOut);
  EXPECT_TRUE(Fetch({.url = backend.Url("/big"), .stallLimit = 0.05f}).timedOut);
  // The temporary server is gone at the end of this statement, so its port no longer has a
  // listener.
  const std::string gone = Backend::Server().Url();
  EXPECT_THAT(Fetch({.url = gone}).error, HasSubstr("refused"));
}

TEST_F(HttpTest, AReplyWithoutAStatusIsANetworkError) {
  SocketHandle listener(AF_INET, SOCK_STREAM);
  // Port 0 lets the system pick a free one, which getsockname reads back for the address to fetch.
  sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(listen(listener.Get(), 4), 0);
  getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address), &size);
  const std::string url = fmt::format("http://127.0.0.1:{}/", ntohs(address.sin_port));

  // Lines that libcurl reads as the statuses 1 and 99.
  for (const std::string_view reply : {"HTTP/2 001 x\r\nContent-Length: 2\r\n\r\nok", "HTTP/2 99\r\n\r\n"}) {
    SCOPED_TRACE(reply);
    std::thread server([&] {
      pollfd waiting{.fd = listener.Get(), .events = POLLIN};
      // Waiting at most 30 seconds means the join below returns even if the client never connects.
      // The peer is then -1, and the calls on it merely fail.
      const int peer = poll(&waiting, 1, 30'000) == 1 ? accept(listener.Get(), nullptr, nullptr) : -1;
      char request[4096];
      // Takes the request in before answering, as closing a socket with unread data can reset the
      // connection and lose the reply.
      recv(peer, request, sizeof request, 0);
      send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(peer);
    });
    const Response answer = Fetch({.url = url});
    // The thread uses the reply of this round by reference, so it must end before the next one
    // begins.
    server.join();
    EXPECT_EQ(answer.result, Result::NetworkError);
    EXPECT_EQ(answer.error, "The reply has no valid status line.");
  }
}

TEST_F(HttpTest, ASinkIsFinishedOnlyAfterAWholeGoodBody) {
  const auto fetchInto = [&](Result expected, bool full = false) {
    const auto sink = std::make_shared<CollectingSink>();
    sink->full = full;
    EXPECT_EQ(Fetch({.url = backend.Url("/big"), .sink = sink}).result, expected);
    EXPECT_EQ(sink->finished, expected == Result::Success);
    return sink->body;
  };
  // Compared inside EXPECT_TRUE, so that a failure does not print a megabyte.
  EXPECT_TRUE(fetchInto(Result::Success) == big);
  fetchInto(Result::SinkError, true);
  backend.Cut("/big", 100);
  // The sink has been given the 100 bytes that came but is not told that it is finished, so a part
  // cannot pass for the whole.
  EXPECT_EQ(fetchInto(Result::NetworkError).size(), 100u);
  backend.Refuse("/big");
  // The body of an error reply is kept from the sink altogether.
  EXPECT_EQ(fetchInto(Result::StatusError), "");
  backend.Corrupt("/b*");
  // Changed bytes of the right length still count as a success here; whoever needs the content
  // intact has to compare it.
  EXPECT_FALSE(fetchInto(Result::Success) == big);
}

TEST_F(HttpTest, PauseHoldsTheBodyBackAndAbortLetsGoOfTheSink) {
  auto held = backend.HoldAfter("/big", big.size() / 4);
  const auto sink = std::make_shared<CollectingSink>();
  Transfer aborted({.url = backend.Url("/big"), .sink = sink}, [](const Response&) { ADD_FAILURE(); });
  Transfer paused = Start({.url = backend.Url("/big")});
  // Waits until both transfers stand at the held quarter, so the abort and the pause below meet
  // them in mid-body.
  PumpUntil([&] { return paused.Progress() == 0.25f && aborted.Progress() == 0.25f; });
  aborted.Abort();
  // Only the test's own pointer is left, so the sink may be used again as soon as Abort returns.
  EXPECT_EQ(sink.use_count(), 1);
  EXPECT_TRUE(BackgroundWork::IsPending());
  paused.SetPaused(true);
  held.Release();
  // A paused transfer does not count as pending work, or this would never end. Progress stays at a
  // quarter even though the server has been released.
  PumpUntil([] { return !BackgroundWork::IsPending(); });
  EXPECT_TRUE(BlockingClient().Send({.url = backend.Url("/big")}).Succeeded());
  EXPECT_EQ(paused.Progress(), 0.25f);
  paused.SetPaused(false);
  EXPECT_TRUE(Await().body == big);
}

TEST_F(HttpTest, AbortFreesAThreadThatWaitsForASilentServer) {
  const auto held = backend.Hold("/big");
  BlockingClient client;
  std::thread waiter([&] { EXPECT_FALSE(client.Send({.url = backend.Url("/big")}).Succeeded()); });
  // Once the backend has the request, the other thread is surely inside Send, so the abort meets a
  // call under way.
  PumpUntil([&] { return !backend.Received().empty(); });
  client.Abort();
  waiter.join();
  // An abort lasts: the client refuses later requests as well.
  EXPECT_THAT(client.Send({.url = backend.Url("/big")}).error, HasSubstr("cancel"));
}

TEST_F(HttpTest, BackendTakesImagesAndLogs) {
  Form form;
  // The content starts with a line break, which must not be taken for part of the form's own
  // framing, so all 5 bytes count. The quote in the name travels as %22.
  form.AddFile("fileblock", "\r\nPNG", "a\".png", "image/png");
  EXPECT_THAT(Fetch({backend.Url("/upload/img"), "POST", form.GetHeaders(), form.Body()}).body,
              HasSubstr(R"({"name":"a%22.png","size":5})"));

  const std::string logs = backend.Url(Backend::LogService::kRealtimePath);
  backend.GetLogService().CoolDown(6);
  EXPECT_EQ(Fetch({logs, "POST", {{"Content-Encoding", "gzip"}}, "junk"}).status, 400);
  EXPECT_THAT(Fetch({logs, "POST", {{"Content-Encoding", "gzip"}}, Gzip(R"({"list":[{},{}]})")}).body,
              HasSubstr(R"("ct":6)"));
  // The two records of the compressed list; the junk before it has left none.
  EXPECT_EQ(backend.GetLogService().Records().size(), 2u);
}

TEST_F(HttpTest, BackendServesAContentFolderAndNothingBesideIt) {
  // The port in the name keeps tests that run at the same time out of each other's folders.
  const Path root = Path(testing::TempDir()) / fmt::format("content-{}", backend.Port());
  const ScopeExit cleanUp([&] { std::filesystem::remove_all(root); });
  ReplaceFile(root / "secret", "no");
  ReplaceFile(root / "server/version.json", R"({"versionCode":7})");
  ReplaceFile(root / "server/ui/a.dat", "bundle");
  backend.ServeContent(root / "server");

  const Response check =
      Fetch({backend.Url("/api/app/start/version/latest"), "POST", {}, R"({"version":"1","platform":"Android"})"});
  const JsonNode data = JsonNode::Parse(check.body, "reply")["data"];
  EXPECT_EQ(data["versionInfo"]["versionCode"].Int(), 7);
  EXPECT_EQ(Fetch({.url = data["cdnUrl"].Text() + "/assets/Android/ui/a.dat"}).body, "bundle");
  // Decoded, the path would lead from the served folder up to the file beside it.
  EXPECT_EQ(Fetch({.url = backend.Url("/assets/Android/..%2Fsecret")}).status, 404);
}

TEST(CookieJarTest, SendsWhatAppliesWithLongerPathsFirst) {
  const auto now = std::chrono::system_clock::now();
  CookieJar jar;
  jar.Add({"a", "0", "example.org"});
  // Replaces the cookie before it, since neither the leading dot nor the case of the domain makes
  // a difference.
  jar.Add({"a", "1", ".Example.org"});
  jar.Add({"deep", "2", "example.org", "/up"});
  jar.Add({.name = "old", .value = "3", .domain = "example.org", .expires = now});
  jar.Add({.name = "safe", .value = "4", .domain = "example.org", .secure = true});
  // The cookie that expires at this very moment is already left out.
  const auto header = [&](const char* url) { return jar.HeaderFor(Url::Parse(url).value(), now); };
  EXPECT_EQ(header("HTTPS://www.example.org/up/img"), "deep=2; a=1; safe=4");
  // "/up" covers "/up/img" but not "/upload", because a path ends at a slash. In the same way
  // "badexample.org" merely ends like the domain and gets nothing.
  EXPECT_EQ(header("http://example.org/upload"), "a=1");
  EXPECT_EQ(header("http://badexample.org/"), "");
  EXPECT_THROW(jar.Add({"a", "1; b=2", "example.org"}), Error);
}

}  // namespace
}  // namespace Runtime::Http
