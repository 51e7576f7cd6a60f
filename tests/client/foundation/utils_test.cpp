/*
 * Checks the general utilities: numbers, grid coordinates, timers, hierarchy searches, effects,
 * listeners, paths, texts, line breaking and JSON. Most are reached through Lua, where a list of
 * boolean expressions is evaluated in order against globals that an earlier chunk has set up; some
 * of those expressions change the scene for the ones after them. The JSON test instead relies on
 * two small structures, whose reflection is registered at the end and gives some fields other key
 * names.
 */
#include "client/foundation/effects/curve_controlled_effect.h"
#include "client/foundation/effects/rotate_object.h"
#include "client/foundation/event_util.h"
#include "client/foundation/field_attributes.h"
#include "client/foundation/utils/texts.h"
#include "client/foundation/zwsp_line_break_util.h"
#include "runtime/os/clipboard.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/events/event_system.h"
#include "tests/framework/framework_test.h"

namespace Engine {

// A map skin's document in small: two of its keys differ from the field names.
struct ZoneSkin {
  std::string Name;
  int Id = 0;
};
// In JSON, MapId and Zones appear as mapId and zones, while Note carries no key attribute and
// keeps its field name.
struct SkinConfig {
  int MapId = 0;
  std::string Note;
  std::vector<ZoneSkin> Zones;
};

namespace {

using namespace Runtime;

class UtilsTest : public Testing::FrameworkTest {
 protected:
  UtilsTest() { app.Lua().DoString("Utils, R = Host.Engine.Utils, Host.Runtime"); }

  // A condition has to yield exactly true; another value that Lua would accept as true fails. Each
  // is checked on its own and printed when it fails, so one failure does not hide the rest.
  void Expect(std::initializer_list<std::string_view> conditions) {
    for (const std::string_view condition : conditions) {
      EXPECT_EQ(app.Lua().DoString(fmt::format("return {}", condition))[0], Value(true)) << condition;
    }
  }
};

TEST_F(UtilsTest, NumbersKeepTheirKindAndTheirQuirks) {
  // Halves round to the even neighbour (2.5 to 2, -3.5 to -4), and CeilBig moves away from zero.
  // With limits the wrong way round, as in Clamp(2, 3, 1), the lower one wins. From 350 to 10 the
  // short way is 20 degrees, so a step of 30 stops at 10. Angles run clockwise from up and lose
  // digits after the second decimal: (3, 4) is 36.8699 and gives 36.86.
  Expect({
      "Utils.RoundToInt(2.5) == 2 and Utils.RoundToInt(-3.5) == -4 and Utils.CeilBig(-0.2) == -1",
      "Utils.GetSymbol(0) == -1 and Utils.GetSymbolString(0) == '+' and Utils.Abs(-(1 << 60)) == 1 << 60",
      "math.type(Utils.Clamp(5, 0, 3)) == 'integer' and Utils.Clamp(0.5, 0, 3) == 0.5 and Utils.Clamp(2, 3, 1) == 3",
      "Utils.MoveTowardsAngle(350, 10, 5) == 355 and Utils.MoveTowardsAngle(350, 10, 30) == 10",
      "math.abs(Utils.GetAngle(3, 4) - 36.86) < 1e-4 and Utils.GetAngle(R.Vector3(0, 5, 1)) == 0",
      "Utils.GetAngle(R.Vector2(-1, 0)) == 270 and not Utils.Equal(math.huge, math.huge)",
  });
}

TEST_F(UtilsTest, CellsConvertThroughTheirGridLayout) {
  // The map stands at x = 10, so that world and local coordinates differ and a conversion that
  // mixes them up shows.
  app.Lua().DoString(R"(
    Coord = Utils.Coord
    local map = R.GameObject("map")
    map.Transform.Position = R.Vector3(10, 0, 0)
    grid = map:AddComponent(R.GridLayout)
    grid.CellSize = R.Vector3(2, 1, 0)
    iso = R.GameObject("iso"):AddComponent(R.GridLayout)
    iso.CellSize, iso.Layout = R.Vector3(2, 1, 1), R.CellLayout.Isometric
    camera = R.GameObject("camera"):AddComponent(R.Camera)
    camera.Transform.Position, camera.Orthographic, camera.OrthographicSize = R.Vector3(0, 0, -10), true, 20
    hero = R.GameObject("hero"))");
  // With cells of 2 by 1, cell (1, 2) lies at 10 + 1 * 2 = 12 and 2. Going back, 13.9 is 3.9
  // locally, or 1.95 cells, and rounds down to 1, as -0.5 does to -1. An isometric cell (x, y)
  // lies at (x - y, (x + y) / 2), so the local point (0, 0.75) is cell (0.75, 0.75) and rounds
  // down to (0, 0). The one-pixel offset keeps a cell's corner from falling into a neighbour
  // through rounding.
  Expect({
      "Coord.CellToWorld(grid, R.Vector3Int(1, 2, 0)) == R.Vector3(12, 2, 0)",
      "Coord.CellToWorld(grid, R.Vector3(1, 2, 0)) == Coord.CellToWorld(grid, R.Vector3Int(1, 2, 0))",
      "Coord.WorldToCell(grid, R.Vector3(13.9, -0.5, 0)) == R.Vector3Int(1, -1, 0)",
      "Coord.WorldToCellInterpolated(grid, R.Vector3(13, 0.5, 0)) == R.Vector3(1.5, 0.5, 0)",
      "Coord.LocalToCell(grid, R.Vector3(3.5, 0.5, 0)) == R.Vector3(1, 0, 0)",
      "Coord.CellToLocal(iso, R.Vector3Int(1, 0, 0)) == R.Vector3(1, 0.5, 0)",
      "Coord.CellToLocal(iso, R.Vector3(0.5, 0.5, 0)) == R.Vector3(0, 0.5, 0)",
      "Coord.LocalToCell(iso, R.Vector3(0, 0.75, 0)) == R.Vector3(0, 0, 0)",
      "Coord.LocalToWorld(grid, R.Vector3(1, 1, 1)) == R.Vector3(11, 1, 1)",
      "Coord.ScreenToCell(grid, camera, Coord.CellToScreen(grid, camera, R.Vector3(2.5, 1.5, 0))) == "
      "R.Vector3Int(2, 1, 0)",
      "Coord.ScreenToCell(grid, camera, Coord.CellToScreen(grid, camera, R.Vector3Int(3, 1, 0)) + R.Vector2(1, 1)) == "
      "R.Vector3Int(3, 1, 0)",
  });
  // The object goes to the middle of the cell: 10 + 2 + 1 = 13 and 2 + 0.5 = 2.5. The calls
  // without an object or without a grid change nothing, or the hero would have left that place.
  app.Lua().DoString(
      "Utils.SetPosition(hero, grid, 1, 2) Utils.SetPosition(nil, grid, 5, 5) "
      "Utils.SetPosition(hero, nil, 5, 5)");
  Expect({"hero.Transform.Position == R.Vector3(13, 2.5, 0)"});
}

TEST_F(UtilsTest, DelaysAndTimersRunOnTheBaseComponent) {
  // The timer runs while the log is shorter than 20 characters. "now tick frames " has 16, so one
  // more tick is let through and brings it to 21, which ends the timer.
  app.Lua().DoString(R"(
    log = ""
    local function note(text) return function() log = log .. text end end
    Utils.DelayFrames(0, note "now ")
    Utils.DelayFrames(2, note "frames ")
    Base:StartRoutine(Utils.DelayInvoke(2.5, note "late "))
    timer = Utils.CreateIntervalTimer()
    timer:Start(0, note "tick ", true, function() return #log < 20 end)
    -- Started again from its own first tick, it still has one loop.
    local again = Utils.IntervalTimer()
    ticks = 0
    again:Start(1, function() again:Start(1, function() ticks = ticks + 1 end, false) end))");
  // Eight frames of half a second make four seconds: enough for the delay of 2.5 seconds, and for
  // four ticks of the loop that runs once a second.
  app.Step(8, 0.5);
  Expect({"log == 'now tick frames tick late ' and not timer.IsRunning and ticks == 4"});
}

TEST_F(UtilsTest, TheHierarchyIsSearchedAndRearranged) {
  app.Lua().Globals().Set("root", app.Spawn(R"({"name": "root", "layer": "UI", "children": [
      {"name": "a", "children": [{"name": "b", "children": [{"name": "x"}]}]},
      {"name": "c", "children": [{"name": "x"}]}, {"name": "a", "active": false}]})")
                                      ->GetTransform());
  // The conditions run in order on one tree, and some alter it. FindDeepChild meets the shallower
  // c/x first, while FindRecursive goes down the first branch to a/b/x. Of the two children named
  // a, the one without children is destroyed, since a/b is still found afterwards. The last
  // condition depends on the root having just been destroyed: its calls must still return quietly.
  Expect({
      "root:FindDeepChild('x'):GetFullPath() == 'root/c/x' and root:FindDeepChild('root') == nil",
      "root:FindRecursive('x', true):FindTreePath(root) == 'a/b/x' and root:FindRecursive('x') == nil",
      "root:FindTreePath(root) == '' and root:FindTreePath(root:GetChild(0)) == nil",
      "root:Find('c'):SetTopmost() == nil and root:Find('c').SiblingIndex == 1",
      "root:DestroyChild('a') == nil and root.ChildCount == 2 and Utils.FindChild(root, 'a/b', 'Transform') ~= nil",
      "Utils.AddChild(root, R.GameObject('new')).Layer == 5 and Utils.AddChild(nil, root) == root.GameObject",
      "Utils.DestroyObjectImmediate(root.GameObject) == nil and Utils.IsObjectNull(root)",
      "select(4, root:GetPosXYZ()) == false and Utils.SetActive(root, true) == nil",
  });
}

TEST_F(UtilsTest, EffectsFollowTheirClocks) {
  const auto effect = app.Spawn(R"({"components": [{"type": "RotateObject", "usePingPong": true},
      {"type": "CurveControlledEffect", "duration": 4, "xPositionCurve": [[0, 0, 8, 8], [1, 8, 8, 8]]}]})");
  // Four seconds are the whole duration of the curve, which ends at 8.
  app.Step(4, 1);
  EXPECT_NEAR(effect->GetComponent<RotateObject>()->currentAngle, 30, 1e-3);
  EXPECT_NEAR(effect->GetTransform()->Position().x, 8, 1e-3);
  // Stopping puts the position back to its start at once; the object itself is gone one frame
  // later.
  effect->GetComponent<CurveControlledEffect>()->Stop();
  EXPECT_EQ(effect->GetTransform()->Position().x, 0);
  app.Step(1, 1);
  EXPECT_FALSE(effect);
}

TEST_F(UtilsTest, AListenerReplacesOnlyItsOwnersEarlierOne) {
  const auto object = GameObject::Make("button");
  std::string heard;
  // Both click listeners belong to the same object, so the second takes the place of the first and
  // "old " is never heard.
  for (const char* name : {"old ", "click "}) {
    EventUtil::AddListener(*object, PointerEventKind::PointerClick, [&, name](PointerEventData&) { heard += name; });
  }
  EventSystem::Execute(object, PointerEventKind::PointerClick, *PointerEventData::Create());
  // The object registers twice and counts once, the base component is a second owner. So the first
  // event is heard as "11", and after the object's listener is removed the next one adds a single
  // "2".
  for (const Value& owner : {Value(object), Value(object), Value(base)}) {
    EventUtil::AddListener(owner, "ping", [&](const Value& argument) { heard += argument.ToString(); });
  }
  EventUtil::FireListener("ping", 1);
  EventUtil::RemoveListener(object, "ping");
  EventUtil::FireListener("ping", 2);
  EXPECT_EQ(heard, "click 112");
}

TEST_F(UtilsTest, PathsHashesAndNumbersAreSpeltAsStoredFilesAndScreensExpect) {
  // The second argument of ToKMValue picks the format: 0 shortens from some size on, dropping the
  // rest (-123456 to -123K), 1 gives 1234K for 1234567, 2 groups by commas, and without it the
  // digits stay as they are. The last two conditions must keep their order: writing fails until
  // EnsureFilePath has prepared the path.
  Expect({
      "Utils.GetUrlHash('abc') == '418632AA' and Utils.GetUrlHash('') == '162A16FE'",
      "Utils.GetUIAsset('Main/a') == 'Assets/Main/Prefab/UI/Main/a.prefab'",
      "Utils.GetSpriteAsset('//a.png') == 'Assets/Main/Sprite/a.png' and Utils.GetSpriteAsset(nil):find('/.png$') ~= "
      "nil",
      "Utils.ToKMValue(99999, 0) == '99999' and Utils.ToKMValue(-123456, 0) == '-123K' and Utils.ToKMValue(1e7, 0) == "
      "'10M'",
      "Utils.ToKMValue(1234567, 1) == '1234K' and Utils.ToKMValue(-123456, 2) == '-123,456' and Utils.ToKMValue(1e6) "
      "== '1000000'",
      "#Utils.GenerateGUID() == 24 and Utils.GenerateGUID() ~= Utils.GenerateGUID()",
      "not pcall(Utils.IO.WriteFile, Utils.GetImageCachePath('a'), 'x')",
      "Utils.EnsureFilePath(Utils.GetImageCachePath('a')) == nil and Utils.IO.WriteFile(Utils.GetImageCachePath('a'), "
      "'x')",
  });
}

TEST_F(UtilsTest, TextsAreSplitShortenedAndFollowed) {
  using namespace Utils::String;
  // An empty piece makes the plain integer split answer nothing and the float split throw; given a
  // list of separators, the integer split drops that piece.
  EXPECT_EQ(SplitToIntArray("1,,2"), std::nullopt);
  EXPECT_EQ(SplitToIntArray("1,,2", Texts{","}), std::vector({1, 2}));
  EXPECT_THROW(SplitToFloatArray("1,,2"), Error);
  // Each character of the second argument separates, and whatever follows the third number is
  // ignored, even if it is no number.
  EXPECT_EQ(SplitToVector3("1.5、2;3;x", ";、"), Vector3(1.5f, 2, 3));
  // The emoji counts as two units, which makes the first text 4 long. It is cut before the emoji,
  // not through it, while "abc" just fits.
  EXPECT_EQ(GetShortString("ab😀", 3) + GetShortString("abc", 3), "ab...abc");
  EXPECT_EQ(Utils::Json::EscapeJson("\\n\"\n"), R"(\\n\"\n)");
  // The first text puts the part before the tilde on the clipboard. The second must leave the
  // clipboard alone, as "copied" is still there afterwards.
  for (const char* data : {"copied~x", "a~b~0"})
    Utils::Link::LinkClick(Utils::Link::ELinkType::AnnouncementCopy, data, {});
  EXPECT_EQ(Clipboard::Text(), "copied");
}

TEST(ZwspLineBreakUtilTest, RunsOfTextBecomeUnbreakable) {
  // In this spelling | is a zero-width space and [ ] are the nobr tags. A break inside a tag, as
  // in "a<|b>", moves behind the tag. Text without any break, or with a nobr tag of its own in
  // either case, comes back unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"ab|cd", "[ab]|[cd]"}, {"<b>ab|c</b>", "<b>[ab]|[c]</b>"}, {"a<|b>語", "[a]<b>|[語]"}, {"a|<NOBR>", "a|<NOBR>"},
      {"ab", "ab"},
  };
  const auto spell = [](const std::string& text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "|", "\u200B"), "[", "<nobr>"), "]", "</nobr>");
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(ZwspLineBreakUtil::PrepareForMeshText(spell(text)), spell(expected));
}

TEST(UtilsJsonTest, KeysOfAttributedFieldsAreRenamedAtAnyDepthAndValuesNever) {
  // The values "MapId" and "Id" are spelt like field names on purpose: a renaming done on the
  // finished text would change them as well.
  auto config = std::make_shared<SkinConfig>(SkinConfig{.MapId = 4, .Note = "MapId", .Zones = {{"Id", 2}}});
  const std::string json = Utils::Json::ToJson(config);
  EXPECT_EQ(json, R"({"mapId":4,"Note":"MapId","zones":[{"name":"Id","id":2}]})");
  const auto back = Utils::Json::ToObject<SkinConfig>(json);
  EXPECT_EQ(back.MapId, 4);
  EXPECT_EQ(back.Note, "MapId");
  ASSERT_EQ(back.Zones.size(), 1u);
  EXPECT_EQ(back.Zones[0].Name, "Id");
  EXPECT_EQ(back.Zones[0].Id, 2);

  // Fields are looked up by their saved name, not by the JSON key. The two float limits given at
  // registration make the attribute a RangeFloat with a maximum of 2.
  const SavedField* note = TypeOf<SkinConfig>().FindSaved("Note");
  const auto* property = note->Find<GamePlay::SetPropertyAttribute>();
  ASSERT_TRUE(property);
  EXPECT_EQ(property->PropertyType, GamePlay::SetPropertyAttribute::EType::RangeFloat);
  EXPECT_EQ(property->FMax, 2);
  EXPECT_FALSE(note->Find<GamePlay::JsonPropertyAttribute>());
}

}  // namespace

// The first argument is the saved name; the attribute changes the key in JSON alone.
REFLECT(ZoneSkin, type) {
  type.Saved("Name", &ZoneSkin::Name, GamePlay::JsonPropertyAttribute("name"));
  type.Saved("Id", &ZoneSkin::Id, GamePlay::JsonPropertyAttribute("id"));
}

// The zones are written through the registration of ZoneSkin, which is how the renaming reaches
// the nested objects.
REFLECT(SkinConfig, type) {
  type.Saved("MapId", &SkinConfig::MapId, GamePlay::JsonPropertyAttribute("mapId"));
  type.Saved("Note", &SkinConfig::Note, GamePlay::SetPropertyAttribute("Note", 0.f, 2.f));
  type.Saved("Zones", &SkinConfig::Zones, GamePlay::JsonPropertyAttribute("zones"));
}

}  // namespace Engine
