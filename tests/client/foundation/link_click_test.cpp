/*
 * Tests that a clicked link reaches the tips form with its type, data and position. The form is a
 * small script that notes the click in the fixture's diary, which Settle returns once the frames
 * have run.
 */
#include "client/foundation/utils/texts.h"
#include "client/ui/media/link_click_data.h"
#include "tests/client/ui/framework/forms_fixture.h"

namespace Testing {
namespace {

using Engine::LinkClickData;
using GamePlay::GameEnums::ELinkType;

// The tips of a relic note what they were opened with.
const Assets kTips = {
    {"Lua/UI/Tips.lua.txt", R"(
      Tips = setmetatable({}, { __index = function(_, hook) return function() return hook == "GetDataChangedMark" and 0 or nil end end })
      function Tips:New() return setmetatable({}, { __index = Tips }) end
      function Tips:OnOpen(click) diary.note(click.linkType .. ":" .. click.linkData .. ":" .. tostring(click.position.y)) end)"},
    {"Prefab/UI/CommonFunction/battle_card_linkTips.prefab", R"({"rect": {}, "components": [
      {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Tips.lua.txt"}, "m_SoundEffectOpen": ""}]})"},
};

class LinkClickTest : public FormsTest {
 protected:
  LinkClickTest() : FormsTest(kTips) {}
};

TEST_F(LinkClickTest, ARelicsLinkOpensItsTipsWithTheClick) {
  // Of the three types just one may open the tips, so the diary holds a single note.
  for (const ELinkType type : {ELinkType::Copy, ELinkType::Relic, ELinkType::None}) {
    Engine::Utils::Link::LinkClick(
        std::make_shared<LinkClickData>(LinkClickData{.linkType = type, .linkData = "7", .position = {0, 2, 0}}));
  }
  // A null click is ignored.
  Engine::Utils::Link::LinkClick(nullptr);
  // The type is noted as its number, and the height as 2.0 because it reaches the script as a
  // float.
  EXPECT_EQ(Settle(), "1:7:2.0 ");
  EXPECT_EQ(Stack(GamePlay::ProcedureType::Main).size(), 1u);
}

}  // namespace
}  // namespace Testing
