/*
 * Disturbs the update of an installed game and checks that one whole version stays stored. One
 * test lets the server send a faulty bundle or list, sees the update refused over two starts, then
 * mends the server and lets it finish. The other kills the real client process around its
 * download, and then runs it to the end. Both read the stored list from disk and decipher the
 * bundles that it names, so they do not rely on what the app says of itself.
 */
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "framework/base/entry.h"
#include "framework/resources/resource_component.h"
#include "framework/resources/resource_folder.h"
#include "runtime/assets/archive.h"
#include "runtime/core/compression.h"
#include "tests/client/shell/sample_game_fixture.h"
#include "tools/pack/zip_writer.h"

namespace Testing {
namespace {

using namespace Runtime;

// The bundle of the login form, which is read file by file: its stored form is its plain form.
constexpr char kFaulty[] = "UI";

// One way for the content server to send a second version that must not be installed.
struct UpdateFault {
  // Spoil skips the hooks that are left empty; each fault below sets one of the three.
  std::string name;
  std::function<Bytes(const Bytes&)> replace;   // the bundle's plain form, with a list that agrees
  std::function<void(BundleInfo&)> misstate;    // what the list says of it
  std::function<void(Backend::Server&)> spoil;  // on the way
  std::string logged;
};

void PrintTo(const UpdateFault& fault, std::ostream* stream) { *stream << fault.name; }

const UpdateFault kFaults[] = {
    {.name = "NotAnArchive",
     .replace = [](const Bytes&) { return Bytes("a bundle that is not a zip"); },
     .logged = "Cannot open 'UI'"},
    {.name = "MemberLeadingUp",
     .replace = [](const Bytes&) { return Pack::WriteZip({{"../x", "escaped"}}, Pack::ZipMethod::Deflate); },
     .logged = "the name '../x' leads outside it"},
    {.name = "AbsoluteMember",
     .replace = [](const Bytes&) { return Pack::WriteZip({{"/tmp/x", "escaped"}}, Pack::ZipMethod::Store); },
     .logged = "the name '/tmp/x' leads outside it"},
    {.name = "TruncatedTransfer",
     .spoil = [](Backend::Server& server) { server.Cut("*/UI.*", 200, Backend::HttpServer::kAlways); },
     .logged = "failure with error message '"},
    {.name = "MisstatedLength",
     .misstate = [](BundleInfo& bundle) { bundle.plain.length -= 10; },
     .logged = "holds more than"},
    {.name = "WrongCrc",
     .misstate = [](BundleInfo& bundle) { bundle.plain.hashCode ^= 1; },
     .logged = "The hash code is"},
};

// The sample game, installed, and updated by the next version that is published.
class UpdateSafetyTest : public SampleGameTest {
 protected:
  // Looked up at each call, since a restart replaces the component.
  static Framework::ResourceComponent& Resources() {
    return *Framework::Entry::GetComponent<Framework::ResourceComponent>();
  }

  // Reads the disk, so it also works while no app runs.
  VersionList Stored() const { return Framework::ResourceFolder(folder / "data/Resources").ReadList(); }
  int PublishedVersion() const { return Json::parse(ReadFile(folder / "server/version.json"))["versionCode"]; }

  // The stored list names only bundles that are here and whole.
  void ExpectWhole(int version) const {
    const VersionList list = Stored();
    ASSERT_EQ(list.Version(), version);
    for (const BundleInfo& bundle : list.Bundles()) {
      const auto stored = ReadFileIfPresent(folder / "data/Resources" / bundle.FileName());
      ASSERT_TRUE(stored) << bundle.name;
      // A file that is there but damaged shows here, by a throw.
      EXPECT_NO_THROW(bundle.Decipher(ApplyKeystream, *stored)) << bundle.name;
    }
  }

  // With a change to `bundles` of the sample's: those that hold the files that are named.
  void PublishNext(std::initializer_list<std::string_view> files = {"Prefab/UI/next.bytes"}) {
    // The count goes into the seed, so each version brings other bytes: Prefab/UI/next.bytes, 20
    // characters long, has the seed 120 the first time and 220 the second.
    ++m_Published;
    for (const std::string_view file : files)
      folder.Write(Path("content/Assets/Main") / file, Noise(200'000, m_Published * 100 + file.size()));
    Publish();
  }

 private:
  int m_Published = 0;
};

// From an install of the sample game, a second version is published with one fault.
class UpdateFaultTest : public UpdateSafetyTest, public testing::WithParamInterface<UpdateFault> {
 protected:
  // Rewrites what the server holds of the faulty bundle and its list, as a server at fault would.
  void Spoil(const UpdateFault& fault) {
    if (fault.spoil) fault.spoil(server);
    if (!fault.replace && !fault.misstate) return;
    const Path published = folder / "server";
    const Json version = Json::parse(ReadFile(published / "version.json"));
    // The JSON holds the hash as a signed number and the file name wants it unsigned: -1 becomes
    // 4294967295. It is turned back when version.json is rewritten.
    const auto listHash = static_cast<uint32_t>(version["versionListHashCode"].get<int32_t>());
    const auto unzip = [](const Bytes& bytes) { return Gunzip(bytes, Archive::kLargestFile); };
    const VersionList list = VersionList::Parse(unzip(ReadFile(published / VersionList::FileNameOnServer(listHash))));

    std::vector<BundleInfo> bundles = list.Bundles();
    // A reference into bundles, so the changes below go into the list that is written from them.
    BundleInfo& bundle = *std::ranges::find(bundles, kFaulty, &BundleInfo::name);
    Bytes plain = unzip(ReadFile(published / bundle.FileName()));
    if (fault.replace) plain = fault.replace(plain);
    const Bytes compressed = Gzip(plain);
    // The list agrees with the replaced bundle, so checksums cannot give it away and its content
    // has to be refused. A misstatement is made only after this, or it would be overwritten.
    bundle.plain = Fingerprint::Of(plain);
    bundle.compressed = Fingerprint::Of(compressed);
    folder.Write(Path("server") / bundle.FileName(), compressed);
    if (fault.misstate) fault.misstate(bundle);

    // Goes from the inside out: the bundle's entry, the list, then version.json, since each
    // carries the length and hash of the one before.
    const std::string text = VersionList(list.Version(), bundles).Write();
    const Fingerprint plainList = Fingerprint::Of(text);
    const Bytes compressedList = Gzip(text);
    folder.Write(Path("server") / VersionList::FileNameOnServer(plainList.hashCode), compressedList);
    EditVersion([&](Json& info) {
      info["versionListLength"] = plainList.length;
      info["versionListHashCode"] = static_cast<int32_t>(plainList.hashCode);
      info["versionListCompressedLength"] = compressedList.size();
      info["versionListCompressedHashCode"] = static_cast<int32_t>(Crc32(compressedList));
    });
  }

  void RestartToTheDownload(int inUse) {
    Restart();
    // The run before may still stand in UpdateResources, so Launch is awaited first.
    StepUntilProcedure("Launch");
    StepUntilProcedure("UpdateResources");
    app->StepUntil([&] { return Shows("main_login(Clone)"); });
    EXPECT_EQ(Resources().InternalResourceVersion(), inUse);
    ExpectWhole(inUse);
  }
};

INSTANTIATE_TEST_SUITE_P(Faults, UpdateFaultTest, testing::ValuesIn(kFaults),
                         [](const auto& fault) { return fault.param.name; });

TEST_P(UpdateFaultTest, IsRefusedAndTheFirstVersionStaysWholeUntilTheServerIsMended) {
  ToLoginPrompt();
  const int first = Stored().Version();
  PublishNext();
  Spoil(GetParam());

  RestartToTheDownload(first);
  const size_t before = app->Messages().size();
  PressDialog(3);
  StepUntilLogged("Network: update paused (download interruption detected)");
  EXPECT_EQ(CountLogged("Update resource 'UI' failure with error message '", before), 1);
  EXPECT_EQ(CountLogged(GetParam().logged, before), 1) << testing::PrintToString(app->Messages());
  ExpectWhole(first);

  // Still broken: the first version is what starts, and it is offered again.
  RestartToTheDownload(first);

  // ClearFaults ends the faults on the way, and Publish writes anew what Spoil changed on disk;
  // the parameter may be of either kind.
  server.ClearFaults();
  Publish();
  RestartToTheDownload(first);
  PressDialog(3);
  app->StepUntil([&] { return OnTop(kLoginButton); });
  EXPECT_NE(Resources().InternalResourceVersion(), first);
  ExpectWhole(Resources().InternalResourceVersion());
}

// The client itself, killed at a moment of its update that a seeded draw picks; the next start must finish the job.
class KilledClient {
 public:
  KilledClient(const std::vector<std::string>& arguments) {
    // The pointers lead into arguments, which must live until the fork. The array is built before
    // it, so the child only redirects its output and calls execv, which needs the null at the end.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    m_Process = fork();
    if (m_Process == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execv(argv[0], argv.data());
      // Reached only if execv fails. _exit skips the exit handlers and the buffered output that
      // the child copied from the test.
      _exit(127);
    }
  }
  // A copy would kill and await the same process a second time.
  KilledClient(const KilledClient&) = delete;
  ~KilledClient() { Kill(); }

  // Answers whether it was still running.
  bool Kill() {
    // Zero stands for already killed, -1 for a failed fork. Neither may reach kill, which takes 0
    // for the caller's own process group and -1 for every process it may signal.
    if (m_Process <= 0) return false;
    const bool running = kill(m_Process, SIGKILL) == 0 && waitpid(m_Process, &m_Status, WNOHANG) == 0;
    // Waits until the process is gone, so it no longer writes while the test reads the data
    // folder.
    waitpid(m_Process, &m_Status, 0);
    m_Process = 0;
    return running;
  }

 private:
  pid_t m_Process = 0;
  int m_Status = 0;
};

TEST_F(UpdateSafetyTest, KilledAtRandomMomentsOfAnUpdateItKeepsOneVersionWholeAndTheNextStartFinishes) {
  constexpr int kRounds = 10;
  ToLoginPrompt();
  // The app in this process was needed for the install only; from here the client processes work
  // on its data folder.
  app->Quit();
  // The client taps the dialog's right button by itself, the one that starts the download.
  std::vector<std::string> command{fmt::format("{}/zuvi", ZUVI_BINARY_DIR),
                                   "--app",
                                   (folder / "app.zip").string(),
                                   "--data",
                                   (folder / "data").string(),
                                   "--headless",
                                   "--set",
                                   "autoplay=true",
                                   "--set",
                                   "autoplay.taps=ui_dialog(Clone)/Panel/Buttons/Right",
                                   "--set",
                                   "autoplay.goal=m_goLoginButton",
                                   "--set",
                                   "autoplay.timeout=180"};
  for (const auto& [key, value] : settings) {
    command.push_back("--set");
    command.push_back(fmt::format("{}={}", key, value));
  }

  std::mt19937 draw(15);
  int killed = 0;
  for (int round = 0; round < kRounds; ++round) {
    const int installed = Stored().Version();
    PublishNext({"Prefab/UI/next.bytes", "Configs/next.bytes", "Audio/next.bytes", "Clips/next.bytes"});
    // Requests left from the last round would make fetching true at once.
    server.ForgetReceived();
    {
      KilledClient client(command);
      // Before, while or after the bundles come.
      const auto fetching = [&] { return !TakeBundleRequests().empty(); };
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (round % 4 != 0 && !fetching() && std::chrono::steady_clock::now() < deadline) usleep(1000);
      // Rounds 0, 4 and 8 wait up to 3 s from the launch, perhaps before a bundle is asked for.
      // The other seven wait for the first request, and then up to 0.5 s more.
      usleep(std::uniform_int_distribution(0, round % 4 == 0 ? 3'000'000 : 500'000)(draw));
      killed += client.Kill();
    }
    const int stored = Stored().Version();
    // Old and new are both right, as the kill may come before or after the new list is stored.
    EXPECT_THAT(stored, testing::AnyOf(installed, PublishedVersion()));
    ExpectWhole(stored);

    const Path log = folder / "run.log";
    std::string whole;
    // The quotes keep spaces and line breaks in a value together for the shell; an argument may
    // not hold a single quote itself.
    for (const std::string& argument : command) whole += fmt::format("'{}' ", argument);
    // The same command, this time not killed, has to end with 0 on whatever the kill left.
    ASSERT_EQ(std::system(fmt::format("{} >'{}' 2>&1", whole, log.string()).c_str()), 0) << ReadFile(log);
    ExpectWhole(PublishedVersion());
  }
  // At least 8 of the 10 clients must still have been running, or the rounds would say little
  // about an interrupted update.
  EXPECT_GE(killed, kRounds - 2) << "the kills came too late";
}

}  // namespace
}  // namespace Testing
