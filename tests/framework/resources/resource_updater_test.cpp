/*
 * Tests how a folder of downloaded bundles is brought from one version to the next, with a real
 * server on this machine and without the rest of the application. A test changes the content,
 * publishes it, which packs it and gives a new client the list, and then has the client check,
 * update and finish. What matters is the folder afterwards: its stored list has to name bundles
 * that are whole, whatever replies, writes or kills came between. The last test runs the same
 * client in forked processes and kills them midway.
 */
#include "framework/resources/resource_updater.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "framework/download/download_queue.h"
#include "runtime/assets/bundles/bundle_set.h"
#include "runtime/core/compression.h"
#include "tests/runtime/net/loopback.h"
#include "tests/support/packed_content.h"

namespace Framework {
namespace {

using namespace Runtime;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// One run of the application, as far as updating goes.
class Client {
 public:
  // The closures given to the updater hold this object's address, so a Client must stay where it
  // was built. The fixture therefore builds it in place with emplace.
  Client(const Path& folder, std::string prefix) : m_Prefix(std::move(prefix)) {
    updater = Create<ResourceUpdater>(ResourceUpdater::Setup{
        .folder = ResourceFolder(folder),
        .findDownloads = [this] { return &queue; },
        .report = [this](const ResourceUpdateReport& report) { Note(report); },
    });
  }
  // The updater goes first, while the queue it finds through its closure still exists; the members
  // are destroyed only after this body.
  ~Client() {
    DestroyImmediate(updater);
    Object::FinishDestruction();
  }

  // Makes one frame of each poll: the downloads move on, then the updater, and then the condition
  // is looked at.
  void RunUntil(const std::function<bool()>& condition) {
    LoopbackTest::PumpUntil([&] {
      queue.Update(0);
      updater->Update();
      return condition();
    });
  }

  // Answers the error, or empty text.
  std::string FetchList(const Pack::Result& packed) {
    // Stays empty until one of the callbacks runs, which tells success, an empty text, from no
    // answer yet.
    std::optional<std::string> answer;
    updater->UpdateVersionList(m_Prefix, packed.plainList, packed.compressedList,
                               {[&](const std::string&, const std::string&) { answer = ""; },
                                [&](const std::string&, const std::string& error) { answer = error; }});
    RunUntil([&] { return answer.has_value(); });
    return answer.value_or("no answer");
  }

  // Answers how many bundles were removed, and how many are to be fetched.
  std::pair<int, int> Check() {
    std::optional<std::pair<int, int>> counts;
    // Needs a list from FetchList first, since the counts compare that list with the folder.
    updater->CheckResources([&](int, int removed, int missing, int64_t, int64_t) { counts = {removed, missing}; });
    RunUntil([&] { return counts.has_value(); });
    return counts.value();
  }

  void Start(int retries = 0) {
    // Forgets the last outcome, or Finish would return at once with the result of an earlier
    // update.
    result.reset();
    updater->UpdateResources(m_Prefix, retries, [this](ResourceGroup, bool succeeded) { result = succeeded; });
  }
  bool Finish() {
    RunUntil([&] { return result.has_value(); });
    return result == true;
  }
  // The comma operator runs the three calls from left to right and answers with Finish. The list
  // must have been fetched before.
  bool Update(int retries = 0) { return Check(), Start(retries), Finish(); }

  DownloadQueue queue;
  Handle<ResourceUpdater> updater;
  std::optional<bool> result;
  // A multiset, so a bundle that was stored twice shows up twice.
  std::multiset<std::string> succeeded;
  std::vector<std::string> failures;
  // Length told by the latest progress report, whichever bundle it was for.
  int received = 0;

 private:
  void Note(const ResourceUpdateReport& report) {
    using enum ResourceUpdateReport::Kind;
    if (report.kind == Changed) received = report.currentLength;
    if (report.kind == Success) succeeded.insert(report.name);
    if (report.kind == Failure) {
      // Gives lines such as "A 0/1 reason" for a first attempt when one retry is allowed, and "A
      // 1/1 reason" for that retry.
      failures.push_back(
          fmt::format("{} {}/{} {}", report.name, report.retryCount, report.totalRetryCount, report.errorMessage));
    }
  }

  std::string m_Prefix;
};

class ResourceUpdaterTest : public testing::Test {
 protected:
  void AddBundle(const std::string& name, LoadType loadType = LoadType::LoadFromFile, size_t length = 5000) {
    content.AddBundle(name, loadType);
    // The number of assets so far goes into the noise, 0 for the first bundle and 1 for the
    // second, so that bundles differ in content.
    SetAsset(name, Testing::Noise(length, assets.size()));
  }
  void SetAsset(const std::string& bundle, const std::string& text) {
    // AddAsset answers the full name, such as "Assets/Main/A/file.bytes". It becomes the key under
    // which the text is later read back and compared.
    assets[content.AddAsset(bundle + "/file.bytes", text)] = text;
  }

  // Starts the server, and a client that has the list.
  void Publish() {
    // The server lives on across calls while the client is replaced, so a second call acts like a
    // new run of the application over the same folder.
    if (!server) server.emplace().ServeContent(content.Server());
    packed = content.Pack();
    client.emplace(folder, Prefix());
    ASSERT_EQ(client->FetchList(*packed), "");
    // Drops the request for the list, so later counts cover bundles alone.
    server->ForgetReceived();
  }

  std::string Prefix() const { return server->Url("/assets/Android"); }
  Path StoredPath(const std::string& bundle) const { return folder / packed->list.FindBundle(bundle)->FileName(); }
  std::vector<std::string> StoredFiles() const {
    // Before anything is stored there may be no folder at all, which counts as empty.
    return std::filesystem::exists(folder) ? Archive::OpenFolder(folder)->List("") : std::vector<std::string>();
  }
  std::shared_ptr<BundleSet> Bundles() const {
    return BundleSet::Downloaded(client->updater->GetList(), folder, ApplyRepeatedKey);
  }
  void ExpectEveryAssetReads() const {
    for (const auto& [name, text] : assets) EXPECT_TRUE(Bundles()->Read(name) == text) << name;
  }

  Testing::PackedContent content;
  Testing::TempFolder data;
  const Path folder = data / "Resources";
  std::map<std::string, std::string> assets;
  std::optional<Pack::Result> packed;
  std::optional<Backend::Server> server;
  // Declared last and so destroyed first, while the server, the list and the folder are still
  // there.
  std::optional<Client> client;
};

TEST_F(ResourceUpdaterTest, SecondUpdateFetchesWhatChangedAndRemovesWhatWent) {
  for (const char* name : {"Kept", "Changed", "Gone"}) AddBundle(name);
  Publish();
  ASSERT_TRUE(client->Update());
  EXPECT_EQ(client->updater->CheckVersionList(packed->list.Version()), CheckVersionListResult::Updated);

  SetAsset("Changed", "new");
  // Extracting takes the asset out of the expected ones and yields its name, which is also its
  // path below the content folder.
  std::filesystem::remove(content.Content() / assets.extract("Assets/Main/Gone/file.bytes").key());
  EXPECT_EQ(client->updater->CheckVersionList(content.Pack().list.Version()), CheckVersionListResult::NeedUpdate);
  Publish();
  // The old Changed and Gone are to be removed, and the new Changed is to be fetched.
  EXPECT_EQ(client->Check(), std::pair(2, 1));
  client->Start();
  ASSERT_TRUE(client->Finish());

  ASSERT_EQ(server->Received().size(), 1);
  EXPECT_THAT(server->Received()[0].path, HasSubstr("/Changed."));
  EXPECT_THAT(StoredFiles(), ElementsAre(HasSubstr("Changed."), HasSubstr("Kept."), "VersionList.json"));
  ExpectEveryAssetReads();
}

// Until the new list is whole the old one stays, with all its bundles, and is what the client loads.
TEST_F(ResourceUpdaterTest, AnUpdateThatFailsLeavesTheOldVersionWholeAndInUse) {
  for (const char* name : {"Kept", "Changed", "Gone"}) AddBundle(name);
  Publish();
  ASSERT_TRUE(client->Update());
  const int first = packed->list.Version();
  const auto old = assets;

  SetAsset("Changed", "new");
  SetAsset("Added", "added");
  content.AddBundle("Added");
  std::filesystem::remove(content.Content() / assets.extract("Assets/Main/Gone/file.bytes").key());
  Publish();
  // Fails every attempt at Added while Changed can still be fetched, so the update ends half done.
  server->Refuse("*/Added.*", 503, Backend::HttpServer::kAlways);
  // Two go, the old Changed and Gone, and two are missing, the new Changed and Added.
  EXPECT_EQ(client->Check(), std::pair(2, 2));
  client->Start();
  EXPECT_FALSE(client->Finish());
  EXPECT_EQ(ResourceFolder(folder).ReadList().Version(), first);
  const auto& inUse = client->updater->GetListInUse();
  ASSERT_EQ(inUse->Version(), first);
  const auto oldBundles = BundleSet::Downloaded(inUse, folder, ApplyRepeatedKey);
  // Includes Gone and the old Changed: though counted for removal, they must stay readable until
  // the new version is complete.
  for (const auto& [name, text] : old) {
    EXPECT_TRUE(oldBundles->Read(name) == text) << name;
    EXPECT_TRUE(client->updater->IsReady(*inUse->FindBundleOf(name))) << name;
  }

  server->ClearFaults();
  server->ForgetReceived();
  // A new client knows nothing of the failed run, so whatever it doesn't fetch again it must have
  // found in the folder.
  Publish();
  EXPECT_EQ(client->Check(), std::pair(2, 1)) << "what was stored is not fetched again";
  client->Start();
  ASSERT_TRUE(client->Finish());
  EXPECT_THAT(server->Received(), ElementsAre(testing::Field(&Backend::Request::path, HasSubstr("/Added."))));
  EXPECT_EQ(ResourceFolder(folder).ReadList().Version(), packed->list.Version());
  // The two lists differ only while an update is unfinished; afterwards the new one is in use.
  EXPECT_EQ(client->updater->GetListInUse(), client->updater->GetList());
  EXPECT_THAT(StoredFiles(),
              ElementsAre(HasSubstr("Added."), HasSubstr("Changed."), HasSubstr("Kept."), "VersionList.json"));
  ExpectEveryAssetReads();

  // A list whose bundles are all here already is stored by the check.
  std::filesystem::remove(content.Content() / assets.extract("Assets/Main/Added/file.bytes").key());
  Publish();
  // Added is the one to remove and nothing is missing, so no update is started before the stored
  // list is compared.
  EXPECT_EQ(client->Check(), std::pair(1, 0));
  EXPECT_EQ(ResourceFolder(folder).ReadList().Version(), packed->list.Version());
  EXPECT_THAT(StoredFiles(), ElementsAre(HasSubstr("Changed."), HasSubstr("Kept."), "VersionList.json"));
}

TEST_F(ResourceUpdaterTest, SpoiltRepliesAreRetriedAndNeverStored) {
  AddBundle("A", LoadType::LoadFromMemoryAndDecrypt);
  Publish();
  // Each fault strikes twice, which uses up the first attempt and the single retry that Update(1)
  // allows.
  const std::pair<std::function<void()>, const char*> faults[] = {
      {[&] { server->Cut("*/A.*", 100, 2); }, ""},
      {[&] { server->Corrupt("*/A.*", 2); }, "hash code"},
      {[&] { server->Refuse("*/A.*", 503, 2); }, "503"},
  };
  for (const auto& [spoil, reason] : faults) {
    spoil();
    client->failures.clear();
    EXPECT_FALSE(client->Update(1));
    EXPECT_THAT(client->failures, ElementsAre(HasSubstr("A 0/1"), AllOf(HasSubstr("A 1/1"), HasSubstr(reason))));
    // Neither a damaged bundle nor a partial file may remain, and no list either.
    EXPECT_THAT(StoredFiles(), IsEmpty());
  }
  // Spoils one reply this time, so the retry gets a good one.
  server->Corrupt("*/A.*");
  EXPECT_TRUE(client->Update(1));
  ExpectEveryAssetReads();
}

TEST_F(ResourceUpdaterTest, AListThatIsNotThePromisedOneReplacesNothing) {
  AddBundle("A");
  Publish();
  ASSERT_TRUE(client->Update());
  const Bytes stored = ReadFile(folder / "VersionList.json");
  // Promises fingerprints that match the text, and lets the caller lie about one thing at a time:
  // the declared length, or bytes added behind the compressed list. The refusal then comes from
  // that and not from a wrong hash.
  const auto offer = [&](const Bytes& text, size_t declaredLength, const Bytes& excess = {}) {
    Pack::Result promise = *packed;
    promise.plainList = {static_cast<uint32_t>(declaredLength), Crc32(text)};
    promise.compressedList = Fingerprint::Of(Gzip(text));
    server->Route("*/VersionList.*", {.body = Gzip(text) + excess});
    return client->FetchList(promise);
  };
  // Correct in length and hash, but a bundle of this name would be written outside the folder.
  const Bytes escaping = ReplaceAll(stored, "\"A\"", "\"../A\"");
  EXPECT_THAT(offer(escaping, escaping.size()), HasSubstr("cannot be the name"));
  // Just over a million spaces compress to very little, so the limit has to be kept while
  // unpacking and not judged by the size of the reply.
  EXPECT_THAT(offer(Bytes(1 << 20, ' '), 100), HasSubstr("more than 100 bytes"));
  EXPECT_THAT(offer(stored, stored.size(), "and more"), HasSubstr("longer than"));
  // Byte for byte, the list from the good update must have outlived all three offers.
  EXPECT_EQ(ReadFile(folder / "VersionList.json"), stored);
}

TEST_F(ResourceUpdaterTest, ContentComesOnlyFromATrustedPlace) {
  AddBundle("A");
  Publish();
  // Uses a new client for each address, so no attempt can lean on the one before.
  const auto fetchFrom = [&](const std::string& prefix) { return Client(folder, prefix).FetchList(*packed); };
  // Still this machine, but not by a name that says so.
  const std::string plain = ReplaceAll(Prefix(), "127.0.0.1", "cdn.localhost");
  EXPECT_THAT(fetchFrom(""), HasSubstr("prefix uri is invalid"));
  EXPECT_THAT(fetchFrom(plain), HasSubstr("must come over https"));
  // The connection is encrypted, but the server's certificate isn't accepted yet.
  EXPECT_NE(fetchFrom(server->SecureUrl("/assets/Android")), "");
  // All three were turned down before a request reached the server.
  EXPECT_THAT(server->Received(), IsEmpty());

  AppSettings::Override("trustedCertificate", server->Certificate());
  // With the certificate accepted the same server will do, and a slash at the end of the prefix
  // does no harm.
  EXPECT_EQ(fetchFrom(server->SecureUrl("/assets/Android/")), "");
  const std::string list = Prefix() + '/' + VersionList::FileNameOnServer(packed->plainList.hashCode);
  // The target is the real list over plain http, which would succeed if asked for directly. A
  // start over https must not end there.
  server->Route("/moved/*", {.status = 302, .headers = {{"Location", list}}});
  EXPECT_NE(fetchFrom(server->SecureUrl("/moved")), "") << "followed a redirect out of https";
  // On every hop, not only the first.
  server->Route("/cdn/*", {.status = 302, .headers = {{"Location", ReplaceAll(list, "127.0.0.1", "127.0.0.2")}}});
  EXPECT_THAT(fetchFrom(server->Url("/cdn")), HasSubstr("The redirect to 127.0.0.2"));

  // The setting lifts the demand for https, so the very address refused above now works.
  AppSettings::Override("allowInsecureContent", "true");
  EXPECT_EQ(fetchFrom(plain), "");
}

TEST_F(ResourceUpdaterTest, AFailingWriteLeavesNothingAndTheNextRunFinishes) {
  AddBundle("Small");
  AddBundle("Large", LoadType::LoadFromFile, 100'000);
  Publish();
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  // Small with 5,000 bytes fits below this limit and Large with 100,000 does not. The hard limit
  // stays as it was, so the soft one can be raised again.
  const rlimit tight{50'000, usual.rlim_max};
  // By default this signal ends the process. Ignored, it lets the write fail with an error that
  // the updater can report.
  std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &tight);
  const bool updated = client->Update();
  // The limit holds for the whole process, so it is lifted before anything else writes a file.
  setrlimit(RLIMIT_FSIZE, &usual);

  EXPECT_FALSE(updated);
  EXPECT_THAT(client->failures, ElementsAre(HasSubstr("Large 0/0 Cannot write")));
  // No part of Large and no list: the list may be stored only after its bundles.
  EXPECT_THAT(StoredFiles(), ElementsAre(HasSubstr("Small.")));
  EXPECT_TRUE(client->Update());
  // One request over both updates, since the second found Small in the folder.
  EXPECT_EQ(server->Received("*/Small.*").size(), 1);
  ExpectEveryAssetReads();
}

TEST_F(ResourceUpdaterTest, PauseDropsDownloadsSilentlyAndAStoppedUpdateStartsAgain) {
  AddBundle("Quick");
  AddBundle("Slow");
  // Gives Quick an asset that refers to one in Slow, so Quick isn't ready until Slow is stored
  // too.
  content.AddAsset("Quick/form.prefab", R"({"template": "Assets/Main/Slow/file.bytes"})");
  Publish();
  auto held = server->HoldAfter("*/Slow.*", 1000);
  client->Check();
  client->Start();
  // Both requests have arrived and Quick is done, so what is left running is the held download of
  // Slow.
  client->RunUntil([&] { return client->succeeded.contains("Quick") && server->Received().size() == 2; });
  const BundleInfo& quick = *client->updater->GetList()->FindBundle("Quick");
  EXPECT_FALSE(client->updater->IsReady(quick)) << "it needs the other";
  // A second update can't begin while one is running.
  EXPECT_THROW(client->Start(), Error);

  client->updater->Pause();
  client->RunUntil([] { return !BackgroundWork::IsPending(); });
  EXPECT_EQ(client->queue.RunningCount() + client->queue.WaitingCount(), 0);
  // A pause isn't an end: the callback hasn't run, and the check of the failures below shows that
  // the dropped download wasn't told as one.
  EXPECT_FALSE(client->result.has_value());

  client->updater->Resume();
  // Set back to zero so that the next wait sees 1000 bytes of the resumed download and not the
  // number left from before the pause.
  client->received = 0;
  client->RunUntil([&] { return client->received == 1000; });
  client->updater->Stop();
  held.Release();
  // No new check is needed after a stop; the updater still knows what is missing.
  client->Start();
  EXPECT_TRUE(client->Finish());
  EXPECT_TRUE(client->updater->IsReady(quick));
  EXPECT_THAT(client->failures, IsEmpty());
  // Both names appear once, so Quick was not stored again by the second start.
  EXPECT_THAT(client->succeeded, ElementsAre("Quick", "Slow"));
}

// The start of the update, a finished download and a finished install each start what comes next at once, and the
// last install ends the update, with no frame between.
TEST_F(ResourceUpdaterTest, EachCompletionStartsTheNextBundleWithoutWaitingForAFrame) {
  for (const char* name : {"A", "B", "C", "D"}) AddBundle(name);
  Publish();
  // With one agent the four bundles must follow one another, so each has to be started by
  // something that ended.
  client->queue.SetAgentCount(1);
  client->Check();
  client->Start();
  // Pumps without the frame updates that RunUntil makes. If a step waited for a frame, the result
  // would never come.
  LoopbackTest::PumpUntil([&] { return client->result.has_value(); });
  EXPECT_TRUE(client->result == true);
  EXPECT_EQ(server->Received().size(), 4);
  EXPECT_EQ(client->succeeded.size(), 4);
  ExpectEveryAssetReads();
}

TEST_F(ResourceUpdaterTest, ABundleDamagedOnTheDeviceIsRefusedAndFetchedAgain) {
  AddBundle("File");
  AddBundle("Memory", LoadType::LoadFromMemoryAndQuickDecrypt);
  AddBundle("Binary", LoadType::LoadFromBinary);
  Publish();
  ASSERT_TRUE(client->Update());
  for (const BundleInfo& bundle : packed->list.Bundles()) {
    Bytes stored = ReadFile(StoredPath(bundle.name));
    // Flips one bit and leaves the length alone, so the damage can be found only by looking at the
    // content.
    stored[2500] ^= 1;
    ReplaceFile(StoredPath(bundle.name), stored);
    EXPECT_THROW(Bundles()->Read(bundle.assets[0]), Error) << bundle.name;
  }
  // All three bundles count as missing though their files exist, so the check reads what is
  // stored.
  EXPECT_EQ(client->Check(), std::pair(0, 3));
  EXPECT_TRUE(client->Update());
  ExpectEveryAssetReads();
}

// A process that updates the folder once it is told from where. It is forked while there is only one thread.
class Victim {
 public:
  // The parent keeps the writing end of the pipe and the child the reading end. The child goes
  // into Run and doesn't come back from this constructor.
  Victim(const Path& folder, const Pack::Result& packed) {
    int ends[2];
    if (pipe(ends) != 0 || (m_Process = fork()) < 0) throw Error("Cannot start a process.");
    close(ends[m_Process == 0 ? 1 : 0]);
    m_Pipe = ends[m_Process == 0 ? 0 : 1];
    if (m_Process == 0) Run(folder, packed);
  }
  // A copy would kill and wait for the same process a second time.
  Victim(const Victim&) = delete;
  ~Victim() {
    // The signal gives the child no chance to tidy up, and the wait makes sure it is gone, so
    // nothing writes to the folder after this destructor.
    kill(m_Process, SIGKILL);
    waitpid(m_Process, nullptr, 0);
    close(m_Pipe);
  }

  void Begin(const std::string& prefix) const { ASSERT_GT(write(m_Pipe, prefix.data(), prefix.size()), 0); }

 private:
  // Whatever goes wrong ends this process: an exception let out would run the rest of the test, and its teardown,
  // a second time in here.
  [[noreturn]] void Run(const Path& folder, const Pack::Result& packed) const noexcept {
    // Lets the kernel end the child should the test die first, since the child may still be
    // waiting for its prefix.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // All zeros, and one byte is kept back from the read, so the text is terminated. A prefix can
    // have 99 characters at most.
    char prefix[100] = {};
    // Blocks until Begin sends the prefix, which keeps the process idle until its turn.
    if (read(m_Pipe, prefix, sizeof prefix - 1) > 0) {
      Client client(folder, prefix);
      client.queue.SetAgentCount(2);
      if (client.FetchList(packed).empty()) client.Update();
    }
    // Leaves without running the exit handlers or flushing the buffers that were copied from the
    // parent.
    _exit(0);
  }

  pid_t m_Process = 0;
  int m_Pipe = 0;
};

// Polls for what another process does, for a minute at most. Bounded by the clock and not by a count of polls, which
// a busy machine stretches.
bool AwaitWithin(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    usleep(50);
  }
  return true;
}

// Over an install of the first version, each kill leaves that one or the second one whole, never a mixture.
TEST_F(ResourceUpdaterTest, KilledAtAnyPointItLeavesOneVersionWholeAndFetchesNoneTwice) {
  constexpr int kKills = 24;
  // Seventy bundles go through the load types 0 to 6 in turn, ten of each.
  for (int i = 0; i < 70; ++i) AddBundle(fmt::format("B{:02}", i), static_cast<LoadType>(i % 7), 30'000);
  const Pack::Result installed = content.Pack();
  // Changes every asset, so the two versions share no content and a mixture of them would show.
  for (int i = 0; i < 70; ++i) SetAsset(fmt::format("B{:02}", i), Testing::Noise(30'000, 1000 + i));
  packed = content.Pack();
  std::deque<Victim> victims;
  // Forks all of them before the server is started, and each child gets its own copy of the second
  // version's list.
  for (int i = 0; i < kKills; ++i) victims.emplace_back(folder, *packed);
  server.emplace().ServeContent(content.Server());
  const int first = installed.list.Version();
  {
    // Confined to this block, so the installing client is gone before the first victim touches the
    // folder.
    Client installer(folder, Prefix());
    ASSERT_EQ(installer.FetchList(installed), "");
    ASSERT_TRUE(installer.Update());
  }
  server->ForgetReceived();

  // Names of second-version bundles that an inspection has seen whole in the folder. From then on
  // they must stay there and not be requested again.
  std::set<std::string> finished;
  const auto inspect = [&] {
    // Whichever version the stored list belongs to, every bundle it names has to be there and
    // decipher without an exception.
    const VersionList stored = ResourceFolder(folder).ReadList();
    EXPECT_THAT(stored.Version(), testing::AnyOf(first, packed->list.Version()));
    for (const BundleInfo& bundle : stored.Bundles()) {
      const auto bytes = ReadFileIfPresent(folder / bundle.FileName());
      // The comma turns the deciphering into true; a damaged bundle throws instead and fails the
      // expectation.
      EXPECT_TRUE(bytes && (bundle.Decipher(ApplyRepeatedKey, *bytes), true)) << bundle.name << " is not whole";
    }
    for (const BundleInfo& bundle : packed->list.Bundles()) {
      const auto bytes = ReadFileIfPresent(StoredPath(bundle.name));
      if (finished.contains(bundle.name)) {
        EXPECT_TRUE(bytes && server->Received("*/" + bundle.FileName()).empty()) << bundle.name;
      }
      // Not fetched yet is fine at this point, but a file that exists under its final name must be
      // whole.
      if (!bytes) continue;
      EXPECT_NO_THROW(bundle.Decipher(ApplyRepeatedKey, *bytes)) << bundle.name;
      finished.insert(bundle.name);
    }
    // Starts the count afresh, so the next inspection judges the requests of one run alone.
    server->ForgetReceived();
  };
  for (int kill = 0; kill < kKills; ++kill) {
    const size_t left = assets.size() - finished.size();
    // One request is for the list and up to four are for bundles: kill 7 waits for 1 + 7 % 5 = 3.
    // With nothing left to fetch it waits for the list alone.
    const size_t requests = 1 + std::min<size_t>(kill % 5, left);
    victims.front().Begin(Prefix());
    ASSERT_TRUE(AwaitWithin([&] { return server->Received().size() >= requests; })) << "kill " << kill;
    // Delays the kill by 0 to 1380 microseconds, so that the processes die at different points of
    // their work.
    usleep(kill * 60);
    // However busy the machine, every fourth one dies only after it has stored a bundle of its own, if one is left.
    const auto storedANewOne = [&] {
      return std::ranges::any_of(packed->list.Bundles(), [&](const BundleInfo& bundle) {
        return !finished.contains(bundle.name) && std::filesystem::exists(StoredPath(bundle.name));
      });
    };
    // True for kills 3, 7 and so on up to 23, which makes sure that progress is made between
    // inspections.
    if (kill % 4 == 3 && left > 0) ASSERT_TRUE(AwaitWithin(storedANewOne)) << "kill " << kill;
    // Destroying the victim kills it and waits for its end, so the inspection sees a folder that
    // no longer changes.
    victims.pop_front();
    inspect();
  }

  // Guards against a run in which no victim stored anything and the other checks had nothing to
  // prove.
  EXPECT_THAT(finished, Not(IsEmpty()));
  client.emplace(folder, Prefix());
  ASSERT_EQ(client->FetchList(*packed), "");
  EXPECT_TRUE(client->Update());
  // Also shows that the finishing client requested none of the bundles the victims had stored.
  inspect();
  EXPECT_EQ(ResourceFolder(folder).ReadList().Version(), packed->list.Version());
  // Seventy bundles and the list make 71 files.
  EXPECT_EQ(StoredFiles().size(), assets.size() + 1) << "a draft or an old bundle was left";
  ExpectEveryAssetReads();
}

}  // namespace
}  // namespace Framework
