/*
 * Walks the start-up road from the version check through the download to the preload, and checks
 * what the player sees, what is logged and what the server is asked. A test on the fixture
 * publishes, sets its faults, launches, and then steps until a state is reached. That state must
 * be one the run before has not already met, because the log and the server's record run on across
 * restarts. Counts therefore start from a remembered index or a cleared record. The last test
 * calls two text helpers without an app.
 */
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "client/shell/procedures/procedure_check_version.h"
#include "client/shell/procedures/procedure_update_resources.h"
#include "runtime/core/threads.h"
#include "runtime/os/app_settings.h"
#include "tests/client/shell/start_up_road_fixture.h"
#include "tools/backend/replies.h"

namespace Testing {
namespace {

using namespace Runtime;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;

constexpr char kPreloaded[] = "Preload sequence completed!";
constexpr char kVersionCheck[] = "*/app/start/version/latest";

TEST_F(StartUpRoadTest, AFirstInstallAsksBeforeItFetchesAndASecondStartFetchesNothing) {
  Publish();
  Launch();
  StepUntilProcedure("UpdateResources");
  // The size varies with the packing, so only its form is checked; content large enough to be
  // shown in Mb would fail here.
  EXPECT_THAT(DialogText(), MatchesRegex(R"(Notice\|New content of [0-9.]+Kb is ready to download\.\|Quit\|Download)"));
  const auto versionChecks = server.Received(kVersionCheck);
  ASSERT_EQ(versionChecks.size(), 1u);
  EXPECT_TRUE(versionChecks[0].secure);
  EXPECT_EQ(versionChecks[0].body, R"({"version":"1.0.0","platform":"Android"})");
  EXPECT_THAT(TakeBundleRequests(), IsEmpty());

  PressDialog(3);
  StepUntilLogged(kPreloaded);
  EXPECT_EQ(DialogText(), "");
  EXPECT_THAT(TakeBundleRequests(), testing::Not(IsEmpty()));
  EXPECT_TRUE(Logged("Update resources complete with no errors."));
  EXPECT_TRUE(Logged("Scripts loading completed"));
  // The scripts came with the preload, and hear only of its end.
  EXPECT_FALSE(Logged("entered Preload"));

  // The first run's messages stay in the log, so a plain wait for kPreloaded would end at once.
  // Counting from here sees only the second run.
  const size_t before = app->Messages().size();
  Restart();
  app->StepUntil([&] { return CountLogged(kPreloaded, before) == 1; });
  EXPECT_EQ(CountLogged("Check resources complete, '0' resources need to update", before), 1);
  EXPECT_EQ(CountLogged("Updating version list...", before), 0);
  EXPECT_EQ(CountLogged("Updating resources...", before), 0);
  EXPECT_EQ(CountLogged("left Preload", before), 1);
  EXPECT_THAT(TakeBundleRequests(), IsEmpty());
}

TEST_F(StartUpRoadTest, AnUpdateFetchesOnlyTheBundleThatChanged) {
  Publish();
  Launch();
  StepUntilProcedure("UpdateResources");
  PressDialog(3);
  StepUntilLogged(kPreloaded);
  // Clears the requests of the first install, or they would be counted with the update's.
  TakeBundleRequests();

  assets["Configs/routeMap.json"] = R"({"route": "new map"})";
  Publish();
  Restart();
  // The quotes are part of the text, so '11' does not pass for '1'.
  StepUntilLogged("Check resources complete, '1' resources need to update");
  StepUntilProcedure("UpdateResources");
  PressDialog(3);
  // The first install logged this once already, so the second preload makes two.
  app->StepUntil([&] { return CountLogged(kPreloaded) == 2; });
  const auto fetched = TakeBundleRequests();
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_THAT(fetched[0], HasSubstr("/assets/Android/"));
}

TEST_F(StartUpRoadTest, AForcedUpdateStopsTheRoadAtItsDialog) {
  Publish();
  EditVersion([](Json& version) { version["forceUpdate"] = true; });
  Launch();
  app->StepUntil([&] { return !DialogText().empty(); });
  EXPECT_EQ(DialogText(), "Notice|A new version is available. Please update the game to continue.|Quit|Update");
  EXPECT_TRUE(Logged("Force updating triggered."));

  PressDialog(3);
  EXPECT_EQ(DialogText(), "");
  // Two seconds more show that a confirmed dialog neither lets the road go on nor asks the server
  // again.
  app->StepSeconds(2);
  EXPECT_EQ(Procedure(), "CheckVersion");
  EXPECT_EQ(server.Received(kVersionCheck).size(), 1u);
}

TEST_F(StartUpRoadTest, QuittingFromTheForcedUpdateStartsNoServicesOnTheWayOut) {
  Publish();
  EditVersion([](Json& version) { version["forceUpdate"] = true; });
  Launch();
  app->StepUntil([&] { return !DialogText().empty(); });
  PressDialog(2);
  EXPECT_TRUE(Logged("Application.Quit"));
  // Quit comes before the check, so that the whole shutdown is covered by it.
  app->Quit();
  EXPECT_FALSE(Logged("[Firebase] Initialized"));
}

TEST_F(StartUpRoadTest, DecliningTheDownloadQuitsWithoutFetchingAnything) {
  Publish();
  Launch();
  StepUntilProcedure("UpdateResources");
  PressDialog(2);
  EXPECT_TRUE(Logged("Application.Quit"));
  EXPECT_EQ(DialogText(), "");
  app->StepSeconds(1);
  EXPECT_FALSE(Logged("Start update resources..."));
  EXPECT_THAT(TakeBundleRequests(), IsEmpty());
}

TEST_F(StartUpRoadTest, AFailedVersionCheckOffersARetryThatAsksAgainAtOnce) {
  Publish();
  // Without kAlways the refusal passes: the retry below gets through with no ClearFaults, which
  // makes two requests in all.
  server.Refuse(kVersionCheck, 503);
  Launch();
  app->StepUntil([&] { return !NetworkErrorText().empty(); });
  EXPECT_THAT(NetworkErrorText(), MatchesRegex("Could not reach the server\\. .*\n\\(.*503.*\\)"));
  EXPECT_TRUE(Logged("Check version failure, error message is '"));

  PressRetry();
  EXPECT_EQ(NetworkErrorText(), "");
  StepUntilProcedure("UpdateResources");
  EXPECT_EQ(server.Received(kVersionCheck).size(), 2u);
}

TEST_F(StartUpRoadTest, AServerWhoseCertificateIsNotTrustedIsNotAsked) {
  Publish();
  // Must come before Launch, which hands the settings over. The connection then fails before a
  // request is sent, so the server has none on record.
  settings.erase("trustedCertificate");
  Launch();
  app->StepUntil([&] { return !NetworkErrorText().empty(); });
  EXPECT_EQ(Procedure(), "CheckVersion");
  EXPECT_THAT(server.Received(kVersionCheck), IsEmpty());
}

TEST_F(StartUpRoadTest, AnUnreadableVersionReplyShowsThePanelInsteadOfWaitingForEver) {
  Publish();
  server.Route(kVersionCheck, {.body = "<html>Down for maintenance</html>"});
  Launch();
  app->StepUntil([&] { return !NetworkErrorText().empty(); });
  EXPECT_EQ(NetworkErrorText(), "Could not reach the server. Check the connection and try again.");
  EXPECT_TRUE(Logged("OnGotVersionInfo: Failed to parse version info - "));
  EXPECT_TRUE(Logged("Failed fetch version info"));

  PressRetry();
  // The request is on record before its reply is handled, so the panel has to be awaited as well.
  app->StepUntil([&] { return server.Received(kVersionCheck).size() == 2 && !NetworkErrorText().empty(); });
  EXPECT_EQ(Procedure(), "CheckVersion");
}

TEST_F(StartUpRoadTest, ContentOfferedInTheClearFromAfarIsRefused) {
  Publish();
  const Path published = folder / "server/version.json";
  // Wraps the version as it was published, but names a content address in plain http. The handler
  // keeps its own copy of the path and reads the file at each call.
  server.Route(kVersionCheck, [published](const Backend::Request&) {
    const Json info = Json::parse(ReadFile(published));
    return Backend::JsonReply(
        {{"code", 200}, {"data", {{"cdnUrl", "http://content.invalid/"}, {"versionInfo", info}}}});
  });
  Launch();
  app->StepUntil([&] { return !NetworkErrorText().empty(); });
  EXPECT_EQ(Procedure(), "UpdateVersion");
  EXPECT_TRUE(Logged("Resources must come over https, or from this device."));

  PressRetry();
  // The retry runs the road again from its start, not from the step that failed, so CheckVersion
  // comes round once more.
  StepUntilLogged("Shutting the framework down (Restart)...");
  StepUntilProcedure("CheckVersion");
}

// A bundle spoilt on the way is fetched again before it is stored.
TEST_F(StartUpRoadTest, AFailedDownloadResumesSilentlyAndTheProgressGoesOn) {
  Publish();
  Launch();
  StepUntilProcedure("UpdateResources");
  // Set only now, because the version list also lies under /assets/. Set before Launch, the fault
  // could hit the list instead of a bundle.
  server.Corrupt("/assets/*");
  PressDialog(3);
  StepUntilLogged(kPreloaded);
  EXPECT_TRUE(Logged("failure with error message 'The hash code is "));
  EXPECT_TRUE(Logged("Network: update paused (download interruption detected)"));
  EXPECT_TRUE(Logged("Network: silent auto-resume attempt 1/3"));
  EXPECT_TRUE(Logged("Scripts loading completed"));
}

// Silent resumes after 1, 2 and 4 s, the network-interrupted dialog, and after the eighth resume in vain the
// download-failed dialog, whose confirmation restarts.
TEST_F(StartUpRoadTest, ADownloadThatKeepsFailingEndsAtTheRestart) {
  Publish();
  Launch();
  StepUntilProcedure("UpdateResources");
  server.Refuse("/assets/*", 503, Backend::HttpServer::kAlways);
  PressDialog(3);
  const std::string interrupted = "Notice|The download was interrupted.|Quit|Resume";
  app->StepUntil([&] { return DialogText() == interrupted; });
  for (int attempt = 1; attempt <= 3; ++attempt) {
    EXPECT_TRUE(Logged(fmt::format("Network: silent auto-resume attempt {}/3", attempt)));
  }

  // This dialog has to be gone before the next wait, which looks for the same text and would
  // otherwise end at once.
  PressDialog(3);
  EXPECT_EQ(DialogText(), "");
  app->StepUntil([&] { return DialogText() == interrupted; });
  PressDialog(3);
  const std::string failed = "Notice|The download could not be completed. Restart to try again.|Quit|Restart";
  app->StepUntil([&] { return DialogText() == failed; });
  EXPECT_TRUE(Logged("Network: auto recovery attempts exhausted, prompting user."));

  server.ClearFaults();
  PressDialog(3);
  // The old run still stands in UpdateResources, so a wait for that name means something only
  // after the shutdown is logged.
  StepUntilLogged("Shutting the framework down (Restart)...");
  StepUntilProcedure("UpdateResources");
  PressDialog(3);
  StepUntilLogged(kPreloaded);
}

TEST_F(StartUpRoadTest, ANetworkLostDuringTheDownloadAsksAtOnceAndItsReturnResumes) {
  Publish();
  Launch();
  StepUntilProcedure("UpdateResources");
  // Holds the bundles back, so the download cannot finish before the network is taken away.
  auto held = server.Hold("/assets/*");
  PressDialog(3);
  AppSettings::Override("reachability", "none");
  app->StepUntil([&] { return !DialogText().empty(); });
  EXPECT_EQ(DialogText(), "Notice|The download was interrupted.|Quit|Resume");
  EXPECT_TRUE(Logged("Network: watchdog detected network loss"));
  // A lost network is asked about at once; the silent attempts belong to transfers that fail while
  // the network is there.
  EXPECT_FALSE(Logged("silent auto-resume"));

  AppSettings::Override("reachability", "local");
  held.Release();
  // No button is pressed: the return of the network alone closes the dialog.
  app->StepUntil([&] { return DialogText().empty(); });
  EXPECT_TRUE(Logged("Network: watchdog detected network restored, resuming update"));
  StepUntilLogged(kPreloaded);
}

// StartUpRoadTest is a testing::Test already, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ResourceModeTest : public StartUpRoadTest, public testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(Modes, ResourceModeTest, testing::Values("package", "editor"),
                         [](const auto& mode) { return mode.param; });

TEST_P(ResourceModeTest, ALocalBuildGoesFromTheSplashToThePreloadWithoutTheServer) {
  Publish();
  Launch(GetParam());
  StepUntilLogged(kPreloaded);
  EXPECT_TRUE(Logged(GetParam() == "package" ? "Package resource mode detected." : "Editor resource mode detected."));
  EXPECT_THAT(server.Received(), IsEmpty());
  // Even where the preload builds the scripts' environment in its first frame.
  EXPECT_FALSE(Logged("entered Preload"));
}

// A way to spoil the scripts and the message the preload must then stop with. The change is made
// to the assets before they are packed.
struct PreloadFault {
  std::string name;
  std::function<void(Assets&)> spoil;
  std::string logged;
};

void PrintTo(const PreloadFault& fault, std::ostream* stream) { *stream << fault.name; }

class PreloadFaultTest : public StartUpRoadTest, public testing::WithParamInterface<PreloadFault> {};

// The first two fail while the scripts load. The third loads, and fails when a step meets the
// number 5 in place of NetworkManager.
const PreloadFault kPreloadFaults[] = {
    {"BrokenScripts", [](Assets& scripts) { scripts["Lua/Entry.lua.txt"] = "error('the scripts are broken')"; },
     "Preload stopped: the scripts could not be loaded."},
    {"MissingSchema", [](Assets& scripts) { scripts.erase("Protos/SpecProtos.proto.txt"); },
     "Preload stopped: the scripts could not be loaded."},
    {"FailingStep", [](Assets& scripts) { scripts["Lua/Entry.lua.txt"] += "\nNetworkManager = 5"; },
     "Preload stopped: A value from Lua is of the wrong kind"},
};

INSTANTIATE_TEST_SUITE_P(Faults, PreloadFaultTest, testing::ValuesIn(kPreloadFaults),
                         [](const auto& fault) { return fault.param.name; });

TEST_P(PreloadFaultTest, StopsThePreloadWithAWayOn) {
  GetParam().spoil(assets);
  Publish();
  Launch("package");
  app->StepUntil([&] { return !NetworkErrorText().empty(); });
  EXPECT_TRUE(Logged(GetParam().logged));
  EXPECT_FALSE(Logged(kPreloaded));
  EXPECT_EQ(Procedure(), "Preload");

  PressRetry();
  StepUntilLogged("Shutting the framework down (Restart)...");
  // The fault is still in the package, so the retry can be followed back to Preload but not
  // through it.
  StepUntilProcedure("Preload");
}

// Wherever the road is, and whoever calls, a restart comes back to the login screen, and leaves nothing behind.
TEST_F(StartUpRoadTest, RestartsFromAnyStageComeBackWithNothingLeftBehind) {
  Publish();
  Launch();
  // Launch is awaited after each restart, so that a later stage is reached by the new run and not
  // read from the old one.
  const auto restartAt = [&](std::string_view procedure) {
    StepUntilProcedure(procedure);
    Restart();
    StepUntilProcedure("Launch");
  };
  restartAt("Launch");
  restartAt("CheckVersion");
  restartAt("UpdateResources");
  // The bundles are downloaded once here; later restarts find them stored and pass without a
  // dialog.
  StepUntilProcedure("UpdateResources");
  PressDialog(3);
  restartAt("Preload");
  StepUntilLogged(kPreloaded);

  // The iterator holds a descriptor of its own while it goes through /proc/self/fd. It is in each
  // count, so it cancels out.
  const auto entries = [](const char* folder) {
    return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
  };
  // The workers' pool grows with the work queued, to a few threads at most, and keeps them: on a busy machine it may
  // grow after the first restart. Its threads are no leak, so they are left out.
  const auto held = [&] {
    const auto threads = entries("/proc/self/task") - std::ptrdiff_t(Workers::ThreadCount());
    return std::tuple(Object::LiveCount(), threads, entries("/proc/self/fd"));
  };
  // Compares each figure by itself. A plain > on the tuples stops at the first difference: (9, 5,
  // 12) would not count as grown from (10, 5, 8), though four more files are open.
  const auto grown = [&](const auto& before) {
    const auto now = held();
    return std::get<0>(now) > std::get<0>(before) || std::get<1>(now) > std::get<1>(before) ||
           std::get<2>(now) > std::get<2>(before);
  };
  const auto settle = [&] {
    // Read before the restart, so the wait ends only at a preload that comes after it.
    const int done = CountLogged(kPreloaded);
    Restart();
    app->StepUntil([&] { return CountLogged(kPreloaded) > done; });
    app->StepUntilIdle();
    app->Step(5);
  };
  settle();
  // The baseline is taken after one restart, so what is set up once is not taken for growth. One
  // object left behind at each restart would show as 19 more at the end.
  const auto once = held();
  for (int restart = 0; restart < 19; ++restart) settle();
  // A worker or a connection may take a while to wind down, the longer on a busy machine.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Ends as soon as nothing has grown, so a quick machine does not wait the ten seconds.
  while (grown(once) && std::chrono::steady_clock::now() < deadline) {
    app->Step();
    std::this_thread::yield();
  }
  EXPECT_FALSE(grown(once)) << "live objects, threads and open files: " << testing::PrintToString(held())
                            << " after twenty restarts, " << testing::PrintToString(once) << " after one";
}

TEST(UpdateTextsTest, SizesAndPrefixesReadAsTheServerAndThePlayerExpect) {
  using GamePlay::ProcedureUpdateResources;
  // The unit is chosen by the bytes before rounding: 1,048,575 / 1024 is just under 1024, which
  // stays in Kb and rounds up to 1024.0.
  EXPECT_EQ(ProcedureUpdateResources::GetByteLengthString(1'048'575), "1024.0Kb");
  EXPECT_EQ(ProcedureUpdateResources::GetByteLengthString(1'048'576), "1.0Mb");
  EXPECT_EQ(ProcedureUpdateResources::GetByteLengthString(0), "0.0Kb");
  // Five times 2^30 bytes are 5 * 1024 Mb; a size this large keeps Mb as its unit.
  EXPECT_EQ(ProcedureUpdateResources::GetByteLengthString(int64_t{5} << 30), "5120.0Mb");

  // Both slashes at the end are dropped before the path is joined on. A missing address or an
  // empty platform gives empty text rather than half an address.
  EXPECT_EQ(GamePlay::BuildUpdatePrefixUri("https://cdn.example//", "Android"), "https://cdn.example/assets/Android");
  EXPECT_EQ(GamePlay::BuildUpdatePrefixUri("https://cdn.example", "IOS"), "https://cdn.example/assets/IOS");
  EXPECT_EQ(GamePlay::BuildUpdatePrefixUri(std::nullopt, "Android"), "");
  EXPECT_EQ(GamePlay::BuildUpdatePrefixUri("https://cdn.example", ""), "");
}

}  // namespace
}  // namespace Testing
