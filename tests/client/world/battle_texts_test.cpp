/*
 * Checks how floating battle texts are shown at a world point, carried by a clip and returned to
 * pools kept by type, and how the battle goal panel switches its contents. The prefabs, the clip
 * and the atlas are written here as JSON and PNG data, and the fixture finishes loading the atlas
 * before a test body runs. A battle text test first calls Manager, which spawns a UITextManager
 * with the templates it names, then shows texts and reads them back through the active list, the
 * pools and the small static helpers. Steps that stop short of or run past the half-second clip
 * decide whether a text is still active.
 */
#include <gtest/gtest.h>

#include "client/scripting/lua_component.h"
#include "client/services/cameras/camera_manager.h"
#include "client/services/images/atlas_component.h"
#include "client/shell/event_ext.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "client/world/battle/ui_battle_goal.h"
#include "client/world/battle/ui_text_manager.h"
#include "framework/resources/resource_component.h"
#include "runtime/render/bitmap.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/framework/framework_test.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using Type = GameEnums::BattleTextType;
using testing::ElementsAre;

// One row of white cells, 4 by 4 pixels each, so the width alone grows with the count. The fixture
// asks for 23 cells, 92 pixels, which covers the 22 rectangles that SheetTable lays out, the last
// of them starting at x = 84.
Bytes Sheet(int sprites) {
  Bitmap picture(sprites * 4, 4);
  picture.Fill({255, 255, 255});
  return picture.EncodePng();
}

// The digits of the art numbers, and one status word, in the atlas "Battle".
std::string SheetTable() {
  // The index runs on across both prefixes, so no two names share a cell: "dmg_-" starts at x = 0,
  // "dmg_0" at 4 and "healing_0" at 44. The healing set has no minus sign, which a later test
  // relies on to get a missing sprite.
  std::string sprites;
  int index = 0;
  for (const auto& [prefix, characters] : {std::pair{"dmg_", "-0123456789"}, {"healing_", "0123456789"}}) {
    for (const char character : std::string_view(characters)) {
      sprites += fmt::format(R"({{"name": "{}{}", "rect": [{}, 0, 4, 4]}},)", prefix, character, 4 * index++);
    }
  }
  // Every digit entry ends in a comma, so "miss" must close the list for the JSON to stay valid.
  // It takes the next free cell, index 21.
  return fmt::format(R"({{"sprites": [{} {{"name": "miss", "rect": [{}, 0, 4, 4]}}]}})", sprites, 4 * index);
}

// Half a second of floating up, on the text's body so that its own place stays where it was shown.
constexpr char kFloat[] = R"({ "tracks": [{ "path": "Body", "type": "RectTransform", "field": "m_AnchoredPosition.y",
                                          "keys": [[0, 0], [0.5, 60]] }] })";

// A label of one type, and an art number with four places after a critical mark, then a fifth.
constexpr char kLabel[] =
    R"({ "name": "label", "rect": { "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0] }, "components": [
    { "type": "BattleText", "m_Type": "{type}", "m_Text": { "ref": "Body" }, "m_Image": { "ref": "Body/Picture" } },
    { "type": "ClipPlayer", "m_Clip": { "asset": "Assets/Main/Clips/float.clip" },
      "m_Clips": [{ "asset": "Assets/Main/Clips/float.clip" }] }],
  "children": [{ "name": "Body", "rect": {}, "components": [{ "type": "TextMesh" }, { "type": "UIText" }],
                 "children": [{ "name": "Picture", "rect": {}, "components": [{ "type": "Image" }] }] }] })";

// The Plus image sits between the fourth and the fifth digit in m_Images, so a number of five
// characters reaches D5 only if the drawing code goes by the image's Type and not by its position
// in the list.
constexpr char kArtNumber[] = R"({ "name": "number", "rect": { "m_AnchorMin": [0, 0], "m_AnchorMax": [0, 0] },
  "components": [
    { "type": "BattleArtNumber", "m_Type": "{type}", "m_Atlas": "Battle",
      "m_Images": [{ "Image": { "ref": "Body/Crit" }, "Type": "Crit" }, { "Image": { "ref": "Body/D1" } },
                   { "Image": { "ref": "Body/D2" } }, { "Image": { "ref": "Body/D3" } }, { "Image": { "ref": "Body/D4" } },
                   { "Image": { "ref": "Body/Plus" }, "Type": "Plus" }, { "Image": { "ref": "Body/D5" } }] },
    { "type": "ClipPlayer", "m_Clip": { "asset": "Assets/Main/Clips/float.clip" },
      "m_Clips": [{ "asset": "Assets/Main/Clips/float.clip" }] }],
  "children": [{ "name": "Body", "rect": {}, "children": [
    { "name": "Crit", "rect": {}, "components": [{ "type": "Image" }] },
    { "name": "D1", "rect": {}, "components": [{ "type": "Image" }] },
    { "name": "D2", "rect": {}, "components": [{ "type": "Image" }] },
    { "name": "D3", "rect": {}, "components": [{ "type": "Image" }] },
    { "name": "D4", "rect": {}, "components": [{ "type": "Image" }] },
    { "name": "Plus", "rect": {}, "active": false, "components": [{ "type": "Image" }] },
    { "name": "D5", "rect": {}, "components": [{ "type": "Image" }] }] }] })";

// Replaces the first "{type}" only, and 6 is the length of that mark. The text must contain it,
// because a failed find yields npos and replace then throws std::out_of_range.
std::string Templated(std::string text, std::string_view type) {
  text.replace(text.find("{type}"), 6, type);
  return text;
}

// A battle UI over a world camera of size 5 at (0, 0, -10) on a screen of 400 by 800 pixels, which are canvas units:
// the world's origin is the middle of the screen, and a unit is 80 pixels.
class BattleTextsTest : public Testing::FrameworkTest {
 protected:
  // The script defines the two event ids that the pause test fires as plain numbers. Lua's
  // built-in type fills the hook functions, since it can be called with an argument and has no
  // side effect.
  BattleTextsTest()
      : FrameworkTest({.files = {{"app.json", R"({"mode": "editor"})"},
                                 {"Assets/Main/Lua/Entry.lua.txt", R"(
                                    EventId = { BattlePaused = 3003, BattleResumed = 3004 }
                                    ProtoManager, Hotfix, LuaManager = {}, { Inject = type, Dispose = type }, { OnInit = type })"},
                                 {"Assets/Main/Clips/float.clip", kFloat},
                                 {"Assets/Main/Prefab/label_damage.prefab", Templated(kLabel, "Damage")},
                                 {"Assets/Main/Prefab/label_miss.prefab", Templated(kLabel, "Miss")},
                                 {"Assets/Main/Prefab/label_atk.prefab", Templated(kLabel, "AtkUp")},
                                 {"Assets/Main/Prefab/art_damage.prefab", Templated(kArtNumber, "Damage")},
                                 {"Assets/Main/Prefab/art_heal.prefab", Templated(kArtNumber, "Heal")},
                                 {"Assets/Main/Prefab/bare.prefab", R"({ "name": "bare", "rect": {} })"},
                                 {"Assets/Main/SpriteAtlas/Battle.png", Sheet(23)},
                                 {"Assets/Main/SpriteAtlas/Battle.png.meta", SheetTable()}},
                       .settings = {{"mode", "editor"}, {"screen.width", "400"}, {"screen.height", "800"}}}) {
    Add<Framework::ResourceComponent>();
    atlas = Add<Engine::AtlasComponent>();
    Add<Engine::LuaComponent>()->Init({});
    GameMain::InitBuiltinComponents();
    app.Spawn(R"({ "name": "World", "transform": { "m_LocalPosition": [0, 0, -10] },
                   "components": [{ "type": "Camera", "m_Orthographic": true, "m_OrthographicSize": 5 },
                                  { "type": "WorldCamera" }] })");
    // The callback writes to a local by reference, so the constructor must not return before it
    // has run. Waiting here also means that a show can find its sprites without any further steps.
    bool loaded = false;
    atlas->PreloadAtlas("Battle", [&] { loaded = true; });
    app.StepUntil([&] { return loaded; });
  }

  // The manager with the templates that the entries name, by type and file.
  Handle<UITextManager> Manager(std::vector<std::pair<std::string, std::string>> entries) {
    // The comma goes in front of an entry unless the list is still empty, so one entry, several or
    // none all give a valid JSON array.
    std::string list;
    for (const auto& [type, file] : entries) {
      list += fmt::format(R"({}{{ "Type": "{}", "Template": {{ "asset": "Assets/Main/Prefab/{}.prefab" }} }})",
                          list.empty() ? "" : ",", type, file);
    }
    manager = app.Spawn(fmt::format(R"({{ "name": "ui_battle", "rect": {{}}, "components": [
        {{ "type": "UITextManager", "m_Root": {{ "ref": "Texts" }}, "m_AtlasName": "Battle", "m_TemplateList": [{}] }}],
      "children": [{{ "name": "Texts", "rect": {{}} }}] }})",
                                    list))
                  ->GetComponent<UITextManager>();
    // Initialize is called here, so a test gets a manager that is ready to show. A second call to
    // Manager in one test spawns another and points the member at it; what the test holds from the
    // first stays with the first.
    manager->Initialize();
    return manager;
  }

  // The index counts the active texts in the order they were shown. It shifts once an earlier text
  // is recycled, so tests that recycle keep handles instead.
  static Handle<BattleText> Text(int index, const Handle<UITextManager>& from) { return from->ActiveTexts().at(index); }
  static std::string Label(const Handle<BattleText>& text) {
    return text->GetComponentInChildren<Engine::UIText>(true)->GetText();
  }
  static Vector2 Place(const Handle<BattleText>& text) { return text->GetRectTransform()->AnchoredPosition(); }
  // The sprites that an art number shows, in order, and "-" for a place that is hidden.
  static std::vector<std::string> Shown(const Handle<BattleText>& text) {
    // Three results are kept apart: "-" for an inactive place, "none" for an active place without
    // a sprite, and otherwise the sprite's name. Plus is not in the list, so it needs a check of
    // its own.
    std::vector<std::string> names;
    for (const char* place : {"Body/Crit", "Body/D1", "Body/D2", "Body/D3", "Body/D4", "Body/D5"}) {
      const auto image = text->GetTransform()->Find(place)->GetGameObject();
      const auto sprite = image->GetComponent<Image>()->GetSprite();
      names.push_back(!image->IsActiveSelf() ? "-" : sprite ? sprite->Name() : "none");
    }
    return names;
  }

  Handle<Engine::AtlasComponent> atlas;
  Handle<UITextManager> manager;
};

TEST_F(BattleTextsTest, NumbersShowNegatedDamageAndPlainHealAtTheUnitAndFloatForTheirClip) {
  Manager({{"Damage", "label_damage"}, {"Heal", "label_damage"}});
  manager->ShowDamageNum(120, false, 1, 2, 0);
  manager->ShowHealNum(120, 0, 0, 0);
  ASSERT_EQ(manager->ActiveTexts().size(), 2);
  EXPECT_EQ(Label(Text(0, manager)), "-120");
  EXPECT_EQ(Label(Text(1, manager)), "120");
  // (1, 2) is 80 and 160 pixels right of and above the middle, give or take the jitter.
  EXPECT_NEAR(Place(Text(0, manager)).x, 280, 50);
  // Places are measured from the lower left corner, where the label's anchors lie, and the middle
  // of the screen is (200, 400). So 200 + 80 gives 280, and 400 + 160 gives 560.
  EXPECT_NEAR(Place(Text(0, manager)).y, 560, 30);
  EXPECT_FALSE(Text(0, manager)->GetTransform()->Find("Body/Picture")->GetGameObject()->IsActiveSelf());

  // The negation of the smallest int, 2147483648, does not fit in an int, so the amount has to be
  // widened before its sign is turned. Negating it as an int would overflow.
  manager->ShowDamageNum(std::numeric_limits<int>::min(), false, 0, 0, 0);
  EXPECT_EQ(Label(Text(2, manager)), "2147483648");

  // At 0.4 seconds the clip of 0.5 is still running, and the next 0.2 carry all three texts past
  // its end, which is what recycles them.
  app.StepSeconds(0.4);
  EXPECT_EQ(manager->ActiveTexts().size(), 3);
  app.StepSeconds(0.2);
  EXPECT_TRUE(manager->ActiveTexts().empty());
  // The heal's template is of the type Damage: all three went back to that pool.
  EXPECT_EQ(manager->Pooled(Type::Damage).size(), 3);
  EXPECT_EQ(manager->Pooled(Type::Heal).size(), 0);
  // The damage show came first and made the Damage pool, so the heal's text finds a pool of its
  // own type on its return and nothing is logged.
  EXPECT_FALSE(app.Logged("mismatch"));
}

TEST_F(BattleTextsTest, PooledTextsAreReusedInTheOrderTheyWereRecycled) {
  Manager({{"Miss", "label_miss"}});
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "Miss", false);
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "Miss", false);
  // Both handles are taken before the recycling, which empties the active list that Text reads
  // from.
  const Handle<BattleText> first = Text(0, manager), second = Text(1, manager);
  EXPECT_NE(first, second);
  manager->Recycle(second);
  manager->Recycle(first);
  // Hidden by a move out of sight, not a deactivation.
  EXPECT_TRUE(first->GetGameObject()->IsActiveInHierarchy());
  EXPECT_LT(first->GetTransform()->Position().x, -4000);
  EXPECT_THAT(manager->Pooled(Type::Miss), ElementsAre(second, first));

  // The pool is a queue: second went in first, so it comes out first and gets "a". Taking from the
  // other end would swap the two labels.
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "a", false);
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "b", false);
  EXPECT_THAT(manager->ActiveTexts(), ElementsAre(second, first));
  EXPECT_EQ(Label(second), "a");
  EXPECT_EQ(Label(first), "b");
  // The latest is drawn on top.
  EXPECT_GT(first->GetTransform()->SiblingIndex(), second->GetTransform()->SiblingIndex());
  // Four shows have left two children, so the later two made no new objects.
  EXPECT_EQ(manager->GetTransform()->Find("Texts")->ChildCount(), 2);
}

// A text can come back by two ways, the host's close and the end of its clip, and whichever is
// later must not add it to the pool again.
TEST_F(BattleTextsTest, ATextTakenBackByTheHostIsPooledOnceAndNotSharedByTwoShows) {
  Manager({{"Miss", "label_miss"}});
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "Miss", false);
  manager->OnClose();
  EXPECT_TRUE(manager->ActiveTexts().empty());
  // Its clip ends later; it has been taken back already.
  app.StepSeconds(0.7);
  EXPECT_EQ(manager->Pooled(Type::Miss).size(), 1);
  // The pool holds one text, so the second show has to make a new one. Had the text been pooled
  // twice, both shows would get the same object and "b" would overwrite "a".
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "a", false);
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "b", false);
  EXPECT_NE(Text(0, manager), Text(1, manager));
}

TEST_F(BattleTextsTest, MissingTemplatesWarnAndAFallbackReturnsToTheDamagePool) {
  Manager({{"Miss", "label_miss"}, {"Block", "bare"}});
  // Kill has no template and there is no Damage template to fall back on, so the show ends with a
  // warning and no text.
  manager->ShowBattleText(Type::Kill, 0, 0, 0, "Kill", false);
  EXPECT_TRUE(app.Logged("UITextManager: missing template for Kill"));
  EXPECT_TRUE(manager->ActiveTexts().empty());
  manager->ShowBattleText(Type::Block, 0, 0, 0, "Block", false);
  EXPECT_TRUE(app.Logged("UITextManager: template for Block has no BattleText component"));
  EXPECT_TRUE(manager->ActiveTexts().empty());
  // The step lets a deferred destroy take effect, so that an instance of the bare template does
  // not linger under Texts.
  app.Step();
  EXPECT_EQ(manager->GetTransform()->Find("Texts")->ChildCount(), 0);

  // A Kill drawn by the Damage template, before any Damage show: its pool is made, with the warning.
  Manager({{"Damage", "label_damage"}});
  manager->ShowBattleText(Type::Kill, 0, 0, 0, "Kill", false);
  const Handle<BattleText> kill = Text(0, manager);
  app.StepSeconds(0.6);
  EXPECT_TRUE(app.Logged("label(Clone) and type Damage mismatch"));
  EXPECT_THAT(manager->Pooled(Type::Damage), ElementsAre(kill));
  // The text drawn for Kill carries the type Damage and was pooled by it, so the next damage show
  // picks up the same object.
  manager->ShowDamageNum(5, false, 0, 0, 0);
  EXPECT_THAT(manager->ActiveTexts(), ElementsAre(kill));
}

TEST_F(BattleTextsTest, ShowsWaitForInitialisationAndStopAtGameOverUntilOpen) {
  Manager({{"Miss", "label_miss"}});
  // This component has no root, atlas or templates set, so initialising it does not make it ready
  // to show.
  const auto bare =
      app.Spawn(R"({ "name": "nothing", "components": [{ "type": "UITextManager" }] })")->GetComponent<UITextManager>();
  bare->Initialize();
  EXPECT_FALSE(bare->CanShow());

  manager->SetGameOver(true);
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "Miss", false);
  EXPECT_TRUE(manager->ActiveTexts().empty());
  // Opening clears the game over state: the same call that was dropped two lines earlier now
  // leaves one active text.
  manager->OnOpen();
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "Miss", false);
  EXPECT_EQ(manager->ActiveTexts().size(), 1);
  // Out of view: straight back, and nothing shows.
  manager->ShowBattleText(Type::Miss, 0, 50, 0, "Miss", false);
  EXPECT_EQ(manager->ActiveTexts().size(), 1);
  // The camera sees heights from -5 to 5, so a point at 50 lies outside. The first text is still
  // active, so the one in the pool is a second object that was made and put straight back.
  EXPECT_EQ(manager->Pooled(Type::Miss).size(), 1);
}

// A number from a script takes the text's integer form, and a text its own; an art number refuses what is no integer.
TEST_F(BattleTextsTest, ScriptsShowNumbersAndTextsOnATextOfTheirOwn) {
  Manager({{"Miss", "label_miss"}, {"Damage", "art_damage"}});
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "x", false);
  manager->ShowDamageNum(1, false, 0, 0, 0);
  app.Lua().Globals().Set("label", Text(0, manager));
  app.Lua().Globals().Set("number", Text(1, manager));
  // Lua passes 7.0 as a float, and the label must still read "7" and not "7.0". LuaError gives "no
  // error" when the chunk, with its assert, runs to the end.
  EXPECT_EQ(app.LuaError("label:Show(0, 0, 0, 7.0) assert(label.Type == 13) label:SetCritical(true)"), "no error");
  EXPECT_EQ(Label(Text(0, manager)), "7");
  EXPECT_EQ(app.LuaError("label:Show(0, 0, 0, 'seven')"), "no error");
  EXPECT_EQ(Label(Text(0, manager)), "seven");
  EXPECT_EQ(app.LuaError("number:Show(0, 0, 0, '-45')"), "no error");
  // The text "-45" fills three places, one for each character, and the two digit places left are
  // hidden. The critical mark is hidden too, as the number was shown as not critical.
  EXPECT_THAT(Shown(Text(1, manager)), ElementsAre("-", "dmg_-", "dmg_4", "dmg_5", "-", "-"));
  EXPECT_THAT(app.LuaError("number:Show(0, 0, 0, 'many')"), testing::HasSubstr("'many' is not a decimal integer"));
}

TEST_F(BattleTextsTest, StatusChangesStartAUnitAboveThePoint) {
  Manager({{"AtkUp", "label_atk"}, {"Miss", "label_miss"}});
  for (const Type type : {Type::AtkUp, Type::Miss}) {
    // No step is taken between the shows, so none of the 40 texts ends: indices 0 to 19 are AtkUp
    // and 20 to 39 are Miss.
    for (int i = 0; i < 20; ++i) manager->ShowBattleText(type, 0, 0, 0, "x", false);
  }
  float atkUp = 0, miss = 0;
  // A single place is blurred by the random jitter, so the mean of 20 is compared, which allows
  // the tight tolerance of 12. The expected means differ by one world unit, 480 - 400 = 80 pixels.
  for (int i = 0; i < 20; ++i) atkUp += Place(Text(i, manager)).y / 20;
  for (int i = 20; i < 40; ++i) miss += Place(Text(i, manager)).y / 20;
  EXPECT_NEAR(atkUp, 480, 12);
  EXPECT_NEAR(miss, 400, 12);
}

TEST_F(BattleTextsTest, ArtNumbersDrawTheirCharactersAndHideThePlacesLeftOver) {
  Manager({{"Damage", "art_damage"}, {"Heal", "art_heal"}});
  manager->ShowDamageNum(120, true, 0, 0, 0);
  // The critical place reads "none" because it is switched on while its image has no sprite in
  // this prefab. The number -120 takes exactly the four places that follow, so D5 stays hidden.
  EXPECT_THAT(Shown(Text(0, manager)), ElementsAre("none", "dmg_-", "dmg_1", "dmg_2", "dmg_0", "-"));
  manager->ShowHealNum(1234, 0, 0, 0);
  EXPECT_THAT(Shown(Text(1, manager)), ElementsAre("-", "healing_1", "healing_2", "healing_3", "healing_4", "-"));
  EXPECT_FALSE(Text(1, manager)->GetTransform()->Find("Body/Plus")->GetGameObject()->IsActiveSelf());
  manager->ShowHealNum(98765, 0, 0, 0);
  EXPECT_THAT(Shown(Text(2, manager)),
              ElementsAre("-", "healing_9", "healing_8", "healing_7", "healing_6", "healing_5"));
  // A sprite that the atlas lacks leaves the place empty; a type without a template draws as a Damage.
  manager->ShowHealNum(-5, 0, 0, 0);
  // The minus sign of -5 asks for "healing_-", which the atlas does not have, yet it still takes
  // up the first place, so the 5 lands in the second.
  EXPECT_THAT(Shown(Text(3, manager)), ElementsAre("-", "none", "healing_5", "-", "-", "-"));
  // The weak number is drawn without a minus sign, unlike a damage of the same amount.
  manager->ShowWeakNum(7, false, 0, 0, 0);
  EXPECT_THAT(Shown(Text(4, manager)), ElementsAre("-", "dmg_7", "-", "-", "-", "-"));
  EXPECT_THROW(Text(0, manager)->Show(0, 0, 0, std::string("12a")), Error);
}

TEST_F(BattleTextsTest, AnImageShowsItsSpriteOrElseItsNameAsText) {
  Manager({{"Miss", "label_miss"}});
  manager->ShowBattleImage(Type::Miss, 0, 0, 0, "miss", false);
  const auto picture = Text(0, manager)->GetTransform()->Find("Body/Picture")->GetGameObject();
  EXPECT_TRUE(picture->IsActiveSelf());
  EXPECT_EQ(picture->GetComponent<Image>()->GetSprite()->Name(), "miss");
  // The picture takes the sprite's own size, 4 by 4 pixels, and the label is emptied so that
  // picture and text do not show together.
  EXPECT_EQ(picture->GetRectTransform()->SizeDelta(), Vector2(4, 4));
  EXPECT_EQ(Label(Text(0, manager)), "");
  // The atlas has no "dodge", so the name itself becomes the label and the picture is hidden.
  manager->ShowBattleImage(Type::Miss, 0, 0, 0, "dodge", false);
  EXPECT_EQ(Label(Text(1, manager)), "dodge");
  EXPECT_FALSE(Text(1, manager)->GetTransform()->Find("Body/Picture")->GetGameObject()->IsActiveSelf());
}

TEST_F(BattleTextsTest, TextsFollowTheBattlesPauseAndRestartAtFullSpeed) {
  Manager({{"Miss", "label_miss"}});
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "Miss", false);
  app.StepSeconds(0.2);
  // The clip has played 0.2 seconds here. The two seconds of pause must not count, so after the
  // resume 0.45 more bring it to 0.65, past its end at 0.5.
  EventExt::Fire(nullptr, 3003, 0);
  app.StepSeconds(2);
  EXPECT_EQ(manager->ActiveTexts().size(), 1);
  EventExt::Fire(nullptr, 3004, 0);
  app.StepSeconds(0.45);
  EXPECT_TRUE(manager->ActiveTexts().empty());

  // Shown while paused it plays, until the next pause.
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "Miss", false);
  const Handle<BattleText> text = Text(0, manager);
  EventExt::Fire(nullptr, 3003, 0);
  app.Step();
  // Taken back while paused, and shown again: it floats at full speed.
  manager->OnClose();
  manager->ShowBattleText(Type::Miss, 0, 0, 0, "Miss", false);
  EXPECT_EQ(Text(0, manager), text);
  // A pause left over on the reused text would hold its clip still, and it would then remain
  // active after these 0.6 seconds.
  app.StepSeconds(0.6);
  EXPECT_TRUE(manager->ActiveTexts().empty());
}

TEST_F(BattleTextsTest, TheGoalPanelShowsGoalsStarsOrTheTrainingGoal) {
  const auto panel = app.Spawn(R"({ "name": "goal", "rect": {}, "components": [
      { "type": "UIBattleGoal", "m_StageName": { "ref": "Name" }, "m_Goal": { "ref": "Goals" },
        "m_txtGoal1": { "ref": "Goals/G1" }, "m_txtGoal2": { "ref": "Goals/G2" }, "m_txtGoal3": { "ref": "Goals/G3" },
        "m_star1": { "ref": "Goals/S1" }, "m_star2": { "ref": "Goals/S2" }, "m_star3": { "ref": "Goals/S3" },
        "m_TrainGoal": { "ref": "Train" } }],
    "children": [{ "name": "Name", "rect": {}, "components": [{ "type": "TextMesh" }] },
      { "name": "Goals", "rect": {}, "children": [
        { "name": "G1", "rect": {}, "components": [{ "type": "TextMesh" }] },
        { "name": "G2", "rect": {}, "components": [{ "type": "TextMesh" }] },
        { "name": "G3", "rect": {}, "components": [{ "type": "TextMesh" }] },
        { "name": "S1", "active": false }, { "name": "S2", "active": false }, { "name": "S3", "active": false }] },
      { "name": "Train", "rect": {}, "active": false, "components": [{ "type": "TextMesh" }] }] })")
                         ->GetComponent<UIBattleGoal>();
  // Both lambdas look up by path from the panel at each call, so a check reads the present state
  // and not one captured earlier.
  const auto find = [&](std::string_view path) { return panel->GetTransform()->Find(path)->GetGameObject(); };
  const auto text = [&](std::string_view path) { return find(path)->GetComponent<TextMesh>()->GetText(); };

  panel->SetStageName("<b>1-1</b>");
  panel->SetGoal(2, "Win");
  panel->ShowGoalStar(3, true);
  EXPECT_EQ(text("Name"), "<b>1-1</b>");
  EXPECT_EQ(text("Goals/G2"), "Win");
  EXPECT_TRUE(find("Goals/S3")->IsActiveSelf());

  // Goals and stars count from 1 to 3. The values on either side, 0 and 4, are logged and change
  // nothing, so the first goal's text stays empty.
  panel->SetGoal(0, "Lose");
  panel->ShowGoalStar(4, true);
  EXPECT_TRUE(app.Logged("Invalid goal index: 0"));
  EXPECT_TRUE(app.Logged("Invalid goal index: 4"));
  EXPECT_EQ(text("Goals/G1"), "");

  panel->SetTrainGoal("Practise");
  panel->ShowNormalGoal(false);
  EXPECT_FALSE(find("Goals")->IsActiveSelf());
  EXPECT_TRUE(find("Train")->IsActiveSelf());
  EXPECT_EQ(text("Train"), "Practise");
  panel->ShowNormalGoal(true);
  EXPECT_TRUE(find("Goals")->IsActiveSelf());
  EXPECT_FALSE(find("Train")->IsActiveSelf());
  // Switching to the training goal hides the parent object Goals, and the stars' own flags are
  // untouched, so the third star is still lit when the goals come back.
  EXPECT_TRUE(find("Goals/S3")->IsActiveSelf());
  EXPECT_FALSE(find("Goals/S1")->IsActiveSelf());
}

}  // namespace
}  // namespace GamePlay
