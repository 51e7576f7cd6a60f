// Motion in the running application: through templates, scripts and the frame loop.

#include <gmock/gmock.h>

#include "runtime/motion/clips/clip_player.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace Runtime {

// Records the words of clip events, and whether the player beside it was still playing when this
// component was disabled. It needs a ClipPlayer on the same object.
struct CueListener final : Behaviour {
  void Hear(std::string word) {
    heard += word;
    // Runs inside the event, so a test can stop the player or destroy the object while the clip is
    // still being handled.
    if (onHeard) onHeard();
  }
  void OnDisable() override { sawPlaying = GetComponent<ClipPlayer>()->IsPlayingAny(); }

  std::string heard;
  Action onHeard;
  bool sawPlaying = false;
};

REFLECT(CueListener, type) { type.Method("Hear", &CueListener::Hear); }

namespace {

using namespace Testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The door's x is 8 times the clip time, and the lamp comes on at the very end. The track for
// "nowhere" finds no object and must be passed over without an error. The events are out of order
// on purpose of the test: they must be heard by time, as "abc".
constexpr char kSlide[] = R"({
  "tracks": [{"type": "Transform", "field": "m_LocalPosition.x", "keys": [[0, 0, 8, 8], [1, 8, 8, 8]]},
             {"path": "lamp", "field": "active", "keys": [[0, 0], [1, 1]]},
             {"path": "nowhere", "type": "Transform", "field": "m_LocalScale.x", "keys": [[0, 0]]}],
  "events": [{"time": 1, "method": "Hear", "argument": "c"}, {"time": 0, "method": "Hear", "argument": "a"},
             {"time": 0.5, "method": "Hear", "argument": "b"}]})";
// Green falls from 0.25 to 0 in the first second and stays there for the second one, as the length
// is 2 and the last key is at 1.
constexpr char kBlush[] = R"({"wrap": "Loop", "length": 2,
  "tracks": [{"path": "lamp", "type": "Graphic", "field": "m_Color.g", "keys": [[0, 0.25], [1, 0]]}]})";

class MotionTest : public ::testing::Test {
 protected:
  MotionTest() {
    // These globals stay in the Lua state, so later chunks of the same test can use them. near
    // allows an error of 0.001.
    Run(R"(R = Host.Runtime
           function near(a, b) assert(math.abs(a - b) < 1e-3, a .. " is not " .. b) end
           function find(path, type) return R.GameObject.Find(path):GetComponent(type or R.Transform) end)");
  }
  // A test that provokes errors must take them before it ends, or this check fails.
  ~MotionTest() override { EXPECT_THAT(app.TakeErrors(), IsEmpty()); }

  // An error in the chunk fails the test but does not end it.
  void Run(std::string_view chunk) { EXPECT_EQ(app.LuaError(chunk), "no error") << chunk; }
  // A quarter is exact in binary, so sums of such steps do not drift and some tests can compare
  // times with ==.
  void Quarters(int count) { app.Step(count, 0.25); }

  TestApp app{{.files = {{"Assets/slide.clip", kSlide}, {"Assets/blush.clip", kBlush}}}};
};

TEST_F(MotionTest, ScriptsCalculateWithMathsTypes) {
  // Values of different types compare as unequal instead of raising an error. Clamp keeps an
  // integer an integer, and a colour with a digit that is not hexadecimal parses to nil. A quarter
  // turn about z takes right to up.
  Run(R"(local v = R.Vector3(1, 2, 3)
         assert(-v == R.Vector3(-1, -2, -3) and 2 * v == v + v and v ~= R.Vector2(1, 2) and v ~= R.Color.Red)
         assert(math.type(R.Maths.Clamp(5, 0, 3)) == "integer" and R.Maths.Clamp(0.5, 0, 1) == 0.5)
         assert(R.Color.Parse("#FF0000") == R.Color.Red and R.Color.Parse("#F0000G") == nil)
         near((R.Quaternion.Euler(0, 0, 90) * R.Vector3.Right).y, 1)
         near(R.Curve({R.Keyframe(0, 0), R.Keyframe(2, 4)}):Evaluate(1), 2))");
}

TEST_F(MotionTest, ShortcutsReachMaterialsCamerasAndControls) {
  // The content is larger than the view around it, which leaves room to scroll both ways.
  app.Spawn(R"({"name": "all", "rect": {"m_SizeDelta": [10, 10]},
    "components": [{"type": "Camera"}, {"type": "Slider"}, {"type": "Image"},
                   {"type": "ScrollRect", "m_Content": {"ref": "content"}}],
    "children": [{"name": "content", "rect": {"m_SizeDelta": [50, 50]}},
                 {"name": "sprite", "components": [{"type": "SpriteRenderer"}]}]})");
  // Every tween here lasts half a second, so two quarters bring them all to their ends. The path
  // runs along x, so a sprite that faces forward must end up looking that way.
  Run(R"(camera, slider, image, scroll = find("all", "Camera"), find("all", "Slider"), find("all", "Image"),
                                         find("all", "ScrollRect")
         sprite = find("sprite", "SpriteRenderer")
         tinted, faded = R.Material(R.Shader.Find("UI/Default")), R.Material(R.Shader.Find("UI/Default"))
         for _, target in ipairs{tinted, image, sprite} do target:TweenColor(R.Color.Red, 0.5) end
         faded:TweenFade(0.25, 0.5) faded:TweenFloat("_Glow", 3, 0.5)
         camera:TweenOrthographicSize(9, 0.5) slider:TweenValue(0.75, 0.5) image:TweenFillAmount(0.5, 0.5)
         scroll:TweenScroll(R.Vector2(0.25, 1), 0.5)
         sprite.Transform:TweenPath({R.Vector3(4, 0, 0)}, 0.5, R.PathType.Linear, R.PathMode.FaceForward))");
  Quarters(2);
  Run(R"(for _, target in ipairs{tinted, image, sprite} do assert(target.Color == R.Color.Red) end
         near(faded.Color.a, 0.25) near(faded:GetFloat("_Glow"), 3)
         near(camera.OrthographicSize, 9) near(slider.Value, 0.75) near(image.FillAmount, 0.5)
         near(scroll.NormalizedPosition.x, 0.25) near(scroll.NormalizedPosition.y, 1)
         near(sprite.Transform.Forward.x, 1)
         scroll:TweenHorizontalScroll(1, 0.5) scroll:TweenVerticalScroll(0.5, 0.5))");
  // The two scroll tweens run at once on one property, and each must leave the other's axis alone.
  Quarters(2);
  Run("near(scroll.NormalizedPosition.x, 1) near(scroll.NormalizedPosition.y, 0.5)");
}

TEST_F(MotionTest, EachKindOfTweenAnimationReachesItsEnd) {
  // Each kind is also the name of its object, and each reading must come to 30. The colour has
  // green 0.5, which the factor 60 brings to the same number.
  const std::pair<std::string_view, std::string_view> kinds[] = {
      {"Move", "Position.y"},
      {"LocalMove", "LocalPosition.y"},
      {"AnchoredMove", "AnchoredPosition.y"},
      {"Rotate", "EulerAngles.y"},
      {"LocalRotate", "LocalEulerAngles.y"},
      {"Scale", "LocalScale.y"},
      {"SizeDelta", "SizeDelta.y"},
      {"Color", "GameObject:GetComponent('Image').Color.g * 60"}};
  for (const auto& [kind, reading] : kinds) {
    // Doubled braces are how fmt writes single ones; {0} is the kind, used twice.
    app.Spawn(fmt::format(R"({{"name": "{0}", "rect": {{}}, "components": [{{"type": "Image"}},
      {{"type": "TweenAnimation", "m_Kind": "{0}", "m_To": [0, 30, 0], "m_Color": [0, 0.5, 0, 1]}}]}})",
                          kind));
    Quarters(4);
    Run(fmt::format("near(find('{}').{}, 30)", kind, reading));
  }
}

TEST_F(MotionTest, AClipPlaysByItselfWhenEnabled) {
  app.Spawn(R"({"name": "auto", "children": [{"name": "lamp", "rect": {}, "components": [{"type": "Image"}]}],
    "components": [{"type": "ClipPlayer", "m_Clip": {"asset": "Assets/blush.clip"}, "m_PlayAutomatically": true}]})");
  // Nobody calls Play. After half a second green is half way from 0.25 to 0.
  Quarters(2);
  Run("assert(find('auto', 'ClipPlayer'):IsPlaying('blush')) near(find('auto/lamp', 'Image').Color.g, 0.125)");
}

TEST_F(MotionTest, ScriptsTweenValuesInEachPhaseAndTime) {
  // One tween for each phase of the frame, all over one second. SetEase takes a plain number as
  // well as a named ease.
  Run(R"(seen = {}
         for name, phase in pairs{normal = R.UpdateType.Normal, late = R.UpdateType.Late, fixed = R.UpdateType.Fixed} do
           R.Tweens.Between(0, 1, 1, function(value) seen[name] = value end):SetEase(1):SetUpdate(phase)
         end
         colour = R.Color.Black
         R.Tweens.To(function() return colour end, function(c) colour = c end, R.Color.Red, 1):SetEase(R.Ease.Linear)
           :SetUnscaledTime():OnComplete(function() done = true end))");
  Quarters(2);
  // Fixed steps need not end where a frame does, so that value gets a wider margin.
  Run("near(seen.normal, 0.5) near(seen.late, 0.5) assert(math.abs(seen.fixed - 0.5) < 0.03) near(colour.r, 0.5)");
  // With the scale at 0 the three scaled tweens stand still, while the unscaled one reaches its
  // end. It is then no longer active, so KillAll counts three.
  Time::SetScale(0);
  Quarters(2);
  Run("near(seen.normal, 0.5) assert(done and colour == R.Color.Red and R.Tweens.KillAll() == 3)");
}

TEST_F(MotionTest, ShortcutsShareAPropertyAndDieWithTheirTarget) {
  const auto card = app.Spawn(R"({"name": "card", "rect": {}, "components": [{"type": "Image"},
                                  {"type": "CanvasGroup"}]})");
  // X and Y are separate tweens of one position, and neither may overwrite the other's part. The
  // sequence fades and scales together for a quarter of a second, and only then starts to empty
  // the image.
  Run(R"(card, image = find("card"), find("card", R.Image)
         card:TweenAnchoredPositionX(8, 1):SetEase(1)
         card:TweenAnchoredPositionY(4, 0.5)
         card:TweenLocalRotate(R.Vector3(0, 0, 270), 1):SetEase(1)
         R.Tweens.NewSequence():Append(image:TweenFade(0.5, 0.25)):Join(card:TweenScale(2, 0.25))
           :Append(image:TweenFillAmount(0, 0.5):SetEase(1))
         fade = find("card", R.CanvasGroup):TweenFade(0, 0.25):SetLoops(-1, R.LoopType.Yoyo))");
  Quarters(2);
  // The turn to 270 degrees goes the short way, through -90, so half of it is -45, or 315. The
  // fill has had 0.25 of its 0.5 seconds. The group's alpha has gone to 0 and come back. Kill
  // counts the two tweens still running on the card, X and the rotation, and true moves them to
  // their ends first.
  Run(R"(assert(card.AnchoredPosition == R.Vector2(4, 4) and card.LocalScale == R.Vector3(2, 2, 2))
         near(card.LocalEulerAngles.z, 315) near(image.Color.a, 0.5) near(image.FillAmount, 0.5)
         near(find("card", R.CanvasGroup).Alpha, 1)
         assert(R.Tweens.Kill(card, true) == 2 and card.AnchoredPosition.x == 8))");
  // The sequence and the endless fade are still running; with their targets gone they must end by
  // themselves.
  DestroyImmediate(card);
  Quarters(2);
  Run("assert(not fade:IsActive() and R.Tweens.ActiveCount() == 0)");
}

TEST_F(MotionTest, APathIsWalkedAtAnEvenPaceFromWhereTheObjectThenIs) {
  app.Spawn(R"({"name": "ant"})");
  // The object is moved after the tween is made but before its first step, and the path must start
  // from the new place. The repeated point adds no length and must not upset the direction.
  Run(R"(ant = find("ant")
         ant:TweenPath({R.Vector3(2, 0, 0), R.Vector3(2, 0, 0), R.Vector3(2, 3, 0)}, 1, R.PathType.Linear,
                       R.PathMode.TurnInPlane):SetEase(1)
         ant.Position = R.Vector3(1, 0, 0))");
  Quarters(2);
  // From (1, 0) the path is 1 + 3 = 4 long, so half of it is 2: one unit to the corner and one up,
  // to (2, 1), facing 90 degrees.
  Run(R"(near(ant.Position.x, 2) near(ant.Position.y, 1) near(ant.EulerAngles.z, 90)
         R.Tweens.Complete(ant)
         ant:TweenLocalPath({}, 1)
         local arc = ant:TweenLocalPath({R.Vector3(3, 4, 0), R.Vector3(4, 3, 0)}, 1, R.PathType.Smooth):SetEase(1)
         arc:Goto(0.5) near(ant.Position.x, 3) near(ant.Position.y, 4)
         arc:Goto(0.375) assert(ant.Position.y - 3 > ant.Position.x - 2 + 0.05))");
  // Lets a frame run with the tweens still active, to show that they raise no error.
  Quarters(1);
}

TEST_F(MotionTest, ATweenAnimationPlaysReportsAndPlaysAgain) {
  // With m_From set, the animation starts at the given value and ends at the sprite's own. Alpha
  // is therefore 0 as soon as the object is spawned, and 128 / 255 at the end.
  app.Spawn(R"({"name": "badge", "components": [{"type": "SpriteRenderer", "m_Color": "#FF000080"},
    {"type": "TweenAnimation", "m_Kind": "Fade", "m_From": true, "m_Duration": 0.5, "m_Params": {"ease": "Linear"}}]})");
  Run(R"(sprite, animation, ends = find("badge", R.SpriteRenderer), find("badge", R.TweenAnimation), 0
         animation.Completed:Add(function() ends = ends + 1 end)
         assert(sprite.Color == R.Color(1, 0, 0, 0)))");
  Quarters(3);
  // Restart plays the whole animation again: a quarter of a second is half of it, so alpha is 64 /
  // 255. Completing it reports the end a second time.
  Run("near(sprite.Color.a, 128 / 255) assert(ends == 1) animation:Restart()");
  Quarters(1);
  Run("near(sprite.Color.a, 64 / 255) animation:Complete() assert(ends == 2)");

  app.Spawn(R"({"name": "bare", "components": [{"type": "TweenAnimation", "m_Kind": "Color"}]})");
  // Taking the expected error also empties the list, which the destructor wants empty.
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("needs a Graphic.")));
}

// Adds a door with both clips and a listener. The base class is built first, so the application
// and its files are ready when the door is spawned.
class ClipTest : public MotionTest {
 protected:
  float X() const { return door->GetTransform()->Position().x; }

  Handle<GameObject> door = app.Spawn(R"({"name": "door", "components": [
      {"type": "ClipPlayer", "m_Clips": [{"asset": "Assets/slide.clip"}, {"asset": "Assets/blush.clip"}]},
      {"type": "CueListener"}],
    "children": [{"name": "lamp", "components": [{"type": "Image"}]}]})");
  Handle<ClipPlayer> player = door->GetComponent<ClipPlayer>();
  Handle<CueListener> listener = door->GetComponent<CueListener>();
  // The state can be had before the clip plays; tests use it to set the speed beforehand.
  ClipStatePtr slide = player->GetState("slide");
};

TEST_F(ClipTest, WrapModesAndSpeedDecideThePoseAndTheEvents) {
  const struct {
    ClipWrap wrap;
    float speed;
    int quarters;
    float x;
    std::string_view heard;
    bool playing;
  } cases[] = {
      {ClipWrap::Once, 1, 3, 6, "ab", true},        {ClipWrap::Once, 1, 6, 8, "abc", false},
      {ClipWrap::Once, -1, 6, 0, "cba", false},     {ClipWrap::Once, 0, 2, 0, "", true},
      {ClipWrap::Hold, 1, 9, 8, "abc", true},       {ClipWrap::Loop, 1, 5, 2, "abca", true},
      {ClipWrap::Loop, 9, 1, 2, "abcabca", true},   {ClipWrap::PingPong, 1, 7, 2, "abcb", true},
      {ClipWrap::PingPong, 1, 9, 2, "abcba", true},
  };
  for (const auto& [wrap, speed, quarters, x, heard, playing] : cases) {
    SCOPED_TRACE(fmt::format("{} at {} for {}", EnumName(wrap), speed, quarters));
    // All cases share one player, so each begins by stopping it and forgetting what was heard.
    player->StopAll();
    listener->heard.clear();
    player->SetWrapMode(wrap);
    slide->SetSpeed(speed);
    player->Play("slide");
    Quarters(quarters);
    EXPECT_NEAR(X(), x, 1e-3);
    EXPECT_EQ(listener->heard, heard);
    EXPECT_EQ(player->IsPlaying("slide"), playing);
  }
}

TEST_F(ClipTest, ScriptsPlaySwitchAndSnapClips) {
  // The clip's file names no frame rate, so 30 is the default. Play without a name fails because
  // the door has clips but no m_Clip.
  Run(R"(player, lamp = find("door", R.ClipPlayer), find("door/lamp", R.Image)
         slide = player.States[0]
         assert(slide.Name == "slide" and slide.Length == 1 and slide.Clip.FrameRate == 30)
         assert(not player:Play("missing") and not player:Play() and player:Play("slide")))");
  Quarters(1);
  // Playing a clip that already plays does not rewind it, so the time stays at 0.25. Sample poses
  // the objects at a time set by hand, without playing. Starting another clip then stops slide and
  // puts its time back to 0.
  Run(R"(assert(not lamp.GameObject.ActiveSelf and player:Play("slide") and slide.Time == 0.25)
         player:Stop()
         slide.Enabled, slide.NormalizedTime = true, 1
         player:Sample()
         assert(lamp.GameObject.ActiveSelf and player.Transform.Position.x == 8)
         player:Play("blush")
         assert(not player:IsPlaying("slide") and slide.Time == 0))");
  Quarters(14);
  // 14 quarters are 3.5 seconds, or 1.75 rounds of two seconds: the normalised time counts the
  // rounds already done.
  Run(R"(near(lamp.Color.g, 0) near(player:GetState("blush").NormalizedTime, 1.75) assert(player:IsPlaying()))");
  // Only the first Play sounded an event. Playing again repeated nothing, and sampling the end did
  // not sound "c".
  EXPECT_EQ(listener->heard, "a");
}

TEST_F(ClipTest, AClipStartedLateInAFrameIsPosedBeforeItIsDrawn) {
  door->GetTransform()->SetPosition({5, 0, 0});
  // A tween of no length ends in the late phase of the first frame, and starts the clip from
  // there.
  Run(R"(R.Tweens.Between(0, 1, 0, nil):SetUpdate(R.UpdateType.Late)
           :OnComplete(function() find("door", R.ClipPlayer):Play("slide") end))");
  Quarters(1);
  // The door stood at 5, so 0 proves that the clip's first pose was applied within that same
  // frame.
  EXPECT_EQ(X(), 0);
}

TEST_F(ClipTest, AnEventMayStopItsClipOrDestroyThePlayer) {
  // At speed 4 one quarter covers the whole clip, so all three events fall due in a single frame.
  // Once the first has stopped the player, the other two must stay silent.
  slide->SetSpeed(4);
  listener->onHeard = [&] { player->StopAll(); };
  player->Play("slide");
  Quarters(2);
  EXPECT_EQ(listener->heard, "a");

  // Here the event destroys the player that is sending it; the handle then tests as false.
  listener->onHeard = [&] { DestroyImmediate(door); };
  player->Play("slide");
  Quarters(2);
  EXPECT_FALSE(player);
}

TEST_F(ClipTest, DisablingStopsClipsAfterNeighboursHaveSeenThem) {
  player->Play("slide");
  Quarters(1);
  door->SetActive(false);
  // The player comes before the listener in the template, yet the listener's OnDisable must still
  // find it playing.
  EXPECT_TRUE(listener->sawPlaying);
  Quarters(1);
  EXPECT_FALSE(player->IsPlayingAny());

  door->SetActive(true);
  // With no one left to hear it, the event is reported as an error while the clip plays on: x is 2
  // after a quarter.
  DestroyImmediate(listener);
  player->Play("slide");
  Quarters(1);
  EXPECT_NEAR(X(), 2, 1e-3);
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("\"Hear\" of the clip \"slide\" has no receiver")));
}

TEST_F(MotionTest, DamagedClipsAreRefused) {
  // Vector3 is a type but no component, and m_LocalScale holds three numbers where a track needs
  // one. Messages about a value give its path within the file.
  for (const auto& [json, problem] : std::initializer_list<std::pair<const char*, const char*>>{
           {R"({"length": -1})", "/length: expected a number that is not negative"},
           {R"({"tracks": [{"type": "Vector3", "field": "x", "keys": [[0, 0]]}]})", "is no component"},
           {R"({"tracks": [{"type": "Transform", "field": "m_LocalScale", "keys": [[0, 0]]}]})", "no saved number"},
           {R"({"tracks": [{"field": "active", "keys": []}]})", "/tracks/0/keys: a track needs a key"}}) {
    EXPECT_THAT([&] { Clip::Read(JsonNode::Parse(json, "bad.clip")); },
                testing::ThrowsMessage<Error>(HasSubstr(problem)));
  }
}

TEST_F(MotionTest, ParticleSystemsPlayPauseAndStopWithTheirChildren) {
  app.Spawn(R"({"name": "fire", "components": [{"type": "ParticleSystem", "m_PlayOnEnable": false,
      "m_Settings": {"rate": 4, "duration": 1, "looping": false, "lifetime": [1, 1]}}],
    "children": [{"name": "smoke", "components": [{"type": "ParticleSystem", "m_PlayOnEnable": false,
      "m_Settings": {"rate": 4}}]}]})");
  // The smoke runs at double speed, to show that each system keeps its own pace although the
  // parent starts both.
  Run(R"(fire, smoke = find("fire", R.ParticleSystem), find("fire/smoke", R.ParticleSystem)
         assert(not fire:IsAlive())
         smoke.Settings.SimulationSpeed = 2
         fire:Play())");
  Quarters(2);
  // Half a second at a rate of 4 gives two particles, and the doubled speed gives four. Pausing
  // the parent must hold the child as well, so eight more quarters change nothing.
  Run("assert(fire.ParticleCount == 2 and smoke.ParticleCount == 4) fire:Pause()");
  Quarters(8);
  Run("assert(fire.ParticleCount == 2 and smoke.IsPaused and not smoke.IsPlaying) fire:Play()");
  Quarters(7);
  // The fire emits for one second and its particles live for one more, so after 2.25 seconds of
  // play it is over by itself; IsAlive without false also asks the children. A plain Stop ends
  // emission but lets living particles finish, while the two flags clear them at once.
  Run(R"(assert(not fire:IsAlive(false) and fire:IsAlive())
         fire:Stop() assert(not smoke.IsEmitting and smoke.IsPlaying)
         fire:Stop(true, true) assert(not fire:IsAlive()))");
}

TEST_F(MotionTest, ParticlesAndTheirTrailsAreDrawn) {
  Screen::SetDisplaySize(200, 200);
  // The camera shows 200 units on 200 pixels, so one unit is one pixel and the origin is at (100,
  // 100).
  const auto stage = app.Spawn(R"({"name": "stage", "children": [
    {"name": "eye", "components": [{"type": "Camera", "m_Orthographic": true, "m_OrthographicSize": 100,
                                    "m_NearClip": -1, "m_BackgroundColor": "#000000"}]},
    {"name": "flare", "components": [
      {"type": "ParticleSystem", "m_Settings": {"rate": 0, "bursts": [[0, 1]], "spread": 0, "speed": 80, "size": 20,
        "lifetime": 1, "worldSpace": true, "colors": ["#FF0000", "#0000FF"],
        "trail": {"enabled": true, "seconds": 0.5, "width": 0.5}}},
      {"type": "ParticleRenderer"}]}]})");
  Quarters(2);
  // In world space the particle must stay on its line when its emitter moves away.
  stage->GetTransform()->Find("flare")->SetPosition({50, 0, 0});

  const Bitmap picture = SaveScreenshot("particles");
  // After half of its life the particle is 40 units out and half way from red to blue. It is 20
  // wide, so this pixel lies just inside its corner.
  EXPECT_THAT(picture.Pixel(108, 148), IsColor(Color(0.5f, 0, 0.5f, 1)));
  // Half way along the trail the colour has faded by half again. The trail is half as wide as the
  // particle, so 8 units to the side there is only background.
  EXPECT_THAT(picture.Pixel(100, 120), IsColor(Color(0.25f, 0, 0.25f, 1), 4));
  EXPECT_THAT(picture.Pixel(108, 120), IsColor(Color::Black()));
  // The particle's one second is over, and its trail must be gone with it.
  Quarters(2);
  EXPECT_EQ(CountPixels(Screenshot(), IsColor(Color::Black())), 200 * 200);
}

TEST_F(MotionTest, TexturedParticlesSpin) {
  Screen::SetDisplaySize(200, 200);
  app.Spawn(R"({"name": "spark", "components": [
    {"type": "Camera", "m_Orthographic": true, "m_OrthographicSize": 100, "m_NearClip": -1},
    {"type": "ParticleSystem", "m_Settings": {"rate": 0, "bursts": [[0, 1]], "speed": 0, "size": 40, "spin": 180}},
    {"type": "ParticleRenderer"}]})");
  // The texture is red on the left and green on the right, and reaches the script through a Lua
  // global.
  app.Lua().Globals().Set("picture", PaintTexture({"RG"}));
  Run("find('spark', 'ParticleRenderer').Texture = picture");
  // At 180 degrees a second, each four quarters turn the picture half way round: green is on the
  // left after one second, and red again after two.
  for (const Color left : {Color::Green(), Color::Red()}) {
    Quarters(4);
    EXPECT_THAT(Screenshot().Pixel(90, 100), IsColor(left));
  }
}

}  // namespace
}  // namespace Runtime
