/*
 * Opens prefab forms through the UI manager of the shared fixture, steps the app by hand and
 * checks how masks, clips, popups, covering and layering turn out. Evidence comes from two sides:
 * the diary that the Lua page writes in its hooks, and the forms' transforms, cameras and
 * canvases. Reading the diary empties it, so each expected text holds just what happened since the
 * last read. A check therefore depends on the steps taken before it, and moving a step or a read
 * changes the result.
 */
#include "client/services/touch/long_pressable.h"
#include "client/ui/framework/forms/ui_group_helper.h"
#include "client/ui/framework/forms/ui_manager.h"
#include "client/ui/framework/widgets/ui_safe_area_adapter.h"
#include "framework/base/entry.h"
#include "runtime/render/camera.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/client/ui/framework/forms_fixture.h"
#include "tests/support/pixels.h"

namespace Testing {
namespace {

using Engine::UIFormBase;
using Runtime::Handle;
using testing::ElementsAre;

// The blur is added in the constructor, before a test opens its first form, so popupRoot and
// popupCamera are set in each test body.
class FormBaseTest : public FormsTest {
 protected:
  FormBaseTest() { AddPopupBlur(); }

  // Looks at direct children only and adds 1 for each match; an empty child handle counts as 0,
  // because its name is not read.
  static int Masks(const Handle<Engine::LuaUIForm>& form) {
    int count = 0;
    for (const auto& child : form->GetTransform()->Children()) count += child && child->Name() == "__ui_mask__";
    return count;
  }
  // Calls the click handler directly, without input or hit testing, so the form must have a mask.
  static void TapMask(const Handle<Engine::LuaUIForm>& form) {
    form->Mask()->GetGameObject()->GetComponent<Engine::LongPressable>()->OnClick(Runtime::Vector3());
  }
  Handle<Runtime::Transform> Layer(const std::string& group) const {
    return ui->GetUIGroup(group)->Helper()->GetTransform();
  }
};

TEST_F(FormBaseTest, AMaskTapClosesTheFormOnceItsOpenClipHasEnded) {
  const int id = OpenAndSettle("Test/clipped");
  const auto form = Logic(id);
  ASSERT_TRUE(form->Mask());
  // Index 0 puts the mask before the form's own children, so it lies behind them.
  EXPECT_EQ(form->Mask()->SiblingIndex(), 0);
  EXPECT_EQ(form->Mask()->GetGameObject()->GetComponent<Engine::UISafeAreaAdapter>()->Mode(),
            Engine::UISafeAreaAdapter::SafeAreaMode::Reverse);
  // The open clip lasts 0.5 s and has hardly begun, so this tap is ignored; the same tap works
  // after the 0.6 s step below.
  TapMask(form);
  EXPECT_FALSE(form->IsClosing());

  host.app.StepSeconds(0.6);
  // There is no "bind" entry because the clipped template has no UIWidgetBinder.
  EXPECT_EQ(host.TakeDiary(), fmt::format("chunk init:Page open{} done{} ", id, id));
  TapMask(form);
  EXPECT_TRUE(form->IsClosing() && form->ClosingByMask());
  form->CloseUIForm();  // a second request changes nothing
  host.app.StepSeconds(0.6);
  EXPECT_EQ(host.TakeDiary(), fmt::format("close{} closed{} ", id, id));
  EXPECT_FALSE(ui->HasUIForm(id));
}

// Without a clip the opening is done one step after "open". With a clip, a close that comes first
// means "done" is never noted.
TEST_F(FormBaseTest, OpenClipsEndTheOpeningUnlessAClosingComesFirst) {
  const int plain = OpenAndSettle("Test/page");
  EXPECT_EQ(host.TakeDiary(), fmt::format("chunk bind init:Page open{} ", plain));
  host.app.Step();
  EXPECT_EQ(host.TakeDiary(), fmt::format("done{} ", plain));

  const int clipped = OpenAndSettle("Test/clipped");
  Logic(clipped)->CloseUIForm();
  // Both clips together take 1.0 s, so after 1.2 s a missing "done" cannot be blamed on too short
  // a wait.
  host.app.StepSeconds(1.2);
  // The page below is reopened between "close" and "closed", that is, without waiting for the
  // close clip. The dot says that the data is unchanged.
  EXPECT_EQ(host.TakeDiary(),
            fmt::format("init:Page open{} close{} reopen.{} closed{} ", clipped, clipped, plain, clipped));
}

TEST_F(FormBaseTest, AFormOpenedTwiceHasOneMask) {
  const int id = OpenAndSettle("Test/clipped");
  // Calls the hook past the manager, on a form that is already open and has its mask.
  ui->GetUIForm(id)->OnOpen({});
  host.app.Step();
  EXPECT_EQ(Masks(Logic(id)), 1);
  Settle();
}

TEST_F(FormBaseTest, AFormDeactivatedDuringItsCloseClipStillCloses) {
  const int id = OpenAndSettle("Test/clipped");
  Settle();
  const auto form = Logic(id);
  form->CloseUIForm();
  form->GetGameObject()->SetActive(false);
  // No step lies between the deactivation and this check: the form must go at once and not wait
  // for the rest of its clip.
  EXPECT_FALSE(ui->HasUIForm(id));
  EXPECT_EQ(Settle(), fmt::format("close{} closed{} ", id, id));

  // From the pool it opens and closes as before.
  const int again = OpenAndSettle("Test/clipped");
  // The same object comes back under a new opening, so state left over from the interrupted close
  // would show here.
  EXPECT_EQ(Logic(again), form);
  host.app.StepSeconds(0.6);
  // With true the close skips the clip: the form is gone without a step.
  form->CloseUIForm(true);
  EXPECT_FALSE(ui->HasUIForm(again));
  Settle();
}

TEST_F(FormBaseTest, AFormOpenedOverABlurPopupJoinsItUntilThePopupCloses) {
  const int below = OpenAndSettle("Test/page");
  const int popup = OpenAndSettle("Test/popup");
  EXPECT_EQ(Logic(popup)->GetTransform()->Parent(), popupRoot->GetTransform());
  EXPECT_TRUE(UIFormBase::HasPopUp() && popupCamera->IsEnabled());
  const int joined = OpenAndSettle("Test/page");
  EXPECT_EQ(Logic(joined)->GetTransform()->Parent(), popupRoot->GetTransform());
  EXPECT_TRUE(Logic(joined)->IsInPopUp());
  // A page that was open before the popup keeps its place in the group; only forms opened later
  // join the popup.
  EXPECT_EQ(Logic(below)->GetTransform()->Parent(), Layer("Normal"));

  // The joined form closes: the popup stays in front.
  ui->CloseUIForm(joined);
  EXPECT_EQ(popupRoot->GetTransform()->Children().back(), Logic(popup)->GetTransform());
  EXPECT_TRUE(UIFormBase::HasPopUp() && popupCamera->IsEnabled());

  // The last popup closes: everything goes back to its group.
  const int rejoined = OpenAndSettle("Test/page");
  ui->CloseUIForm(popup);
  Settle();
  EXPECT_EQ(Logic(rejoined)->GetTransform()->Parent(), Layer("Normal"));
  EXPECT_TRUE(popupRoot->GetTransform()->Children().empty());
  EXPECT_FALSE(UIFormBase::HasPopUp() || popupCamera->IsEnabled());
  EXPECT_THAT(UIFormBase::BlurStack(), ElementsAre());
}

TEST_F(FormBaseTest, FormsBelowTheTopAreCoveredByItUnlessAFormBetweenPausesThem) {
  // The page notes OnCover only while this global is set, which keeps these entries out of the
  // other tests' diaries.
  host.lua->GetLuaEnv()->DoString("noteCovers = true");
  const int a = OpenAndSettle("Test/page");
  // The last argument makes b pause the forms it covers. OpenAndSettle cannot pass it, hence the
  // separate wait.
  const int b = ui->OpenUIForm(Form("Test/page"), "Normal", true);
  host.app.StepUntil([&] { return bool(ui->GetUIForm(b)); });
  const int c = OpenAndSettle("Test/page");
  const std::string diary = host.TakeDiary();
  // An entry reads "cover", the covering form or "-", a colon, then the covered form. With ids 2,
  // 3 and 4 for a, b and c, the diary has "cover-:2" and "cover4:3" but not "cover4:2".
  EXPECT_THAT(diary, testing::HasSubstr(fmt::format("cover-:{} ", a)));
  EXPECT_THAT(diary, testing::HasSubstr(fmt::format("cover{}:{} ", c, b)));
  EXPECT_THAT(diary, testing::Not(testing::HasSubstr(fmt::format("cover{}:{} ", c, a))));
  Settle();
}

TEST_F(FormBaseTest, ATopmostFormStaysInFrontAndAbovePopups) {
  const int topmost = OpenAndSettle("Test/topmost");
  OpenAndSettle("Test/page");
  // The page was opened after the topmost form; this step lets the topmost form move back to the
  // end of the layer.
  host.app.Step();
  EXPECT_EQ(Layer("Normal")->Children().back(), Logic(topmost)->GetTransform());

  const int popup = OpenAndSettle("Test/popup");
  host.app.Step();
  EXPECT_EQ(popupRoot->GetTransform()->Children().back(), Logic(topmost)->GetTransform());
  ui->CloseUIForm(popup);
  host.app.Step();
  EXPECT_EQ(Layer("Normal")->Children().back(), Logic(topmost)->GetTransform());
  Settle();
}

TEST_F(FormBaseTest, AMaskDimsWhatLiesBehindItsFormButNotTheFormItself) {
  ui->ZuviUI()->GetGameObject()->AddComponent<Runtime::Canvas>();
  const int white = OpenAndSettle("Test/white");
  // The logic of this template is a UIMask, so it is reached through the base class and not
  // through Logic().
  Runtime::Handle<Engine::UIFormBase>(ui->GetUIForm(white)->Logic().As<Engine::UIFormBase>())
      ->GetComponent<Runtime::Image>()
      ->SetColor(Runtime::Color::White());
  OpenAndSettle("Test/dimmed");
  host.app.Step();
  const auto picture = SaveScreenshot("form_mask");
  // 102 is 255 times 0.4, so two fifths of the white behind shows through the mask. The corner
  // lies well outside the badge of 40 by 40 in the centre, which must stay pure red.
  EXPECT_THAT(picture.Pixel(3, 3), IsColor({102, 102, 102}, 3));
  EXPECT_THAT(picture.Pixel(picture.Width() / 2, picture.Height() / 2), IsColor({255, 0, 0}));
  Settle();
}

TEST_F(FormBaseTest, GroupDepthsBecomeSortingOrders) {
  const auto helper = ui->GetUIGroup("Normal")->Helper().As<Engine::UIGroupHelper>();
  const auto canvas = helper->GetGameObject()->GetComponent<Runtime::Canvas>();
  EXPECT_TRUE(canvas->OverridesSorting());
  // The group has depth 3 and the order is ten times the depth: 3 gives 30, and a raise to 100
  // gives 1000.
  EXPECT_EQ(canvas->SortingOrder(), 30);
  helper->ResetDepth();
  EXPECT_EQ(canvas->SortingOrder(), 30);
  helper->RaiseDepth(100);
  EXPECT_EQ(canvas->SortingOrder(), 1000);
  helper->ResetDepth();
  EXPECT_EQ(canvas->SortingOrder(), 30);
  helper->RaiseDepth(100);
  helper->RaiseDepth(200);
  // A reset undoes the last raise only: from 200 it returns to 100, order 1000, and not to the
  // group's own 30.
  helper->ResetDepth();
  EXPECT_EQ(canvas->SortingOrder(), 1000);
}

}  // namespace
}  // namespace Testing
