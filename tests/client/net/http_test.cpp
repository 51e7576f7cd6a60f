/*
 * Drives the HTTP client against a scripted backend and checks what comes back, what was sent and
 * what was logged. Requests make progress only while the test application is stepped, so a test
 * starts one, steps until it ends and then compares. Later tests use the same application without
 * the backend, for waiting on reachability, for header defaults set from Lua and for text
 * encodings.
 */
#include "client/net/http/downloader.h"
#include "client/net/http/http_headers.h"
#include "client/net/http/http_util.h"
#include "client/net/network_readiness.h"
#include "framework/resources/asset_bundle.h"
#include "tests/runtime/net/loopback.h"
#include "tests/support/test_app.h"
#include "tools/pack/zip_writer.h"

namespace Engine {
namespace {

using namespace Runtime;
using namespace GamePlay;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::Optional;
using testing::Pair;
using testing::StartsWith;

class HttpLayerTest : public LoopbackTest {
 protected:
  HttpLayerTest() { backend.Route("/ok", Backend::Reply{.body = "fine"}); }

  // Blocks the test, not the application: stepping goes on until the awaiter completes. A request
  // that has been abandoned must not be passed in, as the condition would never hold.
  HttpUtil::Outcome Await(const Awaiter<HttpUtil::Outcome>& awaiter) {
    app.StepUntil([&] { return awaiter.IsCompleted(); });
    return awaiter.GetResult();
  }
  HttpUtil::Outcome Get(const std::string& url) { return Await(HttpUtil::HttpGetAsync(url)); }

  // None stands for "no answer yet", which ends the loop as soon as the callback stores another
  // code. The Downloader is a temporary that is gone before the stepping begins, so a started
  // download has to carry on without it. Capturing the local by reference works because this
  // method returns only after the callback has run.
  Downloader::Code Download(std::string_view path, const std::string& target) {
    auto code = Downloader::Code::None;
    Downloader{backend.Url(path), target}.StartDownload([&](Downloader::Code result) { code = result; });
    app.StepUntil([&] { return code != Downloader::Code::None; });
    return code;
  }

  Testing::TestApp app;
};

// An outcome holds an error code, a message and an optional body. Code 2 means a reply with a
// status other than 200, even 201, and still carries the body; code 1 means there was no usable
// reply, so the body is absent rather than empty.
TEST_F(HttpLayerTest, OnlyStatus200IsSuccess) {
  backend.Route("/made", Backend::Reply{.status = 201});
  backend.Route("/bad", Backend::Reply{.status = 500, .body = "{}"});
  EXPECT_THAT(Get(backend.Url("/ok")), FieldsAre(0, "", Optional(Bytes("fine"))));
  EXPECT_THAT(Get(backend.Url("/made")), FieldsAre(2, backend.Url("/made responseCode : 201"), Optional(Bytes())));
  EXPECT_THAT(Get(backend.Url("/bad")), FieldsAre(2, HasSubstr("500"), Optional(Bytes("{}"))));
  EXPECT_THAT(Get("no address"), FieldsAre(1, StartsWith("no address : "), std::nullopt));

  const auto sink = std::make_shared<CollectingSink>();
  // With a sink supplied by the caller, the bytes go there and the outcome has no body even on
  // success.
  const auto useSink = [&](HttpRequest& request) { request.Request.sink = sink; };
  EXPECT_THAT(Await(HttpUtil::HttpGetAsync(backend.Url("/ok"), useSink)), FieldsAre(0, "", std::nullopt));
  EXPECT_EQ(sink->body, "fine");
}

TEST_F(HttpLayerTest, EveryTlsConnectionIsVerified) {
  backend.Route("/away", Backend::Reply{.status = 302, .headers = {{"Location", backend.SecureUrl("/ok")}}});
  // One address spells its scheme in capitals and the other reaches TLS only through a redirect,
  // so looking for a lower-case "https" at the start of the requested address would miss both.
  const std::string urls[] = {ReplaceAll(backend.SecureUrl("/ok"), "https", "HTTPS"), backend.Url("/away")};
  for (const std::string& url : urls) EXPECT_EQ(Get(url).errorCode, 1) << url;
  Trust(backend);
  for (const std::string& url : urls) EXPECT_EQ(Get(url).errorCode, 0) << url;
}

TEST_F(HttpLayerTest, SendsItsHeadersCookiesAndBody) {
  Await(HttpUtil::HttpPostAsync(backend.Url("/ok"), "{}", [](HttpRequest& request) {
    // Only well-formed pairs are sent. "bare" has no equals sign and "c=3=4" has two, so both are
    // dropped, and "far" belongs to another domain; "a=1; b=2" remains.
    request.SetCookies("a=1; bare; b=2;c=3=4").AddCookie("far", "1", "elsewhere.invalid").UpdateCookies();
    // Updating from an empty cookie list leaves the header written before in place, which is why
    // the backend still sees both cookies.
    request.ClearCookies().UpdateCookies();
    EXPECT_THROW(request.SetRequestHeader("A", "1\r\nB: 2"), Error);
  }));
  Http::Form form;
  form.AddFile("file", "pixels", "a.png", "image/png");
  // Unlike the awaited calls, this one returns a request that waits for Send and is then polled.
  const auto upload = HttpUtil::HttpPost(backend.Url("/ok"), form, {});
  upload->Send();
  app.StepUntil([&] { return upload->IsDone(); });
  EXPECT_EQ(upload->DownloadProgress(), 1);
  EXPECT_EQ(upload->DownloadedBytes(), -1);

  const auto received = backend.Received();
  ASSERT_EQ(received.size(), 2);
  EXPECT_EQ(received[0].method + received[0].body, "POST{}");
  EXPECT_EQ(received[0].headers.Find("Cookie"), "a=1; b=2");
  EXPECT_EQ(received[0].headers.Find("Content-Type"), "application/json");
  // Only the start is compared because a boundary follows the media type.
  EXPECT_THAT(received[1].headers.Find("Content-Type"), Optional(StartsWith("multipart/form-data")));
  EXPECT_EQ(received[1].headers.Find("charset"), "utf-8");
}

TEST_F(HttpLayerTest, AbandonedRequestsNeverAnswer) {
  for (const auto abandon : {&HttpUtil::StopAll, &HttpUtil::Shutdown}) {
    const auto abandoned = HttpUtil::HttpGetAsync(backend.Url("/ok"));
    abandon();
    // A fresh request must succeed after either way of abandoning. Running it, then stepping until
    // idle, also gives the old request the time in which it would have answered.
    EXPECT_EQ(Get(backend.Url("/ok")).errorCode, 0);
    app.StepUntilIdle();
    EXPECT_FALSE(abandoned.IsCompleted());
  }
}

TEST_F(HttpLayerTest, ADownloadReplacesItsTargetOnlyOnSuccess) {
  const Path target = app.Folder() / "new/bundle";
  ReplaceFile(target, "old");
  EXPECT_EQ(Download("/missing", target), Downloader::Code::Fail);
  EXPECT_EQ(ReadFile(target), "old");
  // The target's folder is created even though the download into it fails.
  EXPECT_EQ(Download("/missing", app.Folder() / "made/bundle"), Downloader::Code::Fail);
  EXPECT_TRUE(std::filesystem::is_directory(app.Folder() / "made"));
  EXPECT_EQ(Download("/ok", target), Downloader::Code::Success);
  EXPECT_EQ(ReadFile(target), "fine");
  EXPECT_EQ(Download("/ok", " "), Downloader::Code::Fail);
  // The three failures are logged in order: two bad statuses with code 2, then the blank target
  // with code -1. The successful download adds nothing.
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("Download failed, errorCode:2"), HasSubstr("errorCode:2"),
                                            HasSubstr("errorCode:-1")));
}

TEST_F(HttpLayerTest, DownloadAsyncMakesTheFolderKeepsAFileAndLoadsWhatItReceived) {
  const Path target = app.Folder() / "new/bundle";
  const Bytes first = Pack::WriteZip({{"first.txt", "1"}}, Pack::ZipMethod::Store);
  // The backend serves a different archive on the second pass. The task's result then holds
  // second.txt while the file keeps the first archive, so the result is built from the received
  // bytes and an existing file is not overwritten.
  for (const std::string name : {"first.txt", "second.txt"}) {
    backend.Route("/bundle", Backend::Reply{.body = Pack::WriteZip({{name, "1"}}, Pack::ZipMethod::Store)});
    const auto task = Downloader{backend.Url("/bundle"), target}.DownloadAsync();
    app.StepUntil([&] { return task.IsDone(); });
    EXPECT_TRUE(task.Result()->Contains(name));
    EXPECT_EQ(ReadFile(target), first);
  }
}

TEST_F(HttpLayerTest, WaitingForTheNetworkEndsInOneOfThreeWays) {
  using namespace NetworkReadiness;
  bool cancel = false;
  // Reachability is switched off before the routine starts, so that the wait cannot end at once.
  // The state must outlive the routine, which stepping until the routine's handle turns false
  // ensures.
  const auto wait = [&](float timeout, const std::function<void()>& meanwhile) {
    AppSettings::Override("reachability", "none");
    WaitState state;
    const auto routine =
        HttpUtil::RequestBehaviour()->StartRoutine(WaitUntilReachable(state, timeout, 0.5f, [&] { return cancel; }));
    meanwhile();
    app.StepUntil([&] { return !routine; });
    return state.Result;
  };
  const auto restore = [] { AppSettings::Override("reachability", "carrier"); };
  EXPECT_EQ(wait(2, [] {}), WaitResult::Timeout);
  EXPECT_TRUE(app.Logged("NetworkReadiness: timeout after 2s, reachability=NotReachable"));
  EXPECT_EQ(wait(2, restore), WaitResult::Ready);
  // Network and cancellation arrive together, and cancellation wins. The flag is never reset, so
  // this case has to come last.
  EXPECT_EQ(wait(2, [&] { restore(), cancel = true; }), WaitResult::Cancelled);
}

TEST_F(HttpLayerTest, ScriptsLayerTheDefaultHeadersOfWebRequests) {
  // Values from Set hide those from SetDefault, and functions run when the headers are gathered.
  // An empty A hides "1" and is not sent, B removes its own default yet still delivers "computed",
  // and C throws, which drops it instead of falling back to "3". Setting E to nil removes it. A
  // failed assert would replace "no error".
  EXPECT_EQ(app.LuaError(R"(
    Headers = Host.GamePlay.HttpHeaders
    Headers.SetDefault("A", "1")
    Headers.Set("A", "")
    Headers.SetDefault("B", "fixed")
    Headers.SetDefault("B", function() Headers.RemoveDefault("B") return "computed" end)
    Headers.SetDefault("C", "3")
    Headers.Set("C", function() error("broken") end)
    Headers.Set("D", "4")
    Headers.Set("E", "5")
    Headers.Set("E", nil)
    Headers.Set(nil, "6")
    assert(Headers.Get("A") == "" and Headers.Get("a") == nil and not Headers.Remove(nil))
    assert(Headers.FromLuaTable { A = "", "x" } == nil and Headers.FromLuaTable { N = 7 }.N == "7"))"),
            "no error");
  const auto& provider = Framework::KilnWebRequestAgentHelper::DefaultHeadersProvider();
  EXPECT_THAT(*provider(), ElementsAre(Pair("B", "computed"), Pair("D", "4")));
  EXPECT_TRUE(app.Logged("HttpHeaders: key is empty, ignored."));
  EXPECT_TRUE(app.Logged("HttpHeaders dynamic provider for 'C' threw: "));

  // Clear drops only the upper layer, so the defaults of A and C show again. B is missing because
  // its function removed it during the first gathering.
  HttpHeaders::Clear();
  EXPECT_THAT(*provider(), ElementsAre(Pair("A", "1"), Pair("C", "3")));
  HttpHeaders::ClearAll();
  EXPECT_EQ(provider(), nullptr);
}

TEST_F(HttpLayerTest, Transcodes) {
  EXPECT_EQ(HttpUtil::UrlEncode("a b/(*~_)\\é"), "a+b%2f(*~_)%5c%c3%a9");
  EXPECT_EQ(HttpUtil::QPEncode("a b/_=\n"), "a_b/=5F=3D=0A");
  // Broken escapes do not stop decoding: "%zz" becomes a question mark, and the cut-off "%4" stays
  // as it is.
  EXPECT_EQ(HttpUtil::UrlDecode("a+%2F%zz%41%4"), "a /?A%4");
  EXPECT_EQ(HttpUtil::QPDecode("a_=3d"), "a =");
  EXPECT_EQ(HttpUtil::UrlEncode("あ", "Shift_JIS"), "%82%a0");
  EXPECT_EQ(HttpUtil::UrlDecode("%82%a0", "Shift_JIS"), "あ");
  EXPECT_FALSE(UriTranscoder::SevenBitClean("é"));
  // Characters that are not hex digits count with their own code, so 1 and 2 give 1 * 16 + 2 = 18,
  // which is 0x12.
  EXPECT_EQ(UriTranscoder::Hex2Byte("%\x01\x02", 1), '\x12');
  EXPECT_THROW(UriTranscoder::Hex2Byte("%4", 1), Error);
  EXPECT_EQ(UriTranscoder::Byte2Hex(0xA9, UriTranscoder::UcHexChars), "A9");
  EXPECT_EQ(HttpUtil::QPEncode("a", "unheard-of"), "");
  EXPECT_THAT(app.TakeErrors(), ElementsAre(StartsWith("qpencode is error data : a  ")));
}

}  // namespace
}  // namespace Engine
