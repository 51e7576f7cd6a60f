/*
 * Checks red dots, the badges that show when something of their type wants attention. Lua logics
 * answer for each type whether it shows and what number it has, the component arranges types in a
 * tree and passes notices up it, and badge items on scene nodes display the outcome. Changing an
 * answer in Lua does nothing visible by itself; a test has to send a notice for the type before it
 * looks at a badge. Told returns and empties a log shared by logics and badges, so the order of
 * calls matters.
 */
#include "client/ui/framework/red_dots/red_dot_component.h"
#include "client/ui/framework/red_dots/red_dot_item.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "runtime/lua/environment.h"
#include "runtime/scene/transform.h"
#include "tests/client/lua_host.h"

namespace GamePlay {
namespace {

using namespace Runtime;

// Logics whose answers the test sets in `shows` and `numbers`, and badges on a tree of types.
class RedDotTest : public testing::Test {
 protected:
  RedDotTest() {
    EXPECT_TRUE(host.Start());
    // Logics look their answers up by id at each call, so a test can change them later. The tree
    // is 1 over 2, and 2 over 3 and 4; types 5 to 8 stand alone, and only 8 asks for updates. Init
    // calls createRedDots, so the table has to exist before it.
    Lua(R"(
      RedDots = Host.GamePlay.GameMain.RedDot
      shows, numbers, updates, told = {}, {}, {}, {}
      function Logic(id, updating)
        return { GetId = function() return id end, WillUpdate = function() return updating or false end,
                 WillShow = function() return shows[id] or false end, OnInit = function() told[#told + 1] = "init " .. id end,
                 OnUpdate = function() updates[id] = (updates[id] or 0) + 1 end,
                 GetNumber = function() return numbers[id] or 0 end }
      end
      RedDotManager = { createRedDots = function(self)
        for id = 1, 8 do RedDots:CreateRedDot(Logic(id, id == 8)) end
        RedDots:AddChild(1, 2) RedDots:AddChild(2, 3) RedDots:AddChild(2, 4)
      end })");
    redDots->Init();
  }

  Values Lua(std::string_view chunk) { return host.lua->GetLuaEnv()->DoString(chunk); }
  void Show(int type, bool shown) { Lua(fmt::format("shows[{}] = {}", type, shown)); }

  // A badge bound to those types: a dot, and a number inside a badge of its own.
  Handle<RedDotItem> Badge(const std::vector<int>& types) {
    std::string list;
    // For types 7 and 8 this gives {"Id": 7, "Name": "t7"}, {"Id": 8, "Name": "t8"}.
    for (const int type : types)
      list += fmt::format("{}{{\"Id\": {}, \"Name\": \"t{}\"}}", list.empty() ? "" : ", ", type, type);
    return host.app
        .Spawn(fmt::format(R"({{"name": "badge", "rect": {{}},
            "components": [{{"type": "RedDotItem", "m_RedDot": {{"ref": "Dot"}}, "m_RedDotText": {{"ref": "Number/Text"}},
                             "m_RedDotTypes": {{"m_Types": [{}]}}}}],
            "children": [{{"name": "Dot", "rect": {{}}}},
                         {{"name": "Number", "rect": {{}}, "active": false,
                           "children": [{{"name": "Text", "rect": {{}}, "components": [{{"type": "Text"}}, {{"type": "UIText"}}]}}]}}]}})",
                           list))
        ->GetComponent<RedDotItem>();
  }
  static bool DotShows(const Handle<RedDotItem>& badge) {
    return badge->GetTransform()->Find("Dot")->GetGameObject()->IsActiveSelf();
  }
  static std::string NumberShown(const Handle<RedDotItem>& badge) {
    const auto number = badge->GetTransform()->Find("Number");
    // An empty string means that the number is hidden, whatever text its node still holds.
    if (!number->GetGameObject()->IsActiveSelf()) return "";
    return number->Find("Text")->GetGameObject()->GetComponent<Engine::UIText>()->GetText();
  }
  // Badges that note each time they are told anything.
  std::vector<Handle<RedDotItem>> Listeners(const std::vector<int>& types) {
    std::vector<Handle<RedDotItem>> badges;
    for (const int type : types) {
      badges.push_back(Badge({type}));
      host.lua->GetLuaEnv()->Globals().Set("badge", badges.back());
      // The check notes the type and then gives the component's own answer, so a listening badge
      // shows what it would have shown anyway. The type is written into the chunk as a number, so
      // reusing the global "badge" for the next one does no harm.
      Lua(fmt::format("badge.m_CustomCheck = function() told[#told + 1] = {} return RedDots:Check({}) end", type,
                      type));
    }
    return badges;
  }
  std::string Told() { return Lua("local text = table.concat(told, ',') told = {} return text")[0].ToString(); }

  // Members are built in the order of declaration, so the component exists before the host is
  // started in the constructor, and it is destroyed after the host.
  Handle<RedDotComponent> redDots = [] { return GameObject::Make("RedDot")->AddComponent<RedDotComponent>(); }();
  Testing::LuaHost host{"editor"};
};

TEST_F(RedDotTest, ATypeShowsThroughItsDescendantsAndANoticeClimbsWhileTheStateChanges) {
  EXPECT_EQ(Told(), "init 1,init 2,init 3,init 4,init 5,init 6,init 7,init 8");
  const auto badges = Listeners({1, 2, 3});
  // Drops whatever the badges logged while they were being set up.
  Told();
  Show(3, true);
  // Type 1 answers no itself and shows only through 2 and 3.
  EXPECT_TRUE(redDots->Check(1));
  redDots->NotifyAll(3);
  // Type 3 turned on, and with it 2 and 1, so the notice climbs to the root. Sent again with
  // nothing changed, it stops at 3.
  EXPECT_EQ(Told(), "3,2,1");
  redDots->NotifyAll(3);
  EXPECT_EQ(Told(), "3");

  // While another child keeps 2 on, turning 3 off goes no higher than 2.
  Show(4, true);
  redDots->NotifyAll(4);
  Told();
  Show(3, false);
  redDots->NotifyAll(3);
  // Type 2 is told because its child changed, but 4 keeps it on. Its own state is the same, so 1
  // hears nothing.
  EXPECT_EQ(Told(), "3,2");
}

TEST_F(RedDotTest, TheTreeRefusesLoopsAndAMovedChildKeepsItsNewParent) {
  redDots->AddChild(5, 5);
  // Type 1 is already above 3 by way of 2, so this would close a loop. The tree stays as it was.
  redDots->AddChild(3, 1);
  EXPECT_TRUE(host.app.Logged("RedDot: Cannot set parent to itself. type: 5"));
  EXPECT_TRUE(host.app.Logged("RedDot: Circular dependency. parentType: 3, childType: 1"));
  // A parent of 0 means that the type has none.
  EXPECT_EQ(redDots->GetParentType(1), 0);
  EXPECT_THAT(redDots->GetChildTypes(2), testing::ElementsAre(3, 4));

  // Adding 3 under 4 takes it away from 2. The later removal from 2 is out of date and must not
  // cut the new link.
  redDots->AddChild(4, 3);
  EXPECT_THAT(redDots->GetChildTypes(2), testing::ElementsAre(4));
  redDots->RemoveChild(2, 3);
  EXPECT_EQ(redDots->GetParentType(3), 4);
  redDots->RemoveChild(4, 3);
  EXPECT_EQ(redDots->GetParentType(3), 0);
  EXPECT_TRUE(redDots->GetChildTypes(4).empty());
}

TEST_F(RedDotTest, ASecondLogicForATypeIsDiscardedAfterItsInit) {
  Told();
  Lua("RedDots:CreateRedDot(Logic(3))");
  // The newcomer's OnInit has run by the time it is refused, so side effects there happen even for
  // a duplicate.
  EXPECT_EQ(Told(), "init 3");
  EXPECT_TRUE(host.app.Logged("RedDot logic already exists for type: 3"));
  EXPECT_EQ(redDots->GetRedDotLogic(3)->GetRedDotType(), 3);
  EXPECT_EQ(redDots->GetRedDotLogic(9), nullptr);
}

TEST_F(RedDotTest, ABadgeStaysWhileAnyOfItsTypesShows) {
  const auto badge = Badge({7, 8});
  EXPECT_FALSE(DotShows(badge));
  Show(7, true);
  Show(8, true);
  redDots->NotifyAll(7);
  redDots->NotifyAll(8);
  // Type 7 is still on, so the badge has to remember the state of each type and not just the
  // latest notice.
  Show(8, false);
  redDots->NotifyAll(8);
  EXPECT_TRUE(badge->IsVisible());
  EXPECT_TRUE(DotShows(badge));
  Show(7, false);
  redDots->NotifyAll(7);
  EXPECT_FALSE(DotShows(badge));
}

TEST_F(RedDotTest, ANumberReplacesTheDotAndTheDotReturnsWhenNothingIsCounted) {
  Lua("shows[3] = true numbers[3] = 2 numbers[4] = 5");
  const auto badge = Badge({2});
  // Type 2 takes its number from its children: 5, not the sum of 7. Type 4 contributes it without
  // showing itself.
  EXPECT_EQ(NumberShown(badge), "5");
  EXPECT_FALSE(DotShows(badge));

  Lua("numbers[3] = 0 numbers[4] = 0");
  // Type 3 still shows but nothing is counted any more, so the badge falls back to the plain dot.
  redDots->NotifyAll(3);
  EXPECT_EQ(NumberShown(badge), "");
  EXPECT_TRUE(DotShows(badge));
  EXPECT_EQ(redDots->GetNumber(std::vector<int>{1, 5}), 0);
}

TEST_F(RedDotTest, ACustomCheckDecidesAtEveryNotice) {
  const auto badge = Badge({6});
  host.lua->GetLuaEnv()->Globals().Set("badge", badge);
  // The check overrules the logic in both directions: first the dot shows while type 6 is off,
  // then it hides while 6 is on.
  Lua("wanted = true badge.m_CustomCheck = function() return wanted end");
  redDots->NotifyAll(6);
  EXPECT_TRUE(DotShows(badge));
  Lua("wanted = false");
  Show(6, true);
  redDots->NotifyAll(6);
  EXPECT_FALSE(DotShows(badge));
}

TEST_F(RedDotTest, BadgesTakeNewTypesAndLetGoOfTheOldOnes) {
  const auto badge = Badge({5});
  Show(6, true);
  // The badge reads the state of its new type at once, without waiting for a notice.
  badge->ReRegisterTypes(std::vector<int>{6});
  EXPECT_THAT(badge->GetBoundTypes(), testing::ElementsAre(6));
  EXPECT_TRUE(DotShows(badge));
  Show(5, true);
  redDots->NotifyAll(5);
  EXPECT_TRUE(badge->IsVisible());
  // No types at all leaves nothing to show, although both 5 and 6 are on.
  badge->ReRegisterTypes(std::nullopt);
  EXPECT_FALSE(DotShows(badge));
}

TEST_F(RedDotTest, OnlyLogicsThatAskedAreUpdatedEveryFrame) {
  host.app.Step(3);
  // One update for each of the three frames. The entry of type 1 was never created, so its logic
  // was not called even once.
  EXPECT_EQ(Lua("return updates[8]")[0], Value(3));
  EXPECT_TRUE(Lua("return updates[1]")[0].IsNothing());
}

TEST(RedDotInitTest, WithoutTheScriptsInitSaysSoAndMayBeCalledAgain) {
  Testing::LuaHost host{"editor"};
  const auto redDots = GameObject::Make("RedDot")->AddComponent<RedDotComponent>();
  GameMain::InitBuiltinComponents();
  redDots->Init();
  // The host has not been started, so there is no Lua environment yet. Other errors may be logged
  // as well, so the list only has to contain this one.
  EXPECT_THAT(host.app.TakeErrors(), testing::Contains("[RedDot] Lua environment is not ready."));

  ASSERT_TRUE(host.Start());
  redDots->Init();
  EXPECT_THAT(host.app.TakeErrors(), testing::ElementsAre("[RedDot] The Lua global RedDotManager is missing."));
  // A global that is not a table is treated as missing, with the same message.
  host.lua->GetLuaEnv()->DoString("RedDotManager = 5");
  redDots->Init();
  EXPECT_THAT(host.app.TakeErrors(), testing::ElementsAre("[RedDot] The Lua global RedDotManager is missing."));
  host.lua->GetLuaEnv()->DoString("RedDotManager = { createRedDots = function() made = true end }");
  // After the failures Init still works, and a second successful call logs nothing.
  redDots->Init();
  redDots->Init();
  EXPECT_EQ(host.Evaluate("made"), Value(true));
  EXPECT_TRUE(host.app.TakeErrors().empty());
}

TEST(RedDotInitTest, ALogicMayHaveTheLogicsClearedWhileItUpdates) {
  const auto redDots = GameObject::Make("RedDot")->AddComponent<RedDotComponent>();
  Testing::LuaHost host{"editor"};
  ASSERT_TRUE(host.Start());
  // The logic replaces RedDotManager and calls Init from its own OnUpdate, so the set of logics is
  // cleared while the component is going through it. The new createRedDots makes no logics, which
  // is why type 1 is gone afterwards.
  host.lua->GetLuaEnv()->DoString(R"(
    RedDots = Host.GamePlay.GameMain.RedDot
    local function none() end
    RedDots:CreateRedDot({ GetId = function() return 1 end, WillUpdate = function() return true end,
                           WillShow = function() return false end, GetNumber = function() return 0 end, OnInit = none,
                           OnUpdate = function()
                             RedDotManager = { createRedDots = function() made = true end }
                             RedDots:Init()
                           end }))");
  // The first frame runs the update that clears the logics, and the second shows that updating
  // goes on without them.
  host.app.Step(2);
  EXPECT_EQ(host.Evaluate("made"), Value(true));
  EXPECT_EQ(redDots->GetRedDotLogic(1), nullptr);
}

}  // namespace
}  // namespace GamePlay
