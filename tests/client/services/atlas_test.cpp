/*
 * Exercises the bookkeeping of loaded pictures from the bottom up: an ordered set of keys, the
 * registry that counts the users of each picture, and the atlas component that fills UI images
 * from assets, local files, web addresses and sprite atlases. The component tests use a loopback
 * web server whose held replies decide when a download may finish. Their callbacks append a name
 * with plus or minus to one list, and the tests step the application until that list is long
 * enough. Where an answer must come inside the call, it is checked with no step in between.
 */
#include "client/foundation/utils/paths.h"
#include "client/services/images/lru_set.h"
#include "runtime/os/files.h"
#include "tests/client/services/images_fixture.h"
#include "tests/support/pixels.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;

constexpr Color32 kRed{255, 0, 0};
constexpr Color32 kBlue{0, 0, 255};
constexpr Color32 kGrey{128, 128, 128};

// ---- The registry ----

Handle<Sprite> MakeSprite() { return Create<Sprite>(*Create<ImageTexture>(2, 2)); }

// Copies the keys so that a matcher can compare them. The front is the latest used and the back is
// the one TryRemoveOldest takes next.
std::vector<std::string> InOrder(const LruSet<std::string>& keys) {
  return {keys.KeysInOrder().begin(), keys.KeysInOrder().end()};
}

TEST(LruSetTest, AddKeepsAPlaceAndTouchMovesIt) {
  // A capacity of 0 is raised to 1.
  LruSet<std::string> keys(0);
  EXPECT_EQ(keys.Capacity(), 1);
  EXPECT_EQ(LruSet<std::string>(5).Capacity(), 5);
  // Three keys stay in a set of capacity 1, so Add does not evict. Whoever owns the set must
  // compare it with Capacity and remove the oldest.
  for (const char* key : {"a", "b", "c"}) keys.Add(key);
  // Adding a key that is present leaves it where it was: "a" is still last, and only Touch brings
  // it to the front.
  keys.Add("a");
  EXPECT_THAT(InOrder(keys), ElementsAre("c", "b", "a"));
  keys.Touch("a");
  // Touching an unknown key does not add it.
  keys.Touch("x");
  EXPECT_THAT(InOrder(keys), ElementsAre("a", "c", "b"));
  EXPECT_EQ(keys.TryRemoveOldest(), std::optional<std::string>("b"));
  EXPECT_TRUE(keys.Remove("c"));
  EXPECT_FALSE(keys.Remove("c"));
  EXPECT_EQ(keys.TryRemoveOldest(), std::optional<std::string>("a"));
  EXPECT_EQ(keys.TryRemoveOldest(), std::nullopt);
}

class RegistryTest : public Testing::FrameworkTest {
 protected:
  // Registers a runtime-owned picture with `count` users. The returned handle lets a test see
  // later whether the registry has destroyed the sprite.
  Handle<Sprite> Register(const std::string& key, int count = 1) {
    const auto sprite = MakeSprite();
    registry.Register(key, sprite, LoadedImageOwnership::FromRuntime(sprite->GetTexture()), count);
    return sprite;
  }
  // Asking is itself a use: it moves the key away from the old end, so a call placed between
  // releases changes what is freed next.
  bool Has(const std::string& key) {
    Handle<Sprite> sprite;
    return registry.GetSprite(key, sprite);
  }

  LoadedImageRegistry registry;
};

TEST_F(RegistryTest, SixtyFifthReleasedImageFreesTheLeastRecentlyUsed) {
  std::vector<Handle<Sprite>> sprites;
  // Each picture is released right after it is registered, so all 64 are without users and still
  // kept. The set is then exactly full.
  for (int i = 0; i < 64; ++i) {
    sprites.push_back(Register(fmt::format("k{}", i)));
    registry.Release(fmt::format("k{}", i));
  }
  EXPECT_TRUE(Has("k0"));  // a look-up counts as a use, so k1 is now the oldest
  sprites.push_back(Register("k64"));
  // With this release 65 pictures are unused, one too many, and k1 goes.
  registry.Release("k64");
  // A frame passes before the handles are tested, so the checks do not depend on destruction being
  // immediate.
  app.Step();
  EXPECT_EQ(registry.Count(), 64);
  EXPECT_EQ(registry.LruCount(), 64);
  EXPECT_TRUE(sprites[0]);
  EXPECT_FALSE(sprites[1]);
  EXPECT_FALSE(sprites[1].Get() && sprites[1]->GetTexture());
}

TEST_F(RegistryTest, CountsTakeEntriesInAndOutOfTheSet) {
  // Two users, so the first release leaves the picture active and only the second makes it unused.
  const auto first = Register("a", 2);
  registry.Release("a");
  EXPECT_EQ(registry.LruCount(), 0);
  registry.Release("a");
  EXPECT_EQ(registry.LruCount(), 1);
  // A key already at zero users, an empty key and an unknown key are all ignored. The count of "a"
  // must not fall below zero, or the Acquire below would not make it active.
  for (const char* ignored : {"a", "", "nobody"}) registry.Release(ignored);
  EXPECT_EQ(registry.Count(), 1);

  Handle<Sprite> sprite;
  // Taking an unused picture gives it a user again and removes it from the set of those that may
  // be freed.
  EXPECT_TRUE(registry.Acquire("a", sprite));
  EXPECT_EQ(sprite, first);
  EXPECT_EQ(registry.LruCount(), 0);
  EXPECT_EQ(registry.ActiveCount(), 1);
  registry.Release("a");

  Register("a", 3);  // back with a new count, and with the first sprite
  EXPECT_EQ(registry.LruCount(), 0);
  EXPECT_TRUE(registry.GetSprite("a", sprite));
  EXPECT_EQ(sprite, first);
  // A count of zero, an empty key and a null sprite are each refused, so "a" remains the only
  // entry.
  registry.Register("b", MakeSprite(), {}, 0);
  registry.Register("", MakeSprite(), {}, 1);
  registry.Register("c", nullptr, {}, 1);
  EXPECT_EQ(registry.Count(), 1);
}

TEST_F(RegistryTest, FreeingFollowsTheOwnership) {
  const auto asset = MakeSprite();
  registry.Register("asset", asset, LoadedImageOwnership::FromResource(asset, true), 1);
  const auto runtime = Register("runtime");
  // Taken before the clearing, since the sprite cannot be asked for its texture once it is
  // destroyed.
  const auto texture = runtime->GetTexture();
  registry.ClearAll();
  app.Step();
  EXPECT_EQ(registry.Count(), 0);
  EXPECT_TRUE(asset);  // the sprite that is the asset itself is only unloaded
  EXPECT_FALSE(runtime);
  EXPECT_FALSE(texture);

  const auto gone = Register("gone");
  // The sprite is destroyed behind the registry's back. The look-up then answers no and the entry
  // is gone, so nothing is left for ClearLru to free.
  DestroyImmediate(gone);
  EXPECT_FALSE(Has("gone"));
  EXPECT_EQ(registry.Count(), 0);
  EXPECT_EQ(registry.ClearLru(), 0);
}

// ---- The atlas component ----

class AtlasTest : public Testing::ImagesFixture {
 protected:
  AtlasTest() {
    WriteItemsAtlas();
    app.Folder().Write("Assets/Main/Art/grey.png", Picture(kGrey));
  }

  // A result callback that notes its answer under a name.
  AtlasComponent::ResultCallback Note(std::string name) {
    // The name is captured by value because the callback may run long after this call has
    // returned.
    return [this, name](bool success) { results.push_back(name + (success ? "+" : "-")); };
  }
  // Holds a reference, so the flag must outlive the request. That lets a test change its mind
  // while the download is running.
  static AtlasComponent::IsActiveTest While(const bool& current) {
    return [&current] { return current; };
  }
  // Waits for at least `count` answers. A surplus answer does not fail here, so tests compare the
  // whole list afterwards.
  void AwaitResults(size_t count) {
    app.StepUntil([&] { return results.size() >= count; });
  }
  std::vector<std::string> results;
};

TEST_F(AtlasTest, RequestsForOneUrlShareOneDownload) {
  Serve("/p.png", Picture(kRed));
  // The reply is held so that all three requests are made before the picture can arrive.
  auto hold = web.Hold("/p.png");
  const std::string url = web.Url("/p.png");
  bool current[] = {true, true, true};
  const Handle<Image> images[] = {ImageAt({0, 0, 10, 10}), ImageAt({20, 0, 10, 10}), ImageAt({40, 0, 10, 10}, 0)};
  for (int i = 0; i < 3; ++i) {
    atlas->LoadImageByUrl(url, images[i], false, false, {}, Note(fmt::format("{}", i)), While(current[i]));
  }
  // An image is hidden through its alpha while its picture loads.
  EXPECT_EQ(images[0]->GetColor().a, 0);
  // The second request loses interest in mid-flight. Its callback is not called at all, which is
  // why only two answers are awaited.
  current[1] = false;
  hold.Release();
  AwaitResults(2);
  // Gives a wrong third answer time to turn up.
  app.Step(3);
  EXPECT_THAT(results, ElementsAre("0+", "2+"));
  EXPECT_EQ(Requests("/p.png"), 1);
  EXPECT_EQ(Shown(images[0]->GetSprite()), kRed);
  EXPECT_EQ(images[0]->GetSprite(), images[2]->GetSprite());
  EXPECT_EQ(images[1]->GetColor().a, 0);  // dropped, and still hidden
  EXPECT_EQ(images[2]->GetColor().a, 1);  // wholly transparent at the start, opaque at the end
  EXPECT_EQ(atlas->LoadedImages().ActiveCount(), 1);

  // Released by both, it waits among the unused, and the next request is answered from there inside the call.
  atlas->ReleaseImage(url);
  // Images 0 and 2 each hold one use of the single entry, so this second release is the one that
  // makes it unused.
  atlas->ReleaseImage(url);
  EXPECT_EQ(atlas->LoadedImages().LruCount(), 1);
  atlas->LoadImageByUrl(url, images[1], false, true, {}, Note("again"));
  EXPECT_THAT(results.back(), "again+");
  EXPECT_EQ(atlas->LoadedImages().LruCount(), 0);
  EXPECT_EQ(Requests("/p.png"), 1);
}

TEST_F(AtlasTest, ImageThatNobodyStillWantsIsFreedAtOnce) {
  Serve("/p.png", Picture(kRed));
  bool current = true;
  atlas->LoadImageByUrl(web.Url("/p.png"), ImageAt({0, 0, 10, 10}), false, false, {}, Note("a"), While(current));
  current = false;
  // No callback will come, so the end is recognised by the server having seen the request and the
  // loader having no task left.
  app.StepUntil([&] { return Requests("/p.png") == 1 && files->TaskCount() == 0; });
  app.Step(2);
  EXPECT_TRUE(results.empty());
  // The picture is not even kept among the unused ones.
  EXPECT_EQ(atlas->LoadedImages().Count(), 0);
}

TEST_F(AtlasTest, FailuresShowThePlaceholder) {
  app.Folder().Write("Assets/Main/Art/junk.png", "not a picture");
  web.Route("/gone.png", Backend::Reply{.status = 404});
  Serve("/bad.png", "neither");
  // The fixture's own atlas component is spawned without a placeholder, so this test needs a
  // second one.
  const auto withPlaceholder =
      app.Spawn(
             R"({"components": [{"type": "AtlasComponent", "m_Placeholder": {"asset": "Assets/Main/Art/grey.png"}}]})")
          ->GetComponent<AtlasComponent>();
  const auto images =
      std::vector{ImageAt({0, 0, 5, 5}, 0), ImageAt({5, 0, 5, 5}), ImageAt({10, 0, 5, 5}), ImageAt({15, 0, 5, 5})};
  withPlaceholder->LoadImage("Assets/Main/Art/missing.png", images[0], false, {}, Note("missing"));
  // An asset that does not exist is answered inside the call, while the other three failures may
  // need steps and come in no fixed order.
  EXPECT_THAT(results, ElementsAre("missing-"));
  EXPECT_TRUE(app.Logged("<color=yellow>LoadImageError : Assets/Main/Art/missing.png</color>"));
  withPlaceholder->LoadImage("Assets/Main/Art/junk.png", images[1], false, {}, Note("junk"));
  withPlaceholder->LoadImageByUrl(web.Url("/gone.png"), images[2], false, false, {}, Note("gone"));
  withPlaceholder->LoadImageByUrl(web.Url("/bad.png"), images[3], false, false, {}, Note("bad"));
  AwaitResults(4);
  EXPECT_THAT(results, testing::UnorderedElementsAre("missing-", "junk-", "gone-", "bad-"));
  EXPECT_TRUE(app.Logged("LoadImageError: Failed to load image " + web.Url("/gone.png") + ", Error: "));
  EXPECT_TRUE(app.Logged("LoadImageError: Failed to decode image " + web.Url("/bad.png")));
  for (const auto& image : images) {
    // Even the image that started wholly transparent becomes opaque, so that the placeholder can
    // be seen.
    EXPECT_EQ(image->GetColor().a, 1);
    EXPECT_EQ(image->GetSprite(), withPlaceholder->GetDefaultSprite());
  }
  EXPECT_TRUE(withPlaceholder->GetDefaultSprite());
  EXPECT_EQ(withPlaceholder->LoadedImages().Count(), 0);
  EXPECT_FALSE(std::filesystem::exists(Utils::GetImageCachePath(web.Url("/gone.png"))));

  // A damaged cache file is read like any other, fails to decode, and stays.
  const std::string damaged = Utils::GetImageCachePath(web.Url("/cut.png"));
  // Twenty bytes hold the eight-byte PNG signature and end inside the header chunk, so the file
  // exists but cannot be decoded.
  ReplaceFile(damaged, Picture(kRed).substr(0, 20));
  withPlaceholder->LoadImageByUrl(web.Url("/cut.png"), images[0], false, false, {}, Note("cut"));
  AwaitResults(5);
  EXPECT_EQ(results.back(), "cut-");
  // The failed decoding does not fall back to a download.
  EXPECT_EQ(Requests("/cut.png"), 0);
  EXPECT_TRUE(std::filesystem::exists(damaged));
}

TEST_F(AtlasTest, AssetPicturesAndLocalFilesAreCountedByTheirUsers) {
  app.Folder().Write("local.png", Picture(kBlue));
  const auto a = ImageAt({0, 0, 10, 10});
  const auto b = ImageAt({10, 0, 10, 10});
  atlas->LoadImage("Assets/Main/Art/grey.png", a, true, {}, Note("asset"));
  atlas->LoadImage((app.Folder() / "local.png").string(), b, false, {}, Note("file"));
  AwaitResults(2);
  EXPECT_EQ(Shown(a->GetSprite()), kGrey);
  // The `true` given to LoadImage resizes the control to its picture, from 10 by 10 to 4 by 4.
  EXPECT_EQ(a->GetRectTransform()->Size(), Vector2(4, 4));
  EXPECT_EQ(Shown(b->GetSprite()), kBlue);
  EXPECT_EQ(atlas->LoadedImages().ActiveCount(), 2);
  // A successful acquire adds a user without going through an image.
  const auto [found, sprite] = atlas->TryAcquireCachedImage("Assets/Main/Art/grey.png");
  EXPECT_TRUE(found);
  EXPECT_EQ(sprite, a->GetSprite());
  // Both entries still have users, so there is nothing unused to free. ClearImageCache below drops
  // them in spite of their users.
  EXPECT_EQ(atlas->ReleaseUnusedImageCache(), 0);
  atlas->ClearImageCache();
  EXPECT_EQ(atlas->LoadedImages().Count(), 0);
}

TEST_F(AtlasTest, SpritesComeFromTheAtlasOnceItIsLoaded) {
  // Half transparent at the start, to show that the earlier alpha is put back instead of being set
  // to 1.
  const auto coin = ImageAt({0, 0, 10, 10}, 0.5f);
  const auto none = ImageAt({10, 0, 10, 10}, 0.5f);
  atlas->LoadSprite("items", "coin", coin, true, {}, Note("coin"));
  // A name that the loaded atlas lacks still counts as success: the answer is "nothing+", the
  // image stays without a sprite and the log tells of it.
  atlas->LoadSprite("items", "nothing", none, false, {}, Note("nothing"));
  EXPECT_EQ(coin->GetColor().a, 0);
  AwaitResults(2);
  EXPECT_THAT(results, ElementsAre("coin+", "nothing+"));
  EXPECT_EQ(Shown(coin->GetSprite()), kRed);
  EXPECT_EQ(coin->GetColor().a, 0.5f);
  EXPECT_FALSE(none->GetSprite());
  EXPECT_EQ(none->GetColor().a, 0.5f);
  EXPECT_TRUE(app.Logged("LoadSpriteError : nothing"));

  // Loaded now, it answers inside the call.
  atlas->LoadSprite("items", "flag", none, false, {}, Note("flag"));
  EXPECT_EQ(results.back(), "flag+");
  EXPECT_EQ(Shown(atlas->GetSprite("items", "flag")), kBlue);
  // No such atlas file exists, and the failure is answered inside the call.
  atlas->LoadSprite("tools", "hammer", none, false, {}, Note("tools"));
  EXPECT_EQ(results.back(), "tools-");
  EXPECT_TRUE(app.Logged("LoadSpriteError: Atlas asset not in resource collection: Assets/Main/SpriteAtlas/tools.png"));

  atlas->UnloadAtlas("items");
  EXPECT_FALSE(atlas->GetSprite("items", "flag"));
}

TEST_F(AtlasTest, PreloadsCallBackWhateverHappens) {
  std::vector<std::string> called;
  const auto noting = [&](std::string what) { return Action([&called, what] { called.push_back(what); }); };
  atlas->PreloadAtlas("", noting("empty"));
  atlas->PreloadAtlas("items", noting("items"));
  atlas->PreloadAtlas("tools", noting("tools"));
  // An empty name, a good atlas and a missing one each call back, since a caller that waits for
  // its preloads would otherwise hang.
  app.StepUntil([&] { return called.size() == 3; });
  EXPECT_THAT(called, testing::UnorderedElementsAre("empty", "items", "tools"));
  EXPECT_TRUE(app.Logged("PreloadAtlas: atlasName is invalid."));
  EXPECT_TRUE(app.Logged("PreloadAtlas failed: Assets/Main/SpriteAtlas/tools.png, status="));
  EXPECT_TRUE(atlas->GetSprite("items", "coin"));
  atlas->PreloadAtlas("items", noting("again"));
  EXPECT_EQ(called.back(), "again");
  // The script reaches the same component under the name Atlas, so its unloading shows in the C++
  // look-up that follows.
  EXPECT_EQ(app.LuaError("assert(Atlas:GetSprite('items', 'coin')) Atlas:UnloadAtlas('items')"), "no error");
  EXPECT_FALSE(atlas->GetSprite("items", "coin"));
}

TEST_F(AtlasTest, ImageDestroyedWhileItsAtlasLoadsIsAnsweredFalseAndTheAtlasIsKept) {
  const auto image = ImageAt({0, 0, 10, 10});
  atlas->LoadSprite("items", "coin", image, false, {}, Note("coin"));
  // The image goes while its atlas is still loading. Its own answer is a failure, but the loaded
  // atlas serves the next request without a wait.
  DestroyImmediate(image->GetGameObject());
  AwaitResults(1);
  EXPECT_THAT(results, ElementsAre("coin-"));
  EXPECT_TRUE(atlas->GetSprite("items", "coin"));
  const auto next = ImageAt({0, 0, 10, 10});
  atlas->LoadSprite("items", "coin", next, false, {}, Note("next"));
  EXPECT_EQ(results.back(), "next+");
}

TEST_F(AtlasTest, WebPictureComesThroughTheCacheOntoTheScreen) {
  Serve("/red.png", Picture(kRed, 16, 16));
  const std::string url = web.Url("/red.png");
  const auto image = ImageAt({50, 50, 100, 100});
  atlas->LoadImageByUrl(url, image, false, false, {}, Note("web"));
  AwaitResults(1);
  // The answer may come before the file is written, and the second load below depends on that
  // file.
  app.StepUntil([&] { return std::filesystem::exists(Utils::GetImageCachePath(url)); });
  // Giving up the use and clearing the memory leaves the file on disk as the only way to answer
  // without the server.
  atlas->ReleaseImage(url);
  atlas->ClearImageCache();

  const auto again = ImageAt({50, 50, 100, 100});
  // The first image covers the same area and could make the screenshot pass on its own.
  DestroyImmediate(image->GetGameObject());
  atlas->LoadImageByUrl(url, again, false, false, {}, Note("cache"));
  AwaitResults(2);
  EXPECT_EQ(Requests("/red.png"), 1);
  app.Step();
  const Bitmap screen = Testing::SaveScreenshot("web_picture");
  // On the 200 by 200 screen the image spans 50 to 150 both ways, so (100, 100) is its middle and
  // (20, 20) lies outside it.
  EXPECT_THAT(screen.Pixel(100, 100), Testing::IsColor(kRed));
  EXPECT_THAT(screen.Pixel(20, 20), Testing::IsColor({0, 0, 0}));
}

}  // namespace
}  // namespace Engine
