/*
 * Spawns panels whose behaviour comes from Lua chunks and checks them mostly by the diary those
 * chunks write. A test builds a panel from JSON, changes its activity or starts clips, steps the
 * app's clock and compares the diary text. TakeDiary hands over what has gathered and empties it,
 * so an expectation covers just what happened since the last take. That is why several tests take
 * the diary once right after spawning, to drop the lines of the panel's start.
 */
#include "client/ui/framework/forms/ui_panel.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "tests/client/ui/framework/forms_fixture.h"

namespace Testing {
namespace {

using Engine::UIPanel;
using Runtime::Handle;

// Broken does not parse, while Empty runs and returns no table, so the two reach a failed init by
// different ways. The keys are relative; the JSON in Spawn asks for the same assets under
// "Assets/Main/".
const Assets kPanels = {
    {"Lua/UI/Cell.lua.txt", R"(
      function New(panel)
        local cell = { panel = panel }
        function cell:Bind(binder) diary.note(binder and "bind" or "bind-") end
        function cell:onInit() diary.note "init" end
        function cell:onActive() diary.note "on" end
        function cell:onInactive() diary.note "off" end
        function cell:OnDestroy() diary.note "gone" end
        return cell
      end)"},
    {"Lua/UI/Broken.lua.txt", "this is not Lua"},
    {"Lua/UI/Empty.lua.txt", "function New(panel) return nil end"},
    {"Clips/cell_pop.clip", R"({"length": 0.8, "frameRate": 30})"},
    {"Clips/cell_glow.clip", R"({"length": 1, "wrap": "Loop"})"},
};

class PanelTest : public FormsTest {
 protected:
  PanelTest() : FormsTest(kPanels) {}

  // `extra` is pasted inside the UIPanel component right after m_TextAsset, so text given there
  // must begin with a comma. The doubled braces are fmt's escapes for single ones in the JSON.
  Handle<UIPanel> Spawn(std::string_view chunk, std::string_view extra = "") {
    return host.app
        .Spawn(fmt::format(R"({{"name": "cell", "rect": {{}}, "components": [
          {{"type": "ClipPlayer", "m_Clips": [{{"asset": "Assets/Main/Clips/cell_pop.clip"}},
                                             {{"asset": "Assets/Main/Clips/cell_glow.clip"}}]}},
          {{"type": "UIPanel", "m_TextAsset": {{"asset": "Assets/Main/Lua/UI/{}.lua.txt"}} {}}}]}})",
                           chunk, extra))
        ->GetComponent<UIPanel>();
  }
  // The chunk finds the panel through a global that the next call sets anew. A callback that names
  // `panel` looks the global up when it runs, not when it is made.
  void Lua(const Handle<UIPanel>& panel, std::string_view chunk) const {
    host.lua->GetLuaEnv()->Globals().Set("panel", panel);
    host.lua->GetLuaEnv()->DoString(chunk);
  }
};

TEST_F(PanelTest, ATablePerPanelHearsOfItsActivity) {
  const auto panel = Spawn("Cell");
  // "bind-" shows that Bind got no binder. Init comes before the first "on", and a fresh panel
  // hears "on" twice.
  EXPECT_EQ(host.TakeDiary(), "bind- init on on ");
  EXPECT_EQ(panel->GetClassName(), "Cell");
  EXPECT_TRUE(panel->GetLuaTable());
  const auto second = Spawn("Cell");
  EXPECT_NE(second->GetLuaTable(), panel->GetLuaTable());
  // Drops what the second panel wrote, so that the text compared at the end comes from the first
  // one's changes.
  host.TakeDiary();

  panel->GetGameObject()->SetActive(false);
  panel->GetGameObject()->SetActive(true);
  panel->ClosePanel();
  host.app.Step();
  // Switching off and on gives "off on"; closing adds another "off" before "gone".
  EXPECT_EQ(host.TakeDiary(), "off on off gone ");
}

TEST_F(PanelTest, AFailedInitIsLoggedOnceAndNeverRetried) {
  for (const auto& [chunk, error] : std::vector<std::pair<std::string, std::string>>{
           {"Broken", "UIPanel Lua init failed: Broken on cell"}, {"Empty", "Empty New() returned null on cell"}}) {
    const auto panel = Spawn(chunk);
    EXPECT_FALSE(panel->GetLuaTable());
    // Going off and on gives the panel a chance to try its init again; a retry would leave a
    // second error and break the count below.
    panel->GetGameObject()->SetActive(false);
    panel->GetGameObject()->SetActive(true);
    const auto errors = host.app.TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << chunk;
    EXPECT_THAT(errors[0], testing::HasSubstr(error));
  }
  EXPECT_EQ(host.TakeDiary(), "");
}

TEST_F(PanelTest, FrameEventsFireAsTheClipPassesThem) {
  const auto panel = Spawn("Cell");
  host.TakeDiary();
  // At 30 frames a second, frames 0, 15 and 30 fall at 0, 0.5 and 1 second, but the clip lasts
  // 0.8.
  Lua(panel, R"(panel:PlayAnimation("cell_pop", function(name, done) diary.note(name .. tostring(done)) end,
                                    { 0, 15, 30 }, function(frame) diary.note("f" .. frame) end))");
  // Frame 0 fires within the call itself, before any step.
  EXPECT_EQ(host.TakeDiary(), "f0 ");
  host.app.StepSeconds(0.45);
  EXPECT_EQ(host.TakeDiary(), "");
  host.app.StepSeconds(0.1);
  EXPECT_EQ(host.TakeDiary(), "f15 ");
  host.app.StepSeconds(0.4);
  // At 0.95 seconds the clip has ended without reaching frame 30, yet that event still fires, and
  // before the completion.
  EXPECT_EQ(host.TakeDiary(), "f30 cell_poptrue ");
}

TEST_F(PanelTest, ACompletionMayStartTheNextPlayback) {
  const auto panel = Spawn("Cell");
  host.TakeDiary();
  Lua(panel, R"(
    local function second(name, done) diary.note("second:" .. name .. tostring(done)) end
    panel:PlayAnimation("cell_pop", function(name, done)
      diary.note("first:" .. tostring(done))
      panel:PlayAnimation("cell_pop", second, {}, nil)
    end, {}, nil))");
  // Two runs of 0.8 seconds take 1.6, so both completions fit in this one stretch. The playback
  // started inside the first callback must outlive the end of the first.
  host.app.StepSeconds(1.7);
  EXPECT_EQ(host.TakeDiary(), "first:true second:cell_poptrue ");

  // A playback that is replaced is not told; one that is stopped is, once.
  Lua(panel, R"(
    panel:PlayAnimation("cell_pop", function(name, done) diary.note("replaced") end, {}, nil)
    panel:PlayAnimation("cell_glow", function(name, done) diary.note(name .. tostring(done)) end, {}, nil))");
  // The glow clip loops and would not end by itself, so its `false` comes from this stop. The
  // second stop finds nothing left to tell.
  panel->StopAnimation();
  panel->StopAnimation();
  EXPECT_EQ(host.TakeDiary(), "cell_glowfalse ");
}

TEST_F(PanelTest, ALoopingClipComesBackWhenThePanelIsEnabledAgain) {
  const auto panel = Spawn("Cell", R"(, "m_replayAnimation": true)");
  const auto clips = panel->GetGameObject()->GetComponent<Runtime::ClipPlayer>();
  // Started on the player and not through PlayAnimation, so the panel has to find out by itself
  // which clip to bring back.
  clips->Play("cell_glow");
  host.app.Step();
  panel->GetGameObject()->SetActive(false);
  EXPECT_FALSE(clips->IsPlayingAny());
  panel->GetGameObject()->SetActive(true);
  EXPECT_TRUE(clips->IsPlaying("cell_glow"));
}

TEST_F(PanelTest, AGreyPanelFadesThroughItsCanvasGroup) {
  const auto panel = Spawn("Cell");
  panel->SetPanelGrey(true);
  // The JSON in Spawn lists no CanvasGroup, so the one read here was added along the way.
  EXPECT_FLOAT_EQ(panel->GetGameObject()->GetComponent<Runtime::CanvasGroup>()->Alpha(), 0.6f);
  panel->SetPanelGrey(false);
  EXPECT_FLOAT_EQ(panel->GetGameObject()->GetComponent<Runtime::CanvasGroup>()->Alpha(), 1);
}

}  // namespace
}  // namespace Testing
