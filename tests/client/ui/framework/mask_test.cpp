/*
 * Tests the mask manager, which runs waits, fades and hides one after another from a queue and
 * calls back as each step ends. The manager is reached through static functions and works on one
 * current mask form, which it can preload or open when a fade needs it. Each test gives the steps
 * named callbacks and moves time by hand, so the order and moment of the names in `notes` show the
 * course of the queue.
 */
#include "client/ui/framework/forms/mask_manager.h"
#include "client/ui/framework/forms/ui_mask.h"
#include "tests/client/ui/framework/forms_fixture.h"

namespace Testing {
namespace {

using Engine::MaskAction;
using Engine::MaskActionType;
using Engine::MaskManager;

class MaskTest : public FormsTest {
 protected:
  MaskTest()
      : FormsTest({{"Prefab/UI/Common/ui_mask.prefab", R"({"rect": {}, "components": [
          {"type": "Image"}, {"type": "UIMask", "m_SoundEffectOpen": ""}]})"}}) {}

  // The name is copied into the callback, which runs in a later frame, when the argument is long
  // gone.
  Runtime::Action Note(std::string what) {
    return [this, what] { notes += what + " "; };
  }
  // Requires a mask form; Shown() checks for one, this does not.
  float Alpha() const { return MaskManager::CurrentUIMask()->GetColor().a; }
  bool Shown() const {
    const auto mask = MaskManager::CurrentUIMask();
    return mask && mask->GetGameObject()->IsActiveInHierarchy();
  }
  void Preload() {
    bool done = false;
    MaskManager::PreloadMask([&done] { done = true; });
    // The callback writes to a local, so the function must not return before it has run.
    host.app.StepUntil([&] { return done; });
  }

  std::string notes;
};

TEST_F(MaskTest, AShownMaskWaitsThenClearsThenHides) {
  Preload();
  EXPECT_TRUE(MaskManager::IsPreloaded());
  EXPECT_FALSE(Shown());
  MaskManager::Show();
  // The wait ends at 0.5 s, the fade at 1.5 s, and the hide follows. The checks fall at 0.45 s,
  // inside the wait; at 1.0 s, halfway through the fade, with alpha near 0.5; and at 2.0 s, after
  // the end.
  MaskManager::Wait(0.5f, Note("waited"));
  MaskManager::FadeIn(1, Note("cleared"));
  MaskManager::Hide(-1, Note("hidden"));
  EXPECT_TRUE(Shown() && Alpha() == 1);
  host.app.StepSeconds(0.45);
  EXPECT_TRUE(Alpha() == 1 && notes.empty());
  host.app.StepSeconds(0.55);
  EXPECT_EQ(notes, "waited ");
  EXPECT_GT(Alpha(), 0.4f);
  EXPECT_LT(Alpha(), 1);
  host.app.StepSeconds(1);
  EXPECT_EQ(notes, "waited cleared hidden ");
  EXPECT_FALSE(Shown() || MaskManager::IsShowing() || MaskManager::IsExecutingSequence());
  EXPECT_EQ(Alpha(), 0);
}

TEST_F(MaskTest, AFadeInOpensTheMaskAndTakesTwoSeconds) {
  // A duration of -1 selects the default of two seconds: not over after 1.5 s, over after 2.1 s.
  // Time is counted only from the moment the mask has loaded and shows.
  MaskManager::FadeIn(-1, Note("in"));
  host.app.StepUntil([&] { return Shown(); });
  host.app.StepSeconds(1.5);
  EXPECT_TRUE(notes.empty());
  EXPECT_GT(Alpha(), 0);
  host.app.StepSeconds(0.6);
  EXPECT_EQ(notes, "in ");
  EXPECT_EQ(Alpha(), 0);
}

TEST_F(MaskTest, AFadeOutWithoutAMaskFormEndsAtOnce) {
  host.lua->GetLuaEnv()->DoString("Host.Engine.MaskManager.FadeOut(nil, function() diary.note 'out' end)");
  host.app.Step();
  EXPECT_EQ(host.TakeDiary(), "out ");
  MaskManager::FadeOut(-1, Note("out"));
  // A duration of 0 does not mean no wait: it lasts about a second, still running after 0.95 s and
  // over 0.1 s later.
  MaskManager::Wait(0, Note("waited"));
  host.app.Step();
  EXPECT_EQ(notes, "out ");
  host.app.StepSeconds(0.95);
  EXPECT_EQ(notes, "out ");
  host.app.StepSeconds(0.1);
  EXPECT_EQ(notes, "out waited ");

  // Nor with one that has been closed behind the manager's back.
  Preload();
  // The mask form goes without the manager being told, so the next fade has to notice that it is
  // gone and end at once.
  ui->CloseAllLoadedUIForms();
  MaskManager::FadeOut(1, Note("again"));
  host.app.Step(2);
  EXPECT_EQ(notes, "out waited again ");
}

TEST_F(MaskTest, SequencesReplaceTheQueueAfterTheCurrentStep) {
  MaskManager::StartSequence({});
  EXPECT_FALSE(MaskManager::IsExecutingSequence());
  MaskManager::Wait(-1, Note("first"));
  MaskManager::Wait(-1, Note("dropped"));
  // The running step "first" is left to finish, "dropped" is thrown out and "second" takes its
  // place, so one step is queued. It ends at 1.0 plus 0.5 s, before the check at 1.55 s.
  MaskManager::StartSequence({MaskAction(MaskActionType::Wait, 0.5f, Note("second"))});
  EXPECT_EQ(MaskManager::QueuedCount(), 1u);
  host.app.StepSeconds(1.05);
  EXPECT_EQ(notes, "first ");
  host.app.StepSeconds(0.5);
  EXPECT_EQ(notes, "first second ");
  EXPECT_FALSE(MaskManager::IsExecutingSequence());

  host.lua->GetLuaEnv()->DoString(R"(
    local Mask = Host.Engine.MaskManager
    Mask.StartSequence({ Host.Engine.MaskAction(Host.Engine.MaskActionType.Wait, 0.2, function() diary.note "lua" end) }))");
  host.app.StepSeconds(0.25);
  EXPECT_EQ(host.TakeDiary(), "lua ");

  bool again = false;
  MaskManager::PreloadMask();
  host.app.StepUntil([] { return MaskManager::IsPreloaded(); });
  MaskManager::PreloadMask([&again] { again = true; });
  // With the mask already loaded the callback runs inside the call, without a step.
  EXPECT_TRUE(again);
}

TEST_F(MaskTest, HidingOrClosingDuringAFadeLetsTheQueueGoOn) {
  Preload();
  MaskManager::FadeOut(2, Note("out"));
  MaskManager::FadeIn(2, Note("in"));
  MaskManager::Wait(0.1f, Note("waited"));
  host.app.StepSeconds(0.5);
  // The fade has run 0.5 of its 2 s. Hiding the mask ends it early, its callback still comes, and
  // the next step starts. Closing the mask does the same to the second fade.
  MaskManager::HideMask();
  host.app.Step();
  EXPECT_EQ(notes, "out ");
  host.app.StepSeconds(0.5);
  MaskManager::CloseMask();
  host.app.StepSeconds(0.2);
  EXPECT_EQ(notes, "out in waited ");
  EXPECT_EQ(MaskManager::MaskId(), 0);
  EXPECT_FALSE(MaskManager::IsExecutingSequence());
}

TEST_F(MaskTest, ARestartStopsTheSequenceAndTheNextFadeOpensANewMask) {
  Preload();
  const int first = MaskManager::MaskId();
  MaskManager::Wait(5, Note("never"));
  MaskManager::Wait(5, Note("never"));
  // Lets the first wait begin, so the restart has to stop a running step as well as empty the
  // queue.
  host.app.Step();
  MaskManager::OnRestart();
  EXPECT_FALSE(MaskManager::IsExecutingSequence());
  EXPECT_EQ(MaskManager::QueuedCount(), 0u);

  MaskManager::FadeIn(0.5f, Note("in"));
  // The new mask has its id as soon as the fade is asked for, before it has loaded.
  EXPECT_GT(MaskManager::MaskId(), first);
  host.app.StepSeconds(1);
  // Neither of the stopped waits has called back, or "never" would stand here too.
  EXPECT_EQ(notes, "in ");
  EXPECT_TRUE(host.app.TakeErrors().empty());
}

}  // namespace
}  // namespace Testing
