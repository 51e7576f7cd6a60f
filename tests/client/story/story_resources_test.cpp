/*
 * Checks how story resources are found, loaded, counted, kept and released, and how the cleanup
 * helpers treat puppet models left in the scene. The fixture supplies a path map with small text
 * assets and starts the engine. Its loading helper steps the app until a request is done, after
 * which the tests question the same provider about paths, progress and what is still loaded. The
 * model test builds scene objects by hand and looks at which handles survive the cleanup. The last
 * test runs in a bare app where no engine was started.
 */
#include <algorithm>

#include "client/story/fablet_ext.h"
#include "client/story/zuvi_resource_provider.h"
#include "framework/fablet/actors.h"
#include "framework/fablet/resources.h"
#include "framework/fablet/script.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/motion/puppets/puppet_actor_controller.h"
#include "runtime/motion/puppets/puppet_render_controller.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"
#include "tests/client/story/story_session_fixture.h"

namespace Testing {
namespace {

using namespace Runtime;
using Fablet::Engine;
using GamePlay::ZuviResourceProvider;
using testing::ElementsAre;
using testing::HasSubstr;

// Goes through the engine's provider manager by type name, so it needs a started engine. Tests
// reach it only after the fixture's constructor has run Initialize().
Handle<ZuviResourceProvider> Provider() {
  return Engine::GetServiceOrErr<Fablet::ResourceProviderManager>()
      .GetProvider(GamePlay::FabletExt::ZuviProviderTypeName())
      .As<ZuviResourceProvider>();
}

class StoryResourcesTest : public StorySessionTest {
 protected:
  // This path map replaces the one the base fixture builds, because extra files are merged last.
  // That is why the three UI prefabs are listed again although their files come from the base.
  // "Broken" names a file that is not supplied, the two "Twice" keys share one file, and
  // Unmapped.txt has a file but no key.
  StoryResourcesTest()
      : StorySessionTest({}, {{"Assets/Main/Fablet/CollectResources/CollectFabletPath.json", R"({
            "Characters/Hero/Happy": "Assets/Main/Fablet/hero.txt",
            "Characters/Hero/Sub/Happy": "Assets/Main/Fablet/sub.txt",
            "Faces/A/Smile": "Assets/Main/Fablet/a.txt", "Faces/B/Smile": "Assets/Main/Fablet/b.txt",
            "Text/CharacterNames": "Assets/Main/Fablet/names.txt", "Text/Other": "Assets/Main/Fablet/other.txt",
            "Twice/One": "Assets/Main/Fablet/same.txt", "Twice/Two": "Assets/Main/Fablet/same.txt",
            "Broken": "Assets/Main/Fablet/missing.txt", "UI/Dialogue": "Assets/Main/Fablet/UI/Dialogue.prefab",
            "UI/Backlog": "Assets/Main/Fablet/UI/Backlog.prefab",
            "UI/ControlPanel": "Assets/Main/Fablet/UI/ControlPanel.prefab" })"},
                              {"Assets/Main/Fablet/hero.txt", "hero"},
                              {"Assets/Main/Fablet/sub.txt", "sub"},
                              {"Assets/Main/Fablet/same.txt", "same"},
                              {"Assets/Main/Fablet/names.txt", "{}"},
                              {"Assets/Main/Fablet/other.txt", "{}"},
                              {"Assets/Main/Unmapped.txt", "as itself"}}) {
    Initialize();
  }

  // Meant for paths that load: Result() throws for a failed load, as the test of "Broken" shows,
  // and value() throws on an empty optional.
  Fablet::Resource Load(const std::string& path) {
    const auto load = Provider()->LoadResource(path, TypeOf<TextAsset>());
    app.StepUntil([&] { return load.IsDone(); });
    return load.Result().value();
  }
  std::string TextOf(const std::string& path) { return std::string(Load(path).As<TextAsset>()->Text()); }
};

TEST_F(StoryResourcesTest, APathResolvesToItsKeyOrTheLongestKeyWithItsFileInItsFolder) {
  Load("Text/Other");
  const auto provider = Provider();
  // Each pair is a request and the key expected for it. An exact key wins even where a longer one
  // exists. "Happy" fits two keys of 21 and 25 characters, and the longer, under Sub, is taken.
  // "Smile" fits two of equal length, and the one under A is taken. A request with no matching
  // key, or with no file name at its end, comes back unchanged.
  const std::pair<const char*, const char*> paths[] = {{"Characters/Hero/Happy", "Characters/Hero/Happy"},
                                                       {"Characters/Hero/X/Happy", "Characters/Hero/X/Happy"},
                                                       {"Happy", "Characters/Hero/Sub/Happy"},
                                                       {"Characters/Happy", "Characters/Hero/Sub/Happy"},
                                                       {"Smile", "Faces/A/Smile"},
                                                       {"Faces/", "Faces/"},
                                                       {"", ""}};
  for (const auto& [path, key] : paths) EXPECT_EQ(provider->ResolveResourcePath(path), key) << path;
  // Loading has to follow the same resolution, so the short name yields the text of sub.txt. A
  // path without a key is loaded as the asset path itself.
  EXPECT_EQ(TextOf("Happy"), "sub");
  EXPECT_EQ(TextOf("Assets/Main/Unmapped.txt"), "as itself");
}

TEST_F(StoryResourcesTest, AnObjectHeldUnderTwoPathsGoesWithTheSecond) {
  const auto one = Load("Twice/One");
  const auto two = Load("Twice/Two");
  ASSERT_EQ(one.object, two.object);
  const auto provider = Provider();
  // Both keys lead to same.txt and so to one object. Releasing the first path must leave that
  // object alive for the second.
  provider->UnloadResourceBlocking("Twice/One");
  EXPECT_TRUE(provider->ResourceLoaded("Twice/Two"));
  EXPECT_TRUE(one.object);
  provider->UnloadResourceBlocking("Twice/Two");
  app.Step(2);
  EXPECT_FALSE(provider->ResourceLoaded("Twice/Two"));
}

TEST_F(StoryResourcesTest, AFailedLoadIsReportedAndTriedAgainOnTheNextRequest) {
  const auto provider = Provider();
  // The second round shows that a failure is not remembered: the request has to fail afresh and
  // log exactly one error again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto load = provider->LoadResource("Broken", TypeOf<TextAsset>());
    EXPECT_EQ(provider->LoadProgress(), 0.999f);
    app.StepUntil([&] { return load.IsDone(); });
    EXPECT_FALSE(provider->IsLoading());
    EXPECT_EQ(provider->LoadProgress(), 1);
    try {
      load.Result();
      // Reached only if Result() did not throw, which would otherwise let the test pass unnoticed.
      ADD_FAILURE();
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), "Resource 'Broken' failed to load.");
    }
    EXPECT_THAT(app.TakeErrors(),
                ElementsAre(HasSubstr("Fablet: Failed to load asset 'Assets/Main/Fablet/missing.txt'")));
  }
}

TEST_F(StoryResourcesTest, LoadsInFlightShareARunnerAndCountTowardsTheProgress) {
  const auto provider = Provider();
  std::vector<float> progress;
  provider->OnLoadProgress.Add([&](float value) { progress.push_back(value); });
  std::vector<Task<std::optional<Fablet::Resource>>> loads;
  // Five requests name four different paths, as "Twice/One" comes twice and shares its runner.
  // "Twice/Two" still counts separately although its file is the same. The expected progress is
  // therefore 1 / 4 = 0.25.
  for (const char* path : {"Twice/One", "Twice/Two", "Text/Other", "Characters/Hero/Happy", "Twice/One"}) {
    loads.push_back(provider->LoadResource(path, TypeOf<TextAsset>()));
  }
  EXPECT_EQ(provider->LoadProgress(), 0.25f);
  app.StepUntil([&] { return std::ranges::all_of(loads, [](const auto& load) { return load.IsDone(); }); });
  EXPECT_EQ(loads[0].Result()->object, loads[4].Result()->object);
  EXPECT_EQ(provider->LoadProgress(), 1);
  // The first report is made while the first request is alone in flight, which reads 0.999 rather
  // than 1, so that 1 is left to mean finished.
  EXPECT_EQ(progress.front(), 0.999f);
  EXPECT_EQ(progress.back(), 1);
}

TEST_F(StoryResourcesTest, AtTheEndOfAStoryOnlyWhatTheEnginesUIsUseStays) {
  for (const char* path : {"Text/CharacterNames", "Text/Other", "Characters/Hero/Happy"}) Load(path);
  const auto provider = Provider();
  // Names are kept with or without their folder, and also below a leading "Story/".
  for (const char* kept :
       {"Text/CharacterNames", "CharacterNames", "Story/Text/Tips", "UI/Dialogue", "UI", "Fonts/Main"}) {
    EXPECT_TRUE(provider->ShouldRetainForLiveFabletUI(kept)) << kept;
  }
  // "UIs/Dialogue" shows that the folder has to match as a whole name and not just by its first
  // letters.
  for (const char* gone : {"Text/Other", "UIs/Dialogue", "Characters/Hero/Happy", ""}) {
    EXPECT_FALSE(provider->ShouldRetainForLiveFabletUI(gone)) << gone;
  }
  provider->UnloadStoryRuntimeResources();
  EXPECT_TRUE(provider->ResourceLoaded("Text/CharacterNames"));
  // The test never loads this one itself. It is there because the settings list Dialogue among the
  // UI templates.
  EXPECT_TRUE(provider->ResourceLoaded("UI/Dialogue"));
  EXPECT_FALSE(provider->ResourceLoaded("Text/Other"));
  EXPECT_FALSE(provider->ResourceLoaded("Characters/Hero/Happy"));
}

TEST_F(StoryResourcesTest, AModelIsDestroyedOnceWhateverItsControllersAndAStrayControllerAlone) {
  const auto root = Engine::FindObject("Character");
  // One model with four controllers: two on its root and one on each of two parts. Destroying per
  // controller would hit the same tree several times.
  const auto model = GameObject::Make("Model", root->GetTransform());
  model->AddComponent<PuppetRenderController>();
  model->AddComponent<PuppetActorController>();
  for (const char* part : {"Arm", "Leg"}) {
    GameObject::Make(part, model->GetTransform())->AddComponent<PuppetRenderController>();
  }
  const auto elsewhere = GameObject::Make("Elsewhere", Engine::Root()->GetTransform());
  const auto stray = GameObject::Make("Stray", elsewhere->GetTransform());
  stray->AddComponent<PuppetRenderController>();
  // The search climbs from Arm to the model but stops below "Character", which has no controller.
  // The stray's parent has none either, so the stray is its own root.
  EXPECT_EQ(GamePlay::FabletExt::FindLive2DModelRoot(model->GetTransform()->GetChild(0)), model->GetTransform());
  EXPECT_EQ(GamePlay::FabletExt::FindLive2DModelRoot(stray->GetTransform()), stray->GetTransform());

  GamePlay::FabletExt::DestroyFabletLive2DInstances();
  EXPECT_FALSE(model);
  EXPECT_FALSE(stray);
  // Parents without a controller outlive what is removed from under them.
  EXPECT_TRUE(elsewhere);
  EXPECT_EQ(root->GetTransform()->ChildCount(), 0);
}

// Uses a plain TestApp instead of the fixture, so no engine exists. The stray has a controller and
// would be destroyed if any of the three calls did its work.
TEST(StoryCleanupTest, NothingIsDoneBeforeTheEngineHasStarted) {
  TestApp app;
  const auto stray = GameObject::Make("Stray");
  stray->AddComponent<PuppetRenderController>();
  GamePlay::FabletExt::CleanupStoryRuntimeResources();
  GamePlay::FabletExt::FinalizeStoryMemoryRelease();
  GamePlay::FabletExt::UnloadZuviRuntimeResources();
  EXPECT_TRUE(stray);
}

}  // namespace
}  // namespace Testing
