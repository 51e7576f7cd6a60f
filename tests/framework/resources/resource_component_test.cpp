/*
 * Runs the resource component inside a stepped application over one small set of content, in
 * editor, package and updatable mode, with a local server to fetch from. The fixture first builds
 * and packs the content, then the application, and last points the component at the server.
 * Requests answer through callbacks or events, so a test makes a request, steps frames until the
 * answer has come, and then looks at the result and at the errors the application gathered.
 * Package mode must be initialized before its assets load, and updatable mode needs list, check
 * and update, in that order.
 */
#include "framework/resources/resource_component.h"

#include "framework/download/download_component.h"
#include "framework/resources/asset_bundle.h"
#include "framework/resources/resource_events.h"
#include "framework/scenes/scene_component.h"
#include "runtime/core/threads.h"
#include "runtime/render/bitmap.h"
#include "runtime/render/sprite.h"
#include "tests/framework/framework_test.h"
#include "tests/support/packed_content.h"
#include "tools/backend/server.h"

namespace Framework {
namespace {

using namespace Runtime;
using enum LoadResourceStatus;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Full names of what SampleContent adds by shorter ones: "Text/note.txt" there is loaded as
// "Assets/Main/Text/note.txt".
constexpr char kNote[] = "Assets/Main/Text/note.txt";
constexpr char kSheet[] = "Assets/Main/Art/sheet.png";
constexpr char kCard[] = "Assets/Main/Forms/card.prefab";
constexpr char kSpec[] = "Assets/Main/Spec/spec.bytes";
constexpr char kArena[] = "Assets/Main/Forms/arena.kiln";

// Four bundles with four different load types, so a test that touches them all passes through each
// way of reading these bundles.
struct SampleContent {
  SampleContent() {
    content.AddBundle("Text", LoadType::LoadFromMemoryAndDecrypt);
    content.AddBundle("Art", LoadType::LoadFromMemoryAndQuickDecrypt);
    content.AddBundle("Forms");
    content.AddBundle("Spec", LoadType::LoadFromBinaryAndDecrypt);
    content.AddAsset("Text/note.txt", "hello");
    content.AddAsset("Art/sheet.png", Bitmap(4, 2).EncodePng());
    // Cuts the 4x2 picture into a left half "a" and a right half "b". Loading everything in the
    // sheet thus gives three parts, the texture and two sprites.
    content.AddAsset("Art/sheet.png.meta",
                     R"({"sprites": [{"name": "a", "rect": [0, 0, 2, 2]}, {"name": "b", "rect": [2, 0, 2, 2]}]})");
    // Named like a picture but not decodable as one, which must give AssetError and not NotExist.
    content.AddAsset("Art/torn.png", "not a picture");
    // The part after '#' picks one sprite of the sheet. It also makes the card in Forms depend on
    // the Art bundle.
    content.AddAsset("Forms/card.prefab", R"({"name": "card", "components": [
        {"type": "Image", "m_Sprite": {"asset": "Assets/Main/Art/sheet.png#b"}}]})");
    content.AddAsset("Forms/arena.kiln", R"({"name": "arena", "children": [{"name": "Floor"}]})");
    content.AddAsset("Spec/spec.bytes", std::string("\0\1\2", 3));
    // Has to come last, since the package and its list are made from what was added before.
    packed = content.Pack();
  }

  Testing::PackedContent content;
  std::optional<Pack::Result> packed;
};

// SampleContent is the first base because bases are built in order, and the FrameworkTest
// constructor is already given the content's folder or package.
class ResourceTest : protected SampleContent, public Testing::FrameworkTest {
 protected:
  // The status stays empty until one of the two callbacks has run; the asset is filled in on
  // success alone.
  struct Answer {
    std::optional<LoadResourceStatus> status;
    Value asset;
  };

  // Editor mode runs on the loose content folder, the other modes on the package made from it.
  explicit ResourceTest(const std::string& mode)
      : FrameworkTest({.app = mode == "editor" ? content.Content() : content.Package(), .settings = {{"mode", mode}}}) {
    server.ServeContent(content.Server());
    resources->SetUpdatePrefixUri(server.Url("/assets/Android"));
  }

  // Starts a step with a callback of any signature, and waits for that.
  void Await(const auto& start) {
    bool done = false;
    start([&](const auto&...) { done = true; });
    // No callback may run inside the call that starts the step, even when the work is trivial.
    EXPECT_FALSE(done);
    app.StepUntil([&] { return done; });
  }

  // Leaves the component knowing which bundles it lacks, but with none of them fetched yet.
  void FetchListAndCheck() {
    const auto [plain, compressed] = std::pair(packed->plainList, packed->compressedList);
    Await([&](auto done) {
      resources->UpdateVersionList(plain.length, plain.hashCode, compressed.length, compressed.hashCode, {done});
    });
    Await([&](auto done) { resources->CheckResources(done); });
  }

  // Package mode takes one step, updatable mode three, and editor mode needs none.
  void MakeReady() {
    if (resources->GetResourceMode() == ResourceMode::Package)
      Await([&](auto done) { resources->InitResources(done); });
    if (resources->GetResourceMode() != ResourceMode::Updatable) return;
    FetchListAndCheck();
    Await([&](auto done) { resources->UpdateResources(done); });
  }

  // Loads at priority 0 and steps until either callback has answered. A failed load is returned as
  // a status and is not a test failure, so callers can compare it.
  Answer Load(const std::string& name, const Type* type = nullptr) {
    Answer answer;
    resources->LoadAsset(name, type, 0,
                         {[&](auto&, const Value& asset, float, auto&) { answer = {Success, asset}; },
                          [&](auto&, LoadResourceStatus status, auto&, auto&) { answer = {status}; }});
    // Holds for failures too: even a name that doesn't exist is answered in a later frame, not
    // during the call.
    EXPECT_FALSE(answer.status);
    app.StepUntil([&] { return answer.status.has_value(); });
    return answer;
  }

  // The request alone is not relied on to free anything; the frame after it gives the component
  // time to act.
  void Sweep() {
    resources->UnloadUnusedAssets();
    app.Step();
  }

  Backend::Server server;
  Handle<DownloadComponent> downloads = Add<DownloadComponent>("Download");
  Handle<ResourceComponent> resources = Add<ResourceComponent>("Resource");
  Handle<SceneComponent> scenes = Add<SceneComponent>("Scene");
};

// Brings the mode to the point where assets load before the test body starts, so the bodies
// needn't care which mode they run in.
class EveryModeTest : public testing::WithParamInterface<std::string>, public ResourceTest {
 protected:
  EveryModeTest() : ResourceTest(GetParam()) { MakeReady(); }
};
INSTANTIATE_TEST_SUITE_P(Resources, EveryModeTest, testing::Values("editor", "package", "updatable"),
                         [](const auto& info) { return info.param; });

struct PackageModeTest : ResourceTest {
  PackageModeTest() : ResourceTest("package") { MakeReady(); }
};
// Left unprepared, because these tests drive the list, check and update steps themselves.
struct UpdatableModeTest : ResourceTest {
  UpdatableModeTest() : ResourceTest("updatable") {}
};

TEST_P(EveryModeTest, LoadsAnswerWithTheAssetOrAStatus) {
  EXPECT_EQ(Load(kNote).asset.AsObject<TextAsset>()->Text(), "hello");
  // Asked for a sprite, the sheet answers with its first one, "a", instead of the texture.
  EXPECT_EQ(Load(kSheet, &TypeOf<Sprite>()).asset.AsObject<Sprite>()->Name(), "a");
  // The note exists, so the wrong type has a status of its own, distinct from NotExist.
  EXPECT_EQ(Load(kNote, &TypeOf<Sprite>()).status, TypeError);
  EXPECT_EQ(Load("Assets/Main/Art/torn.png").status, AssetError);
  EXPECT_EQ(Load("Assets/Main/nothing.txt").status, NotExist);
  EXPECT_EQ(Load("Assets/../app.json").status, NotExist);

  // The binary load type belongs to the bundle. The editor reads loose files, so there the spec
  // loads as a normal asset and the tuple is (true, false); from a bundle LoadAsset gives
  // TypeError and the tuple is (true, true).
  const bool bundled = GetParam() != "editor";
  EXPECT_EQ(Load(kSpec).status, bundled ? TypeError : Success);
  EXPECT_EQ(resources->TryGetIsLoadFromBinary(kSpec), std::tuple(true, bundled));
  EXPECT_EQ(resources->TryGetIsLoadFromBinary("Assets/none"), std::tuple(false, false));
  EXPECT_THROW(resources->TryGetIsLoadFromBinary(""), Error);
  // A failure that was handed to a callback is not reported as an error as well.
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

// Five requests are counted as waiting right after they are made, including the one bound to fail.
// Their answers are kept in Lua globals and compared once the application is idle.
TEST_P(EveryModeTest, ScriptsLoadAssetsTheirPartsAndBinaries) {
  app.Lua().DoString(R"(
    local Framework, mine = Host.Framework, {}
    Resource:LoadAsset("Assets/Main/Text/note.txt", Framework.LoadAssetCallbacks(function(_, asset, _, userData)
      text = userData == mine and asset.Text
    end), mine)
    Resource:LoadAllAssets("Assets/Main/Art/sheet.png", nil, 0, Framework.LoadAssetCallbacks(function(_, all)
      parts = #all
    end))
    Resource:LoadAllAssets("Assets/Main/Art/sheet.png", Host.Runtime.Sprite, 0,
      Framework.LoadAssetCallbacks(function(_, all) sprites = #all end))
    Resource:LoadBinary("Assets/Main/Spec/spec.bytes", Framework.LoadBinaryCallbacks(function(_, bytes) spec = bytes end))
    Resource:LoadAsset("Assets/none", 5, Framework.LoadAssetCallbacks(nil, function(_, status) failed = status end))
    assert(Resource.LoadWaitingTaskCount == 5))");
  app.StepUntilIdle();
  // The binary starts with a zero byte, so comparing it with all three bytes shows that it isn't
  // cut off at the zero.
  EXPECT_EQ(app.LuaError(R"(
    assert(text == "hello" and parts == 3 and sprites == 2 and spec == "\0\1\2")
    assert(failed == Host.Framework.LoadResourceStatus.NotExist and Resource.LoadWaitingTaskCount == 0))"),
            "no error");
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

// The card is loaded twice and the sheet once. After one unload of each, the card still has a
// count of 1 and the sheet 0, yet the sheet stays because the card needs it.
TEST_P(EveryModeTest, AnAssetStaysWhileItOrWhatNeedsItIsCounted) {
  const Value card = Load(kCard).asset;
  const Value sheet = Load(kSheet).asset;
  EXPECT_EQ(Load(kCard).asset, card);
  resources->UnloadAsset(sheet);
  resources->UnloadAsset(card);
  Sweep();
  EXPECT_TRUE(card.AsObject<GameObject>() && sheet.AsObject<Texture>());

  // Takes the card's last count. Card and sheet then go as frames pass, without a call to
  // UnloadUnusedAssets.
  resources->UnloadAsset(card);
  app.Step(2, 61);
  EXPECT_FALSE(card.AsObject<GameObject>() || sheet.AsObject<Texture>());
  EXPECT_EQ(Load(kCard).status, Success);
}

TEST_F(PackageModeTest, LoadsCallBackByPriorityThenInOrderAndARaisingOneLosesNoOther) {
  std::vector<int64_t> order;
  // Notes the number given as user data. The first call throws after noting it, which must cost
  // one reported error and no other callback.
  const auto note = [&](auto&, auto&, float, const Value& number) {
    order.push_back(*number.AsInteger());
    if (order.size() == 1) throw Error("Oops.");
  };
  std::vector<int64_t> expected{100};
  for (int number = 0; number < 40; ++number) {
    resources->LoadAsset(number % 2 ? kNote : kCard, {note}, number);
    expected.push_back(number);
  }
  // Requested last but with priority 100 against 0, so it is expected first, followed by 0 to 39
  // in the order of their requests.
  resources->LoadAsset(kSheet, 1, {note}, 100);
  app.Step();
  // The 40 loads of the loop and the sheet make 41, none of them answered after a single frame.
  EXPECT_EQ(resources->LoadWaitingTaskCount(), 41) << "running loads count too";
  app.StepUntilIdle();
  EXPECT_EQ(order, expected);
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("Oops.")));
}

TEST_F(PackageModeTest, ALoadThatWaitsOnlyForTheMainThreadKeepsNoSteppedClockWaiting) {
  // Loads the note beforehand, so that the second load has nothing left to read in the background.
  Load(kNote);
  bool done = false;
  resources->LoadAsset(kNote, {[&](auto&, auto&, float, auto&) { done = true; }});
  // The step is in the loop's increment, so each look at the background work comes before a frame.
  // Two frames must be enough for the callback.
  for (int frame = 0; frame < 2; ++frame, app.Step()) EXPECT_FALSE(BackgroundWork::IsPending()) << frame;
  EXPECT_TRUE(done);
}

TEST_F(PackageModeTest, BadRequestsAreRefusedWithAReason) {
  // With no failure callback to tell, these three failures are reported as errors instead.
  resources->LoadAsset("", {});
  resources->LoadAllAssets("Main/x.png", nullptr, 0, {});
  resources->LoadAsset("Assets/none", {});
  app.StepUntilIdle();
  EXPECT_THAT(app.TakeErrors(), ElementsAre("Asset name is invalid.", "Asset name 'Main/x.png' is invalid.",
                                            HasSubstr("'Assets/none' which does not exist")));
  EXPECT_THAT(app.LuaError("Resource:LoadResource('Nope', 'dat', print)"), HasSubstr("Asset name is invalid.Nope"));
  EXPECT_THAT(app.LuaError("Resource:LoadResource('Text', 'dat', nil)"), HasSubstr("Load asset callbacks is invalid."));
  // Pausing an update makes no sense in package mode, and is refused with an exception.
  EXPECT_THROW(resources->PauseUpdateResources(), Error);
  EXPECT_THROW(resources->SetDecryptionHelper(nullptr), Error);
}

// The binary bundle can't be served as a whole: its callback still runs, but with an empty handle,
// and one error is reported. That is why two answers are expected.
TEST_F(PackageModeTest, AWholeBundleServesItsFilesByName) {
  std::vector<Handle<AssetBundle>> bundles;
  for (const char* name : {"Text", "Spec"}) {
    resources->LoadResource(name, "dat", [&](auto&, Handle<AssetBundle> bundle, auto&) { bundles.push_back(bundle); });
  }
  app.StepUntilIdle();
  ASSERT_EQ(bundles.size(), 2);
  EXPECT_EQ(bundles[0]->LoadAsset<TextAsset>("note.txt")->Text(), "hello");
  EXPECT_FALSE(bundles[0]->LoadAsset<TextAsset>("other.txt"));
  EXPECT_FALSE(bundles[1]);
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("binary")));
}

// The first callback restarts the application and at once asks for another load. The two loads
// still waiting must not call back, so one entry is noted, and its handle must be empty once the
// asset is freed.
TEST_F(PackageModeTest, ARestartFromACallbackDropsTheOtherLoadsAndFreesTheAssets) {
  std::vector<Handle<Object>> loaded;
  const auto restart = [&](auto&, const Value& asset, float, auto&) {
    loaded.push_back(asset.AsObject<Object>());
    Entry::Shutdown(ShutdownType::Restart);
    resources->LoadAsset(kNote, {});
  };
  for (const char* name : {kCard, kNote, kSheet}) resources->LoadAsset(name, {restart});
  app.StepUntilIdle();
  app.Step(2);
  ASSERT_EQ(loaded.size(), 1);
  EXPECT_FALSE(loaded[0]);
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

TEST_F(PackageModeTest, ASceneComesAndGoesWithItsEvents) {
  const auto loaded = Record<LoadSceneSuccessEventArgs>();
  const auto failed = Record<LoadSceneFailureEventArgs>();
  const auto unloaded = Record<UnloadSceneSuccessEventArgs>();
  scenes->LoadScene(kArena);
  // The note is a text and not a scene, so this load ends in the failure event.
  scenes->LoadScene(kNote);
  // While the arena is still loading, it can be neither loaded again nor unloaded.
  EXPECT_THROW(scenes->LoadScene(kArena), Error);
  EXPECT_THROW(scenes->UnloadScene(kArena), Error);
  app.StepUntil([&] { return !loaded->empty() && !failed->empty(); });
  EXPECT_EQ(loaded->front().sceneAssetName, kArena);
  EXPECT_FALSE(scenes->SceneIsLoading(kNote));
  EXPECT_TRUE(GameObject::Find("Floor"));

  app.Lua().DoString(R"(
    Events:Subscribe(Host.Framework.UnloadSceneSuccessEventArgs.EventId, function(_, e) said = e.UserData end)
    Scene:UnloadScene("Assets/Main/Forms/arena.kiln", "bye"))");
  app.StepUntil([&] { return !unloaded->empty(); });
  EXPECT_EQ(app.LuaError("assert(said == 'bye')"), "no error");
  EXPECT_FALSE(GameObject::Find("Floor"));
  // Once unloaded, the scene may be requested again without being taken for one that is loaded.
  EXPECT_NO_THROW(scenes->LoadScene(kArena));
}

// One of four bundles arrives damaged once. That gives five starts, one failure and four
// successes, and the compressed lengths told by the success events add up to those in the list.
TEST_F(UpdatableModeTest, AnUpdateTellsOfEachBundleAndMakesItsAssetsReady) {
  const auto started = Record<ResourceUpdateStartEventArgs>();
  const auto failed = Record<ResourceUpdateFailureEventArgs>();
  app.Lua().DoString(R"(bytes = 0
    Events:Subscribe(Host.Framework.ResourceUpdateSuccessEventArgs.EventId, function(_, e)
      bytes = bytes + e.CompressedLength
    end))");
  EXPECT_EQ(resources->CheckVersionList(packed->list.Version()), CheckVersionListResult::NeedUpdate);
  FetchListAndCheck();
  EXPECT_EQ(resources->CheckVersionList(packed->list.Version()), CheckVersionListResult::NeedUpdate)
      << "the list is stored only once its bundles are";
  // The list already names the asset, so it is known but not ready, which differs from not
  // existing.
  EXPECT_EQ(resources->HasAsset(kNote), HasAssetResult::NotReady);
  EXPECT_EQ(Load(kNote).status, NotReady);

  server.Corrupt("*/Text.*");
  // A failed update would leave false in "ready", so the wait for 4 ends only on success with all
  // four bundles ready.
  app.Lua().DoString("Resource:UpdateResources(function(group, result) ready = result and group.ReadyCount end)");
  app.StepUntil([&] { return app.Lua().Globals().Get<Value>("ready") == Value(4); });
  app.Step();
  EXPECT_EQ(started->size(), 5);
  ASSERT_EQ(failed->size(), 1);
  EXPECT_EQ(failed->front().name, "Text");
  EXPECT_EQ(failed->front().totalRetryCount, resources->UpdateRetryCount());
  int total = 0;
  for (const BundleInfo& bundle : packed->list.Bundles()) total += bundle.compressed.length;
  EXPECT_EQ(app.Lua().Globals().Get<int>("bytes"), total);
  EXPECT_EQ(Load(kNote).status, Success);
  EXPECT_EQ(resources->CheckVersionList(packed->list.Version()), CheckVersionListResult::Updated);
}

TEST_F(UpdatableModeTest, TheDownloadComponentShowsTheSpeedAndThePauseAndAShutdownEndsTheUpdate) {
  FetchListAndCheck();
  // Stops the Art reply after 10 bytes, which keeps one download unfinished for as long as the
  // test needs it.
  auto held = server.HoldAfter("*/Art.*", 10);
  resources->UpdateResources([](ResourceGroup, bool) { ADD_FAILURE(); });
  // Waits for a measurable speed and for the Text bundle to be stored, so the pause falls in the
  // middle of an update that has made progress.
  app.StepUntil(
      [&] { return downloads->CurrentSpeed() > 0 && resources->HasAsset(kNote) != HasAssetResult::NotReady; });
  resources->PauseUpdateResources();
  EXPECT_EQ(app.LuaError("assert(Download.Paused and Download.WorkingAgentCount == 0)"), "no error");
  resources->ResumeUpdateResources();
  app.StepUntil([&] { return downloads->Queue().RunningCount() > 0; });

  // The shutdown comes while a download runs, and the held reply is let go afterwards. The
  // update's callback must not run, and no error may appear.
  Entry::Shutdown(ShutdownType::Restart);
  held.Release();
  app.StepUntilIdle();
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

}  // namespace
}  // namespace Framework
