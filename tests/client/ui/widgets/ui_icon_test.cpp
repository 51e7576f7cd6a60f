/*
 * Checks how an icon widget loads pictures from atlases, asset files and URLs, and above all what
 * happens when one request overtakes another. Callbacks append their name and result to one list,
 * so the tests can check both who was answered and in which order. The atlas's registry of loaded
 * images is read alongside, to show that references are given back when a picture is replaced or
 * its icon destroyed. Screen captures, script access and the component that binds an Image to an
 * atlas sprite are covered as well.
 */
#include "client/ui/framework/widgets/ui_icon.h"

#include "client/foundation/utils/paths.h"
#include "client/ui/framework/widgets/scale_and_drag.h"
#include "runtime/scene/game_object.h"
#include "tests/client/services/images_fixture.h"
#include "tests/support/pixels.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;

constexpr Color32 kRed{255, 0, 0};
constexpr Color32 kBlue{0, 0, 255};

class UIIconTest : public Testing::ImagesFixture {
 protected:
  UIIconTest() {
    WriteItemsAtlas();
    app.Folder().Write("Assets/Main/Art/red.png", Picture(kRed));
    app.Folder().Write("Assets/Main/Art/blue.png", Picture(kBlue));
  }

  Handle<UIIcon> MakeIcon(std::string_view settings = "") {
    (void)ImageAt({0, 0, 10, 10});
    const auto object = app.Spawn(fmt::format(R"({{"rect": {{}}, "components": [{{"type": "Image"}},
        {{"type": "UIIcon"{}}}]}})",
                                              settings),
                                  canvas->GetTransform());
    return object->GetComponent<UIIcon>();
  }
  // The name gets a plus for success and a minus for failure, so a coin that loads is recorded as
  // "coin+". The callback holds a pointer to the fixture, so it must not run after the test has
  // ended.
  UIIcon::Done Note(std::string name) {
    return [this, name](bool success) { results.push_back(name + (success ? "+" : "-")); };
  }
  // The count is of everything heard since the test began, not of new answers: with one result
  // already there, waiting for 2 waits for one more.
  void AwaitResults(size_t count) {
    app.StepUntil([&] { return results.size() >= count; });
  }
  // The key decides between -1, for a picture that is not cached, and a count; that count covers
  // the active images of the whole registry. A result of 0 therefore says that the picture is
  // still cached and that nothing in the registry is in use.
  int References(const std::string& key) {
    const auto [found, sprite] = atlas->TryGetCachedImage(key);
    return found ? atlas->LoadedImages().ActiveCount() : -1;
  }

  std::vector<std::string> results;
};

// The split is at the last slash, and a .png ending is dropped: "a/b/c" gives atlas "a/b" and
// sprite "c". An empty sprite name is accepted, but an empty atlas name or a missing slash gives
// no result.
TEST_F(UIIconTest, IconPathsNameAnAtlasAndASprite) {
  using Parsed = std::optional<std::pair<std::string, std::string>>;
  EXPECT_EQ(UIIcon::ParseIconPath("A/B.png"), Parsed({"A", "B"}));
  EXPECT_EQ(UIIcon::ParseIconPath("a/b/c"), Parsed({"a/b", "c"}));
  EXPECT_EQ(UIIcon::ParseIconPath("a/.png"), Parsed({"a", ""}));
  EXPECT_EQ(UIIcon::ParseIconPath("/x"), std::nullopt);
  EXPECT_EQ(UIIcon::ParseIconPath("x"), std::nullopt);

  const auto icon = MakeIcon();
  for (int i = 0; i < 2; ++i) icon->LoadIcon("x", false, Note("x"));  // a path that did not parse is not remembered
  icon->LoadIcon("", false, Note("empty"));
  EXPECT_THAT(results, ElementsAre("x-", "x-", "empty-"));
  EXPECT_EQ(std::ranges::count(app.Messages(), "Icon path 'x' format is incorrect"), 2);

  // More distinct paths than the cache holds: its size stops at the maximum, and a path that comes
  // after that is still parsed correctly.
  for (int i = 0; i < 520; ++i) UIIcon::ParseIconPath(fmt::format("many/{}", i));
  EXPECT_EQ(UIIcon::PathCacheCount(), UIIcon::MaxPathCacheSize);
  EXPECT_EQ(UIIcon::ParseIconPath("many/600.png"), Parsed({"many", "600"}));
}

TEST_F(UIIconTest, SamePathAnswersAtOnceOnlyWhileItIsWhatTheIconShows) {
  const auto icon = MakeIcon();
  icon->LoadIcon("items/coin.png", false, Note("first"));
  // A repeat of the path being loaded reports success before the picture is there, so its callback
  // comes ahead of the first one.
  icon->LoadIcon("items/coin.png", false, Note("again"));  // still loading, and answered at once
  EXPECT_THAT(results, ElementsAre("again+"));
  AwaitResults(2);
  EXPECT_THAT(results, ElementsAre("again+", "first+"));
  EXPECT_EQ(Shown(icon->GetImage()->GetSprite()), kRed);

  icon->LoadImage("Assets/Main/Art/blue.png", false, Note("blue"));
  AwaitResults(3);
  icon->LoadIcon("items/coin.png", false, Note("coin"));  // the blue picture is shown, so this loads
  // No step is needed here: the atlas is already loaded, so the callback runs inside the call.
  EXPECT_EQ(results.back(), "coin+");
  EXPECT_EQ(Shown(icon->GetImage()->GetSprite()), kRed);
  EXPECT_EQ(References("Assets/Main/Art/blue.png"), 0);

  // A failure is forgotten, and asked for again it fails again.
  for (int i = 0; i < 2; ++i) icon->LoadIcon("tools/hammer", false, Note("tools"));
  EXPECT_EQ(std::ranges::count(results, "tools-"), 2);
  icon->LoadImage("Assets/Main/Art/none.png", false, Note("none"));
  icon->LoadImage("Assets/Main/Art/none.png", false, Note("none"));
  EXPECT_EQ(std::ranges::count(results, "none-"), 2);
}

// A newer request silences the older one: red neither calls back nor enters the registry, even
// after further frames.
TEST_F(UIIconTest, OnlyTheLatestLoadCallsBackAndHoldsAReference) {
  const auto icon = MakeIcon();
  icon->LoadImage("Assets/Main/Art/red.png", false, Note("red"));
  icon->LoadImage("Assets/Main/Art/blue.png", false, Note("blue"));
  AwaitResults(1);
  app.Step(3);
  EXPECT_THAT(results, ElementsAre("blue+"));
  EXPECT_EQ(Shown(icon->GetImage()->GetSprite()), kBlue);
  EXPECT_EQ(atlas->LoadedImages().Count(), 1);
  EXPECT_EQ(atlas->LoadedImages().ActiveCount(), 1);

  // Answered from the registry inside the call, a callback that loads the next picture leaks nothing.
  const auto other = MakeIcon();
  // Blue is already loaded for the first icon, so this callback runs before LoadImage returns and
  // starts the next load from within it. The reference that the outer call took for blue must
  // still be given back.
  other->LoadImage("Assets/Main/Art/blue.png", false,
                   [&](bool) { other->LoadImage("Assets/Main/Art/red.png", false, Note("chained")); });
  AwaitResults(2);
  EXPECT_EQ(Shown(other->GetImage()->GetSprite()), kRed);
  // One image each: blue for the first icon and red for the second. A leaked second reference to
  // blue would not show in this number, only in the 0 expected after both icons are destroyed.
  EXPECT_EQ(atlas->LoadedImages().ActiveCount(), 2);
  EXPECT_FALSE(icon->SetSprite(nullptr));  // the reference for the blue picture stays until the icon goes
  EXPECT_EQ(atlas->LoadedImages().ActiveCount(), 2);
  DestroyImmediate(icon->GetGameObject());
  DestroyImmediate(other->GetGameObject());
  EXPECT_EQ(atlas->LoadedImages().ActiveCount(), 0);
  // Without references the two pictures stay cached, ready to be used again, instead of being
  // unloaded.
  EXPECT_EQ(atlas->LoadedImages().LruCount(), 2);
}

TEST_F(UIIconTest, IconDestroyedWhileItLoadsHoldsNothing) {
  Serve("/p.png", Picture(kRed));
  // The held reply guarantees that the icon is destroyed while its download is still running,
  // however fast the server is.
  auto hold = web.Hold("/p.png");
  const auto icon = MakeIcon();
  icon->LoadUrl(web.Url("/p.png"), false, false, Note("url"));
  DestroyImmediate(icon->GetGameObject());
  hold.Release();
  app.StepUntil([&] { return files->TaskCount() == 0; });
  app.Step(2);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(atlas->LoadedImages().Count(), 0);
}

TEST_F(UIIconTest, GivenPictureTakesOverARunningLoad) {
  const auto icon = MakeIcon();
  icon->SetAlpha(0.5f);
  icon->LoadIcon("items/flag.png", false, Note("flag"));
  // While loading, the icon is drawn with alpha 0 so that no old or empty picture shows; the alpha
  // set by the caller is kept aside and comes back once the load ends or is superseded.
  EXPECT_EQ(icon->GetColor().a, 0);
  EXPECT_FALSE(icon->SetSprite(nullptr));
  EXPECT_THAT(results, ElementsAre("flag-"));  // the superseded load's callback hears the result
  EXPECT_EQ(icon->GetColor().a, 0.5f);
  app.Step(5);
  EXPECT_THAT(results, ElementsAre("flag-"));
  EXPECT_FALSE(icon->GetImage()->GetSprite());

  icon->LoadIcon("items/coin.png", false, Note("coin"));
  // Unlike SetSprite above, SetTexture does not answer the load it replaces, so "coin" is not
  // heard at all. The texture is one row of two pixels, and the true sizes the image to it: 2 by
  // 1.
  icon->SetTexture(Testing::PaintTexture({"RB"}), true);
  EXPECT_EQ(icon->GetColor().a, 0.5f);
  EXPECT_EQ(icon->GetImage()->GetRectTransform()->Size(), Vector2(2, 1));
  icon->SetTexture(nullptr);
  EXPECT_FALSE(icon->GetImage()->GetSprite());
  app.Step(5);
  EXPECT_THAT(results, ElementsAre("flag-"));
}

TEST_F(UIIconTest, CaptureShowsTheScreenAndSavesWhatIsShown) {
  (void)ImageAt({0, 0, 200, 200}, 1)->SetColor(Color::Red());
  const auto icon = MakeIcon();
  icon->SetAlpha(0.5f);
  icon->LoadIcon("items/coin.png");
  bool captured = false;
  icon->CaptureScreenshot([&] { captured = true; });
  app.StepUntil([&] { return captured; });
  EXPECT_EQ(icon->GetColor().a, 0.5f);  // the load that the capture superseded had hidden it
  const auto sprite = icon->GetImage()->GetSprite();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->GetRect().width, 200);
  // These frames give the overtaken coin load time to finish, to show that its late result does
  // not replace the capture.
  app.Step(3);
  EXPECT_EQ(icon->GetImage()->GetSprite(), sprite);  // the superseded sprite load changed nothing

  std::optional<bool> saved;
  icon->SaveToGallery([&](bool answer) { saved = answer; });
  icon->SaveScreenshot();
  app.StepUntil([&] { return saved.has_value(); });
  EXPECT_TRUE(*saved);
  // A default directory_iterator marks the end, so the distance is the number of entries in the
  // folder. Two save requests were made, and one file is expected there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Utils::GetScreenshotPath()), {}), 1);

  icon->SetCanScaleAndDrag(true);
  EXPECT_TRUE(icon->GetComponent<ScaleAndDrag>()->IsEnabled());
  icon->SetCanScaleAndDrag(false);
  EXPECT_FALSE(icon->GetComponent<ScaleAndDrag>()->IsEnabled());
  icon->ReleaseCapture();
  EXPECT_FALSE(icon->GetImage()->GetSprite());
}

// The image component stays disabled until a picture has arrived. After that, asking for a sprite
// that does not exist leaves it enabled.
TEST_F(UIIconTest, HiddenOnAwakeUntilTheFirstPicture) {
  const auto icon = MakeIcon(R"(, "m_HideOnAwake": true)");
  EXPECT_FALSE(icon->GetImage()->IsEnabled());
  icon->LoadIcon("items/coin.png", false, Note("coin"));
  AwaitResults(1);
  EXPECT_TRUE(icon->GetImage()->IsEnabled());
  icon->LoadIcon("items/nothing.png");
  EXPECT_TRUE(icon->GetImage()->IsEnabled());
}

TEST_F(UIIconTest, ScriptsLoadThroughTheWidget) {
  const auto icon = MakeIcon();
  app.Lua().Globals().Set("icon", icon);
  EXPECT_EQ(app.LuaError(R"(
      icon:LoadIcon("items/coin.png", true, function(ok) loaded = ok end)
      icon:SetColor("#00ff0080")
      icon:SetGray(true))"),
            "no error");
  app.StepUntil([&] { return app.Lua().Globals().Get("loaded") == Value(true); });
  EXPECT_EQ(icon->GetColor().g, 1);
  // The true passed by the script asks for the sprite's own size, which is 4 by 4.
  EXPECT_EQ(icon->GetImage()->GetRectTransform()->Size(), Vector2(4, 4));
}

TEST_F(UIIconTest, BindingLoadsItsSpriteWhenItStarts) {
  const auto object = app.Spawn(R"({"rect": {}, "components": [{"type": "Image"},
      {"type": "UIImageAtlasBinding", "m_AtlasResourceKey": "items", "m_SpriteName": "flag"}]})");
  app.StepUntil([&] { return bool(object->GetComponent<Image>()->GetSprite()); });
  EXPECT_EQ(Shown(object->GetComponent<Image>()->GetSprite()), kBlue);
  EXPECT_EQ(object->GetComponent<Image>()->GetColor().a, 1);
  bool reloaded = false;
  object->GetComponent<UIImageAtlasBinding>()->SetBinding("items", "coin");
  // The atlas was loaded for the first sprite, so the reload completes, callback included, before
  // the call returns.
  object->GetComponent<UIImageAtlasBinding>()->ReloadFromAtlas([&] { reloaded = true; });
  EXPECT_TRUE(reloaded);
  EXPECT_EQ(Shown(object->GetComponent<Image>()->GetSprite()), kRed);
}

// Uses a bare app instead of the fixture, so that no atlas component is ever found.
TEST(UIImageAtlasBindingTest, GivesUpWithOneWarningWhenThereIsNoAtlasComponent) {
  Testing::TestApp app;
  app.Spawn(R"({"name": "bound", "rect": {}, "components": [{"type": "Image"},
      {"type": "UIImageAtlasBinding", "m_AtlasResourceKey": "items", "m_SpriteName": "flag"}]})");
  // The binding looks for the atlas during kAtlasChecks frames. The five frames beyond that would
  // reveal a warning that is repeated.
  app.Step(UIImageAtlasBinding::kAtlasChecks + 5);
  EXPECT_EQ(std::ranges::count(app.Messages(), "[UIImageAtlasBinding] AtlasComponent not ready, skip load: bound"), 1);
}

}  // namespace
}  // namespace Engine
