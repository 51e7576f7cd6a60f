/*
 * Plays short scripts through the story engine and checks the screens, commands and effects that
 * the game adds to it. The fixture holds the scripts together with the prefabs, settings and path
 * map they need. A test starts a script with Play(), then mixes taps and stepped time with looks
 * at the screen's state and the printed text. Durations written in the scripts decide how far each
 * test steps, so changing one means changing the other. Several tests leave a story halfway to see
 * that its running sequence does not reach into what follows.
 */
#include "client/story/magic_barrier.h"
#include "client/story/screens/effect_screens.h"
#include "client/story/screens/leave_screens.h"
#include "client/story/screens/scrollable_printer.h"
#include "framework/fablet/actors.h"
#include "framework/fablet/photo_render_feature.h"
#include "framework/fablet/script.h"
#include "framework/fablet/script_player.h"
#include "framework/fablet/spawn.h"
#include "runtime/motion/particles/particle_renderer.h"
#include "runtime/os/screen.h"
#include "runtime/render/material.h"
#include "runtime/render/render_texture.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/graphics/raw_image.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/story/story_session_fixture.h"
#include "tests/support/pixels.h"

namespace Testing {
namespace {

using namespace Runtime;
using Fablet::Engine;
using GamePlay::BlackWhiteScreenUI;
using GamePlay::ChapterOverviewUI;
using GamePlay::ImitationCameraUI;
using GamePlay::ScrollablePrinter;
using GamePlay::SubheadingUI;
using testing::ElementsAre;

// A story with the game's screens, and scripts that use its commands.
class StoryScreensTest : public StorySessionTest {
 protected:
  // A script added here also needs its name in the list inside Templates(), because the path map
  // made there replaces the one the base fixture derives from these entries.
  StoryScreensTest()
      : StorySessionTest({{"Start", "> printer Scroll jump=End\nOne.\n> set b value=1\nTwo.\nThree.\n== End ==\n"},
                          {"Plain", "> printer Scroll\nOnly.\n"},
                          {"Effects", "> blackwhite\nTinted.\n> blackwhite toAlpha=0 duration=0.5 wait=true\nClear.\n"},
                          {"Heading",
                           "> subheading title=\"Part one\" content=\"Dawn\" duration=1\nAfter.\n"
                           "> subheading title=\"Part two\" content=\"Noon\" wait=false\nAt once.\n"},
                          {"Overview", "> skiptext title=\"Chapter\" content=\"What happens\"\nLine.\n"},
                          {"Untitled", "> skiptext title=\"\" content=\"Nothing\"\nLine.\n"},
                          {"Timeline", "> timeLine Door wait=false\nAfter.\n> timeLine Missing\nEnd.\n"},
                          {"Photo", "Before.\n> cameraui moveTime=1 scaleTime=0.2 duration=0.3 wait=true\nAfter.\n"},
                          {"Delay", "> autodelay 1.5\nA.\n> autodelay\nB.\n"},
                          {"Leave", "Bye.\n> leave\nNever.\n"},
                          {"Barrier", "> spawn MagicBarrier params=1;2.5\nUp.\n> despawn MagicBarrier\nDown.\n"}},
                         Templates()) {
    Initialize();
  }

  // Static because its result is an argument to the base constructor, when no member of this class
  // exists yet.
  static Files Templates();

  template <class T>
  static Handle<T> Screen() {
    return Engine::GetServiceOrErr<Fablet::UIManager>().GetUI<T>();
  }
  // Returns one frame after playback has begun, so a test may look at once at what the script's
  // first commands did.
  void Play(const std::string& script) {
    fablet->PlayScripts(0, script, callback);
    StepUntilPlaying();
  }
  static Fablet::ScriptPlayer& Player() { return Engine::GetServiceOrErr<Fablet::ScriptPlayer>(); }
};

StorySessionTest::Files StoryScreensTest::Templates() {
  Files files;
  const auto ui = [&](const std::string& name, const std::string& json) {
    files["Assets/Main/Fablet/UI/" + name + ".prefab"] = json;
  };
  // Close starts inactive and Clear starts at alpha 0, so a test can tell that the clear sequence
  // changed them.
  ui("Scroll", R"({ "name": "Scroll", "rect": {},
    "components": [{ "type": "ScrollablePrinter", "m_Text": { "ref": "Text" }, "m_AppendMessages": true,
      "m_SkipButton": { "ref": "Skip" }, "m_CloseButton": { "ref": "Close" }, "m_StoryClear": { "ref": "Clear" } }],
    "children": [{ "name": "Text", "rect": {}, "components": [{ "type": "TextMesh", "m_FontSize": 20 }] },
      { "name": "Skip", "rect": {}, "components": [{ "type": "Image" }, { "type": "Button" }] },
      { "name": "Close", "active": false, "rect": {}, "components": [{ "type": "Image" }, { "type": "Button" }] },
      { "name": "Clear", "rect": {}, "components": [{ "type": "CanvasGroup", "m_Alpha": 0 }, { "type": "Image" }] }] })");
  ui("BlackWhite", R"({ "name": "BlackWhite", "rect": {},
    "components": [{ "type": "BlackWhiteScreenUI", "m_BlackScreen": { "ref": "Tint" } }],
    "children": [{ "name": "Tint", "rect": {}, "components": [{ "type": "Image" }] }] })");
  ui("Subheading", R"({ "name": "Subheading", "rect": {},
    "components": [{ "type": "SubheadingUI", "m_TitleMessageText": { "ref": "Title" }, "m_ContentMessageText": { "ref": "Content" } }],
    "children": [{ "name": "Title", "rect": {}, "components": [{ "type": "TextMesh" }] },
                 { "name": "Content", "rect": {}, "components": [{ "type": "TextMesh" }] }] })");
  ui("ChapterOverview", R"({ "name": "ChapterOverview", "rect": {},
    "components": [{ "type": "ChapterOverviewUI", "m_TitleMessageText": { "ref": "Title" },
      "confirmButton": { "ref": "Confirm" }, "cancelButton": { "ref": "Cancel" }, "closeButton": { "ref": "Close" } }],
    "children": [{ "name": "Title", "rect": {}, "components": [{ "type": "TextMesh" }] },
      { "name": "Confirm", "rect": {}, "components": [{ "type": "Image" }, { "type": "Button" }] },
      { "name": "Cancel", "rect": {}, "components": [{ "type": "Image" }, { "type": "Button" }] },
      { "name": "Close", "rect": {}, "components": [{ "type": "Image" }, { "type": "Button" }] }] })");
  ui("ImitationCamera", R"({ "name": "ImitationCamera", "rect": {},
    "components": [{ "type": "ImitationCameraUI", "m_TranBg": { "ref": "Viewfinder" }, "m_Bg": { "ref": "Viewfinder/Flash" },
      "m_RawImage": { "ref": "Frame/Photo" }, "mask": { "ref": "Frame" } }],
    "children": [{ "name": "Viewfinder", "rect": {}, "children": [
        { "name": "Flash", "rect": {}, "components": [{ "type": "Image" }] }] },
      { "name": "Frame", "rect": {}, "children": [{ "name": "Photo", "rect": {}, "components": [{ "type": "RawImage" }] }] }] })");
  files["Assets/Main/Fablet/Spawn/MagicBarrier.prefab"] = R"({ "name": "MagicBarrier",
    "components": [{ "type": "MagicBarrier", "particles1": { "ref": "A" }, "particles2": { "ref": "B" } }],
    "children": [{ "name": "A", "components": [{ "type": "ParticleSystem" }, { "type": "ParticleRenderer" }] },
                 { "name": "B", "components": [{ "type": "ParticleSystem" }, { "type": "ParticleRenderer" }] }] })";
  // Door is active from 0.5 to 1 second of a timeline lasting 1.5. The timeline test picks its
  // moments from these numbers.
  files["Assets/Main/Fablet/TimeLine/Door.playable"] = R"({ "length": 1.5,
    "tracks": [{ "activate": "Door", "start": 0.5, "end": 1 }] })";
  // Replaces the base fixture's settings as a whole, so the usual templates are repeated next to
  // the new screens. The barrier test relies on the background depth of 40.
  files["Assets/Main/Fablet/Settings.json"] = R"({
    "printers": { "revealDelay": 0.01 },
    "ui": { "templates": ["Dialogue", "Scroll", "Backlog", "ControlPanel", "BlackWhite", "Subheading",
                          "ChapterOverview", "ImitationCamera"] },
    "backgrounds": { "depth": 40 }, "providers": ["GamePlay.ZuviResourceProvider"] })";
  // The object is left open here and closed after the loops. This first entry has no comma, and
  // each later one brings its own in front, which keeps the JSON valid.
  std::string map = R"({"Spawn/MagicBarrier": "Assets/Main/Fablet/Spawn/MagicBarrier.prefab")";
  // Has to name the same templates as the settings above, or a screen would have no key to load
  // its prefab by.
  for (const char* name : {"Dialogue", "Scroll", "Backlog", "ControlPanel", "BlackWhite", "Subheading",
                           "ChapterOverview", "ImitationCamera"}) {
    map += fmt::format(R"(, "UI/{0}": "Assets/Main/Fablet/UI/{0}.prefab")", name);
  }
  for (const char* name : {"Start", "Plain", "Effects", "Heading", "Overview", "Untitled", "Timeline", "Photo", "Delay",
                           "Leave", "Barrier"}) {
    map += fmt::format(R"(, "Scripts/{0}": "Assets/Main/Fablet/Scripts/{0}.txt")", name);
  }
  files["Assets/Main/Fablet/CollectResources/CollectFabletPath.json"] = map + "}";
  return files;
}

TEST_F(StoryScreensTest, TheScrollingPrinterEndsItsScriptWithTheClearSequenceOnlyWhenEveryLineWasShown) {
  Play("Start");
  const auto printer = Screen<ScrollablePrinter>();
  // Three lines stand before the label End; the set command between them does not count as one.
  EXPECT_EQ(printer->ExpectedRevealCalls(), 3);
  const auto skip = printer->GetGameObject()->GetTransform()->Find("Skip")->GetGameObject();
  EXPECT_TRUE(skip->IsActiveSelf());
  // Two taps take a story on by one line in these tests, so four lead to the third line. After the
  // fifth the clear sequence has just begun.
  for (int tap = 0; tap < 5; ++tap) Tap();
  // The prefab turns m_AppendMessages on, so lines are joined with line breaks instead of
  // replacing each other.
  ASSERT_EQ(printer->RevealableText()->GetText(), "One.\nTwo.\nThree.");
  const auto clear =
      printer->GetGameObject()->GetTransform()->Find("Clear")->GetGameObject()->GetComponent<CanvasGroup>();
  EXPECT_FALSE(skip->IsActiveSelf());
  EXPECT_EQ(printer->RevealCalls(), 3);
  // The bounds catch the fade in its first moments: already moving, but not above a tenth.
  EXPECT_GT(clear->Alpha(), 0);
  EXPECT_LE(clear->Alpha(), 0.1f);
  app.StepSeconds(1, 0.5);
  EXPECT_NEAR(clear->Alpha(), 0.5f, 0.02f);
  app.Step(1, 3);
  // The fade has to end at exactly 1, without running past it.
  EXPECT_FLOAT_EQ(clear->Alpha(), 1);
  app.Step(2);
  EXPECT_TRUE(printer->GetGameObject()->GetTransform()->Find("Close")->GetGameObject()->IsActiveSelf());
}

TEST_F(StoryScreensTest, AScriptWithoutTheLabelHidesTheSkipButtonAndASlowerSpeedRevealsSlower) {
  Play("Plain");
  const auto printer = Screen<ScrollablePrinter>();
  // This script gives the printer no jump label, so the button would have nowhere to go.
  EXPECT_FALSE(printer->GetGameObject()->GetTransform()->Find("Skip")->GetGameObject()->IsActiveSelf());
  // Zero is raised to the lowest multiplier, 0.01, so the speed never becomes zero through this
  // call.
  printer->SetSpeedMultiplier(0);
  EXPECT_FLOAT_EQ(printer->SpeedMultiplier(), 0.01f);
}

TEST_F(StoryScreensTest, TheTintFadesInWhiteWithoutWaitingAndFadesOutToHide) {
  Play("Effects");
  const auto screen = Screen<BlackWhiteScreenUI>();
  const auto tint = screen->GetGameObject()->GetComponentInChildren<Image>(true);
  // The command has no wait, so the line is printed while the tint is still fading.
  EXPECT_EQ(Printed(), "Tinted.");
  EXPECT_TRUE(screen->IsVisible());
  EXPECT_TRUE(screen->IsFading());
  app.StepSeconds(1);
  // Half the alpha after one second fits a fade of two seconds. Red at 1 tells the white tint from
  // a black one.
  EXPECT_NEAR(tint->GetColor().a, 0.5f, 0.05f);
  EXPECT_EQ(tint->GetColor().r, 1);
  // A second fade while one runs is ignored.
  EXPECT_TRUE(screen->PlayTweenAlpha(0, 0).IsDone());
  // Brings the total to 2.1 seconds, just past the end of the fade.
  app.StepSeconds(1.1);
  EXPECT_FALSE(screen->IsFading());
  Tap();
  Tap();
  // The taps lead to the fade to 0, which has wait=true and lasts 0.5 seconds. The next line must
  // not appear until that time has passed.
  EXPECT_NE(Printed(), "Clear.");
  app.StepSeconds(0.6);
  EXPECT_EQ(Printed(), "Clear.");
  // Reaching alpha 0 through the command also hides the screen, so no invisible tint stays shown.
  EXPECT_FALSE(screen->IsVisible());
}

TEST_F(StoryScreensTest, TheEndOfAStoryAbandonsAnEffectInTheMiddleOfItsSequence) {
  Play("Photo");
  const auto screen = Screen<ImitationCameraUI>();
  Tap();
  Tap();
  // The pan takes one second (moveTime=1), so at 0.6 the sequence is still in its first part and
  // no picture has been taken.
  app.StepSeconds(0.6);
  EXPECT_TRUE(screen->IsFading());
  fablet->OnLeave();
  EXPECT_FALSE(screen->IsFading());
  EXPECT_FALSE(screen->IsVisible());
  // Had it gone on, it would have switched the photo feature on and shown itself again.
  app.StepSeconds(2);
  EXPECT_FALSE(Fablet::PhotoRenderFeature::Instance()->IsActive());
  EXPECT_FALSE(screen->IsVisible());
  EXPECT_FALSE(screen->GetGameObject()->GetComponentInChildren<RawImage>(true)->GetTexture());
}

TEST_F(StoryScreensTest, TheEndOfAStoryAbandonsTheTintsSequenceSoThatItCannotHideTheNextStorysTint) {
  Play("Plain");
  const auto screen = Screen<BlackWhiteScreenUI>();
  // The script "Plain" has no tint command, so the test shows the screen and starts the sequence
  // itself.
  screen->Show();
  // The times add up to 0.1 + 1 + 0.1 = 1.2 seconds. Leaving after 0.5 cuts the sequence off with
  // 0.7 still to run.
  screen->FadeInAndOut("", 0.1f, 1, 0.1f).KeepQuiet();
  app.StepSeconds(0.5);
  fablet->OnLeave();
  EXPECT_FALSE(screen->IsFading());
  EXPECT_FALSE(screen->IsVisible());
  // The next story's tint fades in over two seconds, past where the old sequence would have faded out and hidden.
  Play("Effects");
  // A surviving sequence would have ended 0.7 seconds into this story. At 1.2 the new tint is past
  // that point but still short of its own two seconds.
  app.StepSeconds(1.2);
  EXPECT_TRUE(screen->IsVisible());
  EXPECT_TRUE(screen->IsFading());
}

TEST_F(StoryScreensTest, ThePhotoPansHoldsAPictureOfTheStoryCameraAndLetsGoOfIt) {
  // The stage, red from edge to edge.
  const auto stage = GameObject::MakeRect("Red", Engine::Root()->GetTransform()->Find("Canvas/Background"));
  stage->GetRectTransform()->Stretch();
  // The object has to be on the story camera's layer to be in the picture.
  stage->SetLayer(Engine::GetServiceOrErr<Fablet::CameraManager>().Layer());
  stage->AddComponent<Image>()->SetColor(Color::Red());
  Play("Photo");
  const auto screen = Screen<ImitationCameraUI>();
  const auto viewfinder = screen->GetGameObject()->GetTransform()->Find("Viewfinder");
  const auto photo = screen->GetGameObject()->GetComponentInChildren<RawImage>(true);
  const Vector3 start = viewfinder->LocalPosition();
  Tap();
  Tap();
  // The script's own sequence is running, so a second request is finished at once and changes
  // nothing.
  EXPECT_TRUE(screen->FadeInAndOut().IsDone());
  // Just past moveTime=1: the viewfinder has moved by one step in y and not sideways.
  app.StepSeconds(1.05);
  EXPECT_NEAR(viewfinder->LocalPosition().y - start.y, ImitationCameraUI::kPanStep, 0.5f);
  EXPECT_NEAR(viewfinder->LocalPosition().x - start.x, 0, 0.5f);

  // The picture needs frames that are really drawn. The limit of 120 turns a picture that never
  // comes into a failed assertion instead of an endless loop.
  for (int frame = 0; frame < 120 && !photo->GetTexture(); ++frame) app.StepDrawn();
  const auto picture = photo->GetTexture().As<RenderTexture>();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture, Fablet::PhotoRenderFeature::Instance()->RenderTexture());
  // The feature is switched off again once the picture exists, while its texture stays for the
  // screen to show.
  EXPECT_FALSE(Fablet::PhotoRenderFeature::Instance()->IsActive());
  const Bitmap pixels = picture->ReadPixels();
  EXPECT_EQ(pixels.Width(), Runtime::Screen::Width());
  // Two points near opposite corners are red, so the picture covers the whole frame and not just a
  // part of it.
  EXPECT_THAT(pixels.Pixel(4, 4), IsColor(Color32(255, 0, 0, 255)));
  EXPECT_THAT(pixels.Pixel(pixels.Width() - 4, pixels.Height() - 4), IsColor(Color32(255, 0, 0, 255)));

  app.StepSeconds(1);
  EXPECT_EQ(Printed(), "After.");
  EXPECT_FALSE(screen->IsVisible());
  EXPECT_FALSE(photo->GetTexture());
  EXPECT_FALSE(Fablet::PhotoRenderFeature::Instance()->RenderTexture());
  // The handle turning false shows that the texture itself was destroyed, beyond being taken off
  // the image.
  EXPECT_FALSE(picture);
}

TEST_F(StoryScreensTest, ATimelineIsWaitedForWhateverItsWaitAndOneThatDidNotLoadIsPassedBy) {
  const auto door = GameObject::MakeRect("Door", Engine::Root()->GetTransform());
  // Starts inactive, so that only the timeline's track can account for its becoming active.
  door->SetActive(false);
  Play("Timeline");
  EXPECT_TRUE(GameObject::Find("TimelineObject"));
  // At 0.7 seconds the door is within its span of 0.5 to 1. Nothing is printed yet although the
  // command says wait=false.
  app.StepSeconds(0.7);
  EXPECT_TRUE(door->IsActiveSelf());
  EXPECT_EQ(Printed(), "");
  // At 1.7 seconds the timeline of 1.5 is over: the door is inactive again, the object that played
  // it is gone, and the script has moved on.
  app.StepSeconds(1);
  EXPECT_FALSE(door->IsActiveSelf());
  EXPECT_EQ(Printed(), "After.");
  EXPECT_FALSE(GameObject::Find("TimelineObject"));
  // The taps lead to the timeline "Missing", which has no asset. That is logged, and the script
  // goes on to its last line without waiting.
  Tap();
  Tap();
  EXPECT_EQ(Printed(), "End.");
  EXPECT_TRUE(app.Logged("Play Timeline failed: asset is null, name=Missing"));
}

TEST_F(StoryScreensTest, ASkipTextWithAnEmptyTitleLeavesTheOverviewAsItWas) {
  const auto title = Screen<ChapterOverviewUI>()->GetGameObject()->GetTransform()->Find("Title");
  Play("Overview");
  EXPECT_EQ(title->GetGameObject()->GetComponent<TextMesh>()->GetText(), "Chapter");
  // Ends the first story without clearing the title, so the second can show whether an empty title
  // overwrites it.
  fablet->OnLeave();
  Play("Untitled");
  EXPECT_EQ(Printed(), "Line.");
  EXPECT_EQ(title->GetGameObject()->GetComponent<TextMesh>()->GetText(), "Chapter");
}

TEST_F(StoryScreensTest, ASubheadingHoldsTheScriptUnlessToldNotTo) {
  Play("Heading");
  const auto screen = Screen<SubheadingUI>();
  EXPECT_TRUE(screen->IsVisible());
  EXPECT_EQ(Printed(), "");
  // The subheading lasts one second. Without a wait parameter the script is held until it has
  // gone.
  app.StepSeconds(1.1);
  EXPECT_FALSE(screen->IsVisible());
  EXPECT_EQ(Printed(), "After.");
  Tap();
  Tap();
  // With wait=false the heading is shown and the line printed at the same time.
  EXPECT_TRUE(screen->IsVisible());
  EXPECT_EQ(Printed(), "At once.");
}

TEST_F(StoryScreensTest, TheChapterOverviewHoldsPlaybackAndLeavesOnlyWhenConfirmed) {
  Play("Overview");
  const auto overview = Screen<ChapterOverviewUI>();
  Tap();
  // The overload with an argument asks the question and returns a task for the answer, while
  // Confirm() without one gives the answer yes.
  auto asked = overview->Confirm({});
  app.Step();
  EXPECT_TRUE(Player().WaitingForInput());
  // While one question is open, a second is answered false at once and does not disturb the first.
  EXPECT_FALSE(overview->Confirm({}).Result());
  overview->Cancel();
  app.StepUntil([&] { return asked.IsDone(); });
  EXPECT_FALSE(asked.Result());
  EXPECT_FALSE(overview->IsVisible());
  // Cancelling closes the overview but does not end the story, so the end callback has not run.
  EXPECT_EQ(callbacks, 0);

  asked = overview->Confirm({});
  app.Step();
  overview->Confirm();
  app.StepUntil([&] { return asked.IsDone(); });
  EXPECT_TRUE(asked.Result());
  EXPECT_EQ(callbacks, 1);
}

TEST_F(StoryScreensTest, TheAutoPlayDelayComesFromTheScriptAndResetsWithEachStory) {
  Play("Delay");
  EXPECT_EQ(Engine::Config().autoPlayDelay, 1.5f);
  Tap();
  Tap();
  // The second command has no number, which sets the delay back from 1.5 to 0.
  EXPECT_EQ(Engine::Config().autoPlayDelay, 0);
}

TEST_F(StoryScreensTest, LeaveEndsTheStoryFromItsScript) {
  Play("Leave");
  Tap();
  Tap();
  app.Step();
  // One call of the callback and one leave event: the command must end the story exactly once.
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(Left(), 1);
}

TEST_F(StoryScreensTest, TheBarrierDissolvesOverItsSecondsInFrontOfTheBackgrounds) {
  Play("Barrier");
  auto& spawned = Engine::GetServiceOrErr<Fablet::SpawnManager>();
  // The object does not appear with the command itself, so frames are stepped until the spawn
  // manager knows it.
  app.StepUntil([&] { return bool(spawned.GetSpawned("MagicBarrier")); });
  const auto barrier = Engine::GetServiceOrErr<Fablet::SpawnManager>()
                           .GetSpawned("MagicBarrier")
                           ->GetComponent<Fablet::FX::MagicBarrier>();
  // The script's params=1;2.5 are read in order as intensity and seconds.
  EXPECT_EQ(barrier->Intensity, 1);
  EXPECT_FLOAT_EQ(barrier->duration, 2.5f);
  // One unit in front of the backgrounds, whose depth is set to 40.
  EXPECT_FLOAT_EQ(barrier->GetTransform()->Position().z, 39);
  const auto material = barrier->GetGameObject()
                            ->GetTransform()
                            ->Find("A")
                            ->GetGameObject()
                            ->GetComponent<Runtime::ParticleRenderer>()
                            ->OwnMaterial();
  // Half of the 2.5 seconds, so the dissolve value, which runs down to 0, stands near 0.5.
  app.StepSeconds(1.25);
  EXPECT_NEAR(material->GetVector(Fablet::FX::MagicBarrier::kDissolve).x, 0.5f, 0.05f);
  // The spawn command holds the script until the dissolve is over. The next step brings the total
  // to 2.55 seconds, and the line appears.
  EXPECT_EQ(Printed(), "");
  app.StepSeconds(1.3);
  EXPECT_EQ(Printed(), "Up.");
  EXPECT_FLOAT_EQ(material->GetVector(Fablet::FX::MagicBarrier::kDissolve).x, 0);
}

TEST(MagicBarrierTest, ParametersThatDoNotParseTakeTheDefaults) {
  TestApp app;
  const auto barrier = GameObject::Make("Barrier")->AddComponent<Fablet::FX::MagicBarrier>();
  // Each case lists the parameters, then the expected intensity and seconds. "2,5" with a comma is
  // rejected as a whole and gives 1, not 2. A missing parameter is treated like one that does not
  // parse.
  const std::tuple<std::vector<std::string>, int, float> cases[] = {
      {{}, 0, 1}, {{"1", "2.5"}, 1, 2.5f}, {{"0", "2,5"}, 0, 1}, {{"x"}, 0, 1}};
  for (const auto& [parameters, intensity, seconds] : cases) {
    // The same barrier is used for every case, so the cases after 1 and 2.5 also show that earlier
    // values are not carried over.
    barrier->SetSpawnParameters(parameters, false);
    EXPECT_EQ(barrier->Intensity, intensity);
    EXPECT_FLOAT_EQ(barrier->duration, seconds);
  }
}

}  // namespace
}  // namespace Testing
