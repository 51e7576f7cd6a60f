/*
 * Drives touch handling from Lua scripts and checks what the scripts hear back. One test binds
 * script functions to touchables and gestures, another sends a long press through a numbered
 * framework event, and the last starts the shipped content and looks up the touch component from
 * Lua. LuaError runs a chunk and returns a text, so a failed Lua assert appears as a mismatch with
 * "no error".
 */
#include "client/services/touch/long_pressable.h"
#include "client/shell/game_events.h"
#include "framework/events/event_component.h"
#include "tests/client/lua_host.h"
#include "tests/client/services/touch_fixture.h"

namespace Engine {
namespace {

using namespace Testing;

class TouchScriptTest : public TouchTest {};

TEST_F(TouchScriptTest, ScriptsHearTheGesturesAndDriveTheTouchables) {
  app.Lua().Globals().Set("touch", touch);
  app.Lua().Globals().Set("box", AddCollider(kAt));
  // The names heard and draggable are Lua globals, which lets the second chunk below read them
  // after the taps. Adding a draggable twice to one object must return the first one, and a zoom
  // of 20 is clamped to the upper limit of 2.
  EXPECT_EQ(app.LuaError(R"(
    local Utils, E, R = Host.Engine.Utils, Host.Engine, Host.Runtime
    local manager = touch.Manager
    heard = {}
    manager.ScreenTouchable.DraggingAndTap.Tapped:Add(function(sender, args)
      heard[#heard + 1] = "tap@" .. args.TouchPoint.Position.x
    end)
    manager.TouchedOutUI:Add(function() heard[#heard + 1] = "out" end)
    draggable = Utils.AddLongPressDraggable(box)
    assert(Utils.AddLongPressDraggable(box) == draggable and not draggable.IsDragging)
    draggable.OnClicked = function(args) heard[#heard + 1] = "click" args.ShouldRoute = true end
    draggable.LongPressMaxRangeSQ = 100
    assert(draggable.LongPressMaxRange == 16)
    manager:SetZoomLimits(0.5, 2)
    manager:SetZoom(20)
    assert(manager.CurrentZoom == 2 and not manager.IsZooming)
    local null = E.TouchPoint.NullValue
    assert(null.FingerId == -1 and null.Phase == R.TouchPhase.Began and null == E.TouchPoint())
    assert(E.ParticleEffect(box):GetMaxDuration() > 0.09))"),
            "no error");
  // The collider spans x 450 to 550, so this tap is a click on the draggable and never reaches the
  // screen's Tapped. The one at 800 misses it and does.
  Tap(app, kAt);
  Tap(app, {800, 500});
  // Firing Clicked returns true because the script's handler sets ShouldRoute; DragMoved has no
  // handler and returns false.
  EXPECT_EQ(app.LuaError(R"(
    assert(table.concat(heard, " ") == "out click out tap@800.0", table.concat(heard, " "))
    assert(touch.TouchPoint.x == 800 and tostring(touch.Manager.Point1):find("Ended"))
    assert(Host.Engine.TouchDetector.GetHitTouchable(Host.Runtime.Vector3(500, 500, 0), true) == draggable)
    local E, at = Host.Engine, Host.Engine.TouchPoint(Host.Runtime.TouchPhase.Moved, Host.Runtime.Vector2(3, 4))
    assert(E.TouchManager.TryFireEvent(draggable.Clicked, draggable, at) and heard[#heard] == "click")
    assert(not E.TouchManager.TryFireEvent(draggable.DragMoved, draggable, at, at))
    draggable:Reset()
    assert(draggable.OnClicked == nil))"),
            "no error");
}

TEST(LongPressableScriptTest, ATriggeredLongPressFiresTheScriptsNumberedEvent) {
  std::string entry = kScripts.at("Lua/Entry.lua.txt");
  // The count 9 is the length of "Ready = 7". If the entry script lost that text, find would
  // return npos and replace would throw, so the test cannot pass by accident.
  entry.replace(entry.find("Ready = 7"), 9, "LongPressEnded = 9");
  LuaHost host("editor", {{"Lua/Entry.lua.txt", entry}});
  ASSERT_TRUE(host.Start());
  Runtime::GameObject::Make("events")->AddComponent<Runtime::EventSystem>();
  const auto canvas = Runtime::GameObject::MakeRect("canvas")->AddComponent<Runtime::Canvas>();
  canvas->GetGameObject()->AddComponent<Runtime::GraphicRaycaster>();
  // The image gives the raycaster something to hit, and the component goes on the same object as
  // the image.
  const auto pressable =
      canvas->GetGameObject()->AddComponent<Runtime::Image>()->GetGameObject()->AddComponent<LongPressable>();
  int presses = 0;
  pressable->OnLongPress = [&](Runtime::Vector3) { ++presses; };
  std::vector<Runtime::Value> senders;
  // The id must match the number written into the entry script above.
  Framework::Entry::GetComponent<Framework::EventComponent>()->Subscribe(
      9,
      [&](const Runtime::Value& sender, const std::shared_ptr<Framework::EventArgs>&) { senders.push_back(sender); });
  Press(host.app, {50, 50});
  host.app.StepSeconds(0.5);
  Release(host.app, {50, 50});
  host.app.Step();
  EXPECT_EQ(presses, 1);
  ASSERT_EQ(senders.size(), 1u);
  // The sender is the component itself, so a subscriber can tell which element was pressed.
  EXPECT_EQ(senders[0].AsObject<LongPressable>(), pressable);
}

TEST(TouchStartSceneTest, TheShippedStartSceneFillsTheTouchSlot) {
  TestApp app{{.app = Runtime::Path(ZUVI_SOURCE_DIR) / "content", .settings = {{"mode", "editor"}}}};
  app.Step();
  GamePlay::GameMain::InitBuiltinComponents();
  // Indexing a missing link raises a Lua error, so this one line checks the whole chain from the
  // touch slot to the gestures.
  EXPECT_EQ(app.LuaError("assert(Host.GamePlay.GameMain.Touch.Manager.ScreenTouchable.DraggingAndTap)"), "no error");
}

}  // namespace
}  // namespace Engine
