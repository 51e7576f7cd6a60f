/*
 * Tests the log SDK from its values and queue up to uploads against a test service. Commit sends a
 * real-time request to a bounded queue that a loop empties in batches, while other requests are
 * written to a file that is uploaded when the app leaves the foreground. The SDK works on its own
 * while the tests wait, so they follow it by the lines it prints and the records that arrive. Its
 * state is shared and set up once, so apart from the checks of misuse, each LogSdkTest begins with
 * Init.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <numeric>

#include "client/telemetry/logsdk/qx_log.h"
#include "client/telemetry/logsdk/qx_log_kit.h"
#include "client/telemetry/logsdk/qx_log_uploader.h"
#include "client/telemetry/logsdk/qx_offline_logger.h"
#include "client/telemetry/logsdk/realtime_data_handler.h"
#include "client/telemetry/logsdk/server_response.h"
#include "runtime/scene/time.h"
#include "tests/client/telemetry/log_service_test.h"

namespace Engine {
namespace {

using namespace Runtime;
using Backend::LogService;
using testing::ElementsAre;
using testing::SizeIs;
using testing::StrEq;
using testing::ThrowsMessage;

// Collects lines of every level in one list. The lock is needed because the SDK may print from its
// own threads while a test counts.
class RecordingPrinter final : public ILogPrinter {
 public:
  void Log(std::string_view msg) override {
    const std::scoped_lock lock(m_Mutex);
    m_Lines.emplace_back(msg);
  }
  void LogW(std::string_view msg) override { Log(msg); }
  void LogE(std::string_view msg) override { Log(msg); }
  void LogForBusiness(std::string_view msg) override { Log(msg); }
  void LogException(const std::exception& error) override { Log(error.what()); }

  // Counts the lines that contain the piece, so an empty piece counts them all.
  int Count(std::string_view piece) const {
    const std::scoped_lock lock(m_Mutex);
    return std::ranges::count_if(m_Lines, [&](const std::string& line) { return Contains(line, piece); });
  }

 private:
  mutable std::mutex m_Mutex;
  std::vector<std::string> m_Lines;
};

// The 0 is raised to the lowest interval, one second, as the test of the limits shows.
struct EverySecond final : RealtimeConfig {
  int UploadIntervalInSeconds() const override { return 0; }
};

struct InFolder final : DefaultOfflineConfig {
  explicit InFolder(std::string folder) : DefaultOfflineConfig(true), folder(std::move(folder)) {}
  std::string GetOfflineLogDir() const override { return folder; }

  std::string folder;
};

struct FilesOnly final : ILogBusiness {
  std::string GetBusiness() const override { return "files-only"; }
  bool EnableRealtime() const override { return false; }
};

// T is taken as it comes and not converted, so that a value like 1u reaches the constructor with
// its own type and can be refused there.
template <class T>
QXPair Pair(std::string key, T value) {
  return std::make_shared<QXPairItem>(std::move(key), std::move(value));
}

// The number travels in the body as its type, where NumbersReceived finds it, so that lost or
// reordered records show.
LogRequest Numbered(int number) { return LogRequest("vaku-game").AddBodyItem(QXPairItem::Type(number)).Realtime(true); }

class LogSdkTest : public Testing::LogServiceTest {
 protected:
  // The null business is passed over, and the other three yield just two keys, since two of them
  // share "vaku-game".
  void Init(bool debuggable = true) {
    QXLogKit::SetLogPrinter(printer);
    QXLog::Init(QXLogConfig::Builder()
                    .Debuggable(debuggable)
                    .AppId("app")
                    .Secret("hush")
                    .PostRequester(std::make_shared<KilnQXLogRequester>())
                    .RealtimeConfig(std::make_shared<EverySecond>())
                    .OfflineConfig(std::make_shared<InFolder>(folder))
                    .Businesses({std::make_shared<NetworkMonitorLogBusiness>(), nullptr,
                                 std::make_shared<ErrorReportLogBusiness>(), std::make_shared<FilesOnly>()})
                    .Build());
  }

  // Lines are counted from the start of the test, so waiting for a second success takes times = 2.
  void AwaitPrint(std::string_view piece, int times = 1) {
    PumpUntil([&] { return printer->Count(piece) >= times; });
  }

  std::vector<int> NumbersReceived() {
    std::vector<int> numbers;
    for (const JsonNode& record : service.Records()) numbers.push_back(record["json_body"]["type"].Int());
    return numbers;
  }

  const std::shared_ptr<RecordingPrinter> printer = std::make_shared<RecordingPrinter>();
  const Path folder = app.Folder() / "logfile";
};

TEST(LogPairsTest, PairsKeepTheirKindAndTheirFirstPlace) {
  QXPairs pairs;
  // The null pair, the empty key and the null value are left out. The second msg replaces the
  // first value but keeps its place in front. 1 << 60 must stay a whole number, as a double could
  // not hold all its neighbours, and 0.1f is written in its short form.
  for (const QXPair& pair : {QXPairItem::Msg("old"), QXPair(), Pair("", 1), Pair("none", nullptr), Pair("ratio", 0.1f),
                             QXPairItem::EndTime(1LL << 60), QXPairItem::Mute(true), Pair("msg", "灯")}) {
    pairs.AddPair(pair);
  }
  EXPECT_EQ(WriteJson(pairs.ToJson()), R"({"msg":"灯","ratio":0.1,"endTime":1152921504606846976,"mute":true})");
  EXPECT_EQ(QXLogRecord{.bz_1 = "a"}.ToString(),
            "{\n  \"bz_1\": \"a\",\n  \"bz_2\": \"\",\n  \"bz_3\": \"\",\n  \"json_body\": {},\n  \"extra\": {}\n}");

  // Kinds outside the supported ones are refused, not converted, even where the value would fit. A
  // log must not be a bare number either.
  const auto refused = ThrowsMessage<Error>(StrEq("value class is not supported"));
  EXPECT_THAT([] { Pair("a", 1u); }, refused);
  EXPECT_THAT([] { Pair("a", int16_t{1}); }, refused);
  EXPECT_THAT([] { Pair("a", 'c'); }, refused);
  EXPECT_THAT([] { QXPairItem::Log(JsonNode::Parse("1", "")); }, refused);
}

TEST(LogQueueTest, LimitsHaveFloors) {
  // All three arguments are too low and are raised, to 100 records, 10 in a batch and one second.
  // The record with number 101 in line pushes out the first, so the batch starts at 1.
  RealtimeDataHandler queue(50, 5, 0);
  for (int i = 0; i < 101; ++i) queue.LogRecord(Numbered(i));
  const auto batch = queue.GetCurrentRecord();
  ASSERT_THAT(batch, SizeIs(10));
  EXPECT_EQ(batch[0].body.ToJson()["type"], 1);
  EXPECT_EQ(queue.GetRealtimeUploadIntervalInSeconds(), 1);
}

TEST(ServerResponseTest, RepliesAreReadOrCountAsIllegal) {
  // Each row gives the text, the code, the message and the cooling time. The time in "ct" counts
  // with code 600 alone, so 500 with 3 still yields 60, and so does a missing "ct". A missing code
  // becomes -1. A number too large for the time makes the whole reply illegal.
  const std::tuple<const char*, int, const char*, int> replies[] = {
      {R"({"ec": 0, "em": "ok", "data": 1})", 0, "ok", 0},
      {ServerResponse::TEST_CHANNEL_COOLED_RESPONSE, 600, "Channel Cooled", 6},
      {R"({"ec": 600, "em": null})", 600, "", 60},
      {R"({"ec": 500, "data": {"ct": 3}})", 500, "", 60},
      {"{}", -1, "", 60},
      {"[]", -1, "illegal response", 60},
      {"<html>", -1, "illegal response", 60},
      {R"({"ec": 600, "data": {"ct": 1e99}})", -1, "illegal response", 60}};
  for (const auto& [text, code, message, seconds] : replies) {
    const ServerResponse response = ServerResponse::Parse(text);
    EXPECT_THAT(std::tie(response.ec, response.em, response.coolTimeInSecond),
                testing::FieldsAre(code, message, seconds))
        << text;
  }
}

TEST_F(LogSdkTest, MisuseIsRaisedAndBadRequestsAreDropped) {
  using State = QXLogIllegalStateException;
  using Params = QXLogIllegalParamsException;
  // These checks must run before Init, as they need an SDK that is not set up.
  EXPECT_THAT([] { QXLog::Init(nullptr); }, ThrowsMessage<Params>(StrEq("config is null")));
  EXPECT_THAT([] { QXLog::Business("vaku-game"); }, ThrowsMessage<State>(StrEq("qxlog has not been init yet")));
  EXPECT_THAT([] { QXLogConfig::Builder().Secret(""); }, ThrowsMessage<State>(StrEq("secret must not be null")));
  Init();
  // A second QXLog::Init is only noted in the log, and its Debuggable(false) changes nothing.
  // QXLogKit::Init throws in the same case.
  Init(false);
  EXPECT_THAT(QXLogKit::GetRegisterBusinessKey(), ElementsAre("files-only", "vaku-game"));
  EXPECT_THAT([] { QXLogKit::Init({}); }, ThrowsMessage<State>(StrEq("method init couldn't be called twice")));
  EXPECT_THAT([] { QXLog::Business(""); }, ThrowsMessage<Params>(StrEq("business should not be null")));
  EXPECT_THAT([] { QXLog::Business("x"); }, ThrowsMessage<Params>(StrEq("x has not registered")));

  // Once a request exists, its faults no longer throw: an empty body, an unknown business and a
  // real-time request to a business without it are each dropped with one line.
  QXLog::Business("vaku-game").Commit();
  LogRequest("x").AddBodyItem(QXPairItem::Id("1")).Commit();
  QXLog::Business("files-only").AddBodyItem(QXPairItem::Id("1")).Realtime(true).Commit();
  for (const char* line : {"[QXLog] already init", "invalid log request: {\n  \"business\": \"vaku-game\"",
                           "x not register", "files-only --> log failed cause enableRealtime = false"}) {
    EXPECT_EQ(printer->Count(line), 1) << line;
  }
}

TEST_F(LogSdkTest, BurstKeepsItsNewestRecordsAndLeavesInBatches) {
  Init();
  // The queue keeps the newest 200, so 0 to 49 are lost and 50 to 249 go out as two batches of
  // 100.
  for (int i = 0; i < 250; ++i) Numbered(i).Commit();
  AwaitPrint("take 0 records");
  Numbered(250).Commit();  // wakes the loop
  // The third success is the batch with record 250 alone, committed when the loop had already run
  // dry.
  AwaitPrint("---> success", 3);

  std::vector<int> expected(201);
  std::iota(expected.begin(), expected.end(), 50);
  EXPECT_EQ(NumbersReceived(), expected);
  EXPECT_THAT(service.Batches()[0]["list"].Elements(), SizeIs(100));

  std::vector<std::string> members;
  for (const auto& [name, value] : service.Batches()[0].Members()) members.emplace_back(name);
  EXPECT_EQ(Join(members, " "),
            "appID secret net carrier os rom brand mobile_type channel userid lat lng i_v o_v deviceId log_t list");
  EXPECT_EQ(service.Batches()[0]["secret"].Text(), "hush");
  // The secret is sent with the batch but must not show up in the printed lines.
  EXPECT_EQ(printer->Count("hush"), 0);
  EXPECT_TRUE(backend.Received()[0].secure);
  EXPECT_EQ(backend.Received()[0].headers.Find("Content-Type"), "application/json");
}

TEST_F(LogSdkTest, CooledChannelDropsRecordsUntilTheBackOffIsOver) {
  Init();
  service.CoolDown(2);
  const int64_t start = QXLogKit::Now();
  Numbered(1).Commit();
  AwaitPrint("error: Channel Cooled");
  // This record comes during the back-off and is dropped at once, not kept for later.
  Numbered(2).Commit();
  EXPECT_EQ(printer->Count("channel cooled, drop log record"), 1);

  AwaitPrint("take 0 records");
  EXPECT_GE(QXLogKit::Now() - start, 4000);  // an interval on either side of the back-off
  Numbered(3).Commit();
  AwaitPrint("---> success");
  // Record 1 did reach the service, although the reply refused it; it is not sent again.
  EXPECT_THAT(NumbersReceived(), ElementsAre(1, 3));
}

TEST_F(LogSdkTest, FailedBatchIsLostAndOnlyTheBodyOfAReplyCounts) {
  Init();
  // Three replies go wrong in three ways: none at all, one that is not JSON, and a status of 500
  // with code 0 in its body, which counts as success. That each take finds one record shows that a
  // failed batch is not put back.
  backend.Cut(LogService::kRealtimePath, 1);
  Numbered(1).Commit();
  AwaitPrint("Request exception: https://");
  backend.Route(LogService::kRealtimePath, {.body = "<html>"});
  Numbered(2).Commit();
  AwaitPrint("error: illegal response");
  backend.Route(LogService::kRealtimePath, {.status = 500, .body = R"({"ec": 0})"});
  Numbered(3).Commit();
  AwaitPrint("---> success");
  EXPECT_EQ(printer->Count("take 1 records"), 3);
}

TEST_F(LogSdkTest, BackgroundParksTheUploads) {
  Init();
  Numbered(1).Commit();
  AwaitPrint("---> success");
  LogRequestManager::GetInstance().OnAppExit();
  Numbered(2).Commit();
  AwaitPrint("tryTriggerUpload but app background");
  // Longer than the upload interval of one second, so an upload that was not parked would have
  // arrived by then.
  const int64_t until = QXLogKit::Now() + 1500;
  PumpUntil([&] { return QXLogKit::Now() > until; });
  EXPECT_THAT(NumbersReceived(), ElementsAre(1));
  LogRequestManager::GetInstance().OnAppEnter();
  AwaitPrint("---> success", 2);
}

TEST_F(LogSdkTest, QuittingAbortsThePostInFlight) {
  Init();
  // The reply is held throughout, so the post can end only by being aborted; the printed lines
  // must show an exception and no timeout.
  const auto silence = backend.Hold(LogService::kRealtimePath);
  Numbered(1).Commit();
  PumpUntil([&] { return !backend.Received().empty(); });
  app.Quit();
  EXPECT_EQ(printer->Count("Request exception"), 1);
  EXPECT_EQ(printer->Count("Request timeout"), 0);
}

TEST_F(LogSdkTest, OfflineFileStaysUntilTheServiceHasTakenIt) {
  Init();
  // The JSON around the text takes 15 characters, so this body fills the limit exactly and the one
  // with a further character is too large.
  const std::string fitting(QXOfflineLogger::MAX_BODY_SIZE - 15, 'x');
  QXLog::Business("vaku-game").AddBodyItem(QXPairItem::Msg(fitting + "灯")).Commit();
  QXLog::Business("vaku-game").ThirdLBusiness("c").AddBodyItem(QXPairItem::Msg(fitting)).Commit();
  AwaitPrint("offline log written to: " + (folder / "qxlog_2").string());
  EXPECT_EQ(printer->Count("too large, drop it, body size is 11265"), 1);

  // Leaving the foreground is what starts the upload of the file, and the wall clock decides
  // whether it is due.
  const auto leaveAtMinute = [](int minute) {
    Time::SetWall(1'700'000'000'000 + minute * 60'000);
    LogRequestManager::GetInstance().OnAppExit();
  };
  backend.Refuse(LogService::kOfflinePath, 404);
  leaveAtMinute(0);
  AwaitPrint("upload offline file failed");
  // Minute 4 is too close to the failed attempt of minute 0 and sends nothing; minute 6 tries
  // again. That makes two posts, and the file is removed after the second.
  leaveAtMinute(4);
  EXPECT_EQ(printer->Count("within five minutes"), 1);
  leaveAtMinute(6);
  PumpUntil([&] { return std::filesystem::is_empty(folder); });
  ASSERT_THAT(backend.Received(), SizeIs(2));
  EXPECT_EQ(backend.Received()[1].query, "fr=");
  // The line before the body names the business and its parts, with null for those not set.
  EXPECT_EQ(service.OfflineFiles().back(), "vaku-game|null|c|null\n{\n  \"msg\": \"" + fitting + "\"\n}\n");
}

TEST_F(LogSdkTest, IsSilentUnlessDebuggable) {
  Init(false);
  // This body is over the limit, so its drop would be printed if the SDK were debuggable.
  QXLog::Business("vaku-game").AddBodyItem(QXPairItem::Msg(std::string(20000, 'x'))).Commit();
  Numbered(1).Commit();
  // With nothing printed there is no line to wait for, so the arrival at the service marks the
  // end.
  PumpUntil([&] { return !service.Records().empty(); });
  EXPECT_EQ(printer->Count(""), 0);
}

}  // namespace
}  // namespace Engine
