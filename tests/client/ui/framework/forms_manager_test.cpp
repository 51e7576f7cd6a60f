/*
 * Tests the manager that keeps a stack of page records for each procedure and decides which page
 * returns when another closes. Records and forms are separate things: a record is pushed as soon
 * as an open is asked for and can outlast its form, which loads over later frames. The tests
 * therefore often check the stack right after a call, and the hooks in the diary only after
 * settling. Pages are driven both from C++ and from Lua, where reactions set on a page make its
 * hooks call back into the manager.
 */
#include "client/ui/framework/forms/lua_ui_form.h"
#include "framework/base/entry.h"
#include "tests/client/ui/framework/forms_fixture.h"

namespace Testing {
namespace {

using GamePlay::ProcedureType;
using GamePlay::ZuviUIManager;
using testing::ElementsAre;

class ManagerTest : public FormsTest {
 protected:
  // The locals `ui` and `page` are put in front of the chunk. The chunk is an argument and not
  // part of the format, so its braces need no doubling. Globals it sets remain for later chunks.
  void Lua(std::string_view chunk) const {
    host.lua->GetLuaEnv()->DoString(
        fmt::format("local ui, page = Host.GamePlay.GameMain.UI, '{}' {}", Form("Test/page"), chunk));
  }
  // The stack must not be empty, as back() is taken without a check.
  int Top(ProcedureType type = ProcedureType::Main) const { return Stack(type).back(); }
};

TEST_F(ManagerTest, ClosingAPageReopensThePageBelowAndSaysWhetherItsDataChanged) {
  EXPECT_EQ(ui->GetProcedureType(), ProcedureType::Main);
  const int main = ui->OpenUIForm(Form("Test/page"), "Normal");
  const int a = ui->OpenUIForm(Form("Test/page"), "Normal");
  // Both opens were asked for without a step between them; the pages come up in the order of the
  // calls, and the chunk runs once for both.
  EXPECT_EQ(Settle(),
            fmt::format("chunk bind init:Page open{} bind init:Page open{} done{} done{} ", main, a, main, a));
  Lua("ui:OpenUIForm(page, 'Normal')");
  // The id that Lua receives does not reach C++, so it is read from the stack.
  const int b = Top();
  Settle();
  EXPECT_THAT(Stack(ProcedureType::Main), ElementsAre(main, a, b));

  // The page started with mark 0. A mark of 1 at closing counts as changed data, so the page below
  // notes "reopen!"; page a keeps its 0 and gives "reopen." below.
  Lua(fmt::format("pages[{}].mark = 1", b));
  ui->CloseUIForm(b);
  EXPECT_EQ(Settle(), fmt::format("close{} reopen!{} ", b, a));
  EXPECT_THAT(Stack(ProcedureType::Main), ElementsAre(main, a));

  ui->CloseUIForm(a);
  EXPECT_EQ(Settle(), fmt::format("close{} reopen.{} ", a, main));
  ui->CloseUIForm(main);
  // No page is left to reopen, so the diary ends with the close.
  EXPECT_EQ(Settle(), fmt::format("close{} ", main));
  EXPECT_FALSE(ui->IsAlreadyOpenUI(ProcedureType::Main));
}

TEST_F(ManagerTest, FormsOfTheSystemGroupsNeverTouchThePagesBelow) {
  const int main = OpenAndSettle("Test/page");
  const int guide = OpenAndSettle("Test/page", "Guide");
  EXPECT_THAT(Stack(ProcedureType::Main), ElementsAre(main));
  EXPECT_THAT(Stack(ProcedureType::System), ElementsAre(guide));
  EXPECT_EQ(ui->GetProcedureType(guide), ProcedureType::System);
  Settle();
  ui->CloseUIForm(guide);
  // The guide has a stack of its own, so its closing brings no "reopen" to the main page.
  EXPECT_EQ(Settle(), fmt::format("close{} ", guide));
  EXPECT_TRUE(Stack(ProcedureType::System).empty());
}

TEST_F(ManagerTest, AfterABattleThePageBelowIsReloadedFromItsRecord) {
  const int main = OpenAndSettle("Test/page");
  const int a = OpenAndSettle("Test/page");
  Enter<ProcedureBattle>();
  // With false the forms close but their records stay, as the next two checks show: neither form
  // exists, yet the procedure still counts as having open pages.
  ui->CloseAllLoadedUIForms(ProcedureType::Main, false);
  Settle();
  EXPECT_FALSE(ui->HasUIForm(main) || ui->HasUIForm(a));
  EXPECT_TRUE(ui->IsAlreadyOpenUI(ProcedureType::Main));

  Enter<ProcedureMain>();
  const int b = OpenAndSettle("Test/page");
  Settle();
  ui->CloseUIForm(b);
  // Closing b uncovers the record of a, whose form is gone. The manager opens it again under a new
  // serial id, which takes the place of a in the stack.
  const int reloaded = Top();
  EXPECT_THAT(Stack(ProcedureType::Main), ElementsAre(main, reloaded));
  EXPECT_GT(reloaded, b);
  // The page notes "open" and not "reopen", since its form had been closed. There is no "init"
  // either: a form that was set up before is used again.
  EXPECT_EQ(Settle(), fmt::format("close{} open{} done{} ", b, reloaded, reloaded));
}

TEST_F(ManagerTest, ReopenDataIsALuaTableThatCarriesTheMark) {
  // The three pages differ in their third argument: a table, a number and nothing. Closing them
  // from the top hands reopen data first to the one with the number, then to the one with the
  // table.
  Lua("data = { kept = true } ui:OpenUIForm(page, 'Normal', data) ui:OpenUIForm(page, 'Normal', 5)");
  Lua("ui:OpenUIForm(page, 'Normal')");
  Settle();
  const std::vector<int> pages = Stack(ProcedureType::Main);
  ui->CloseUIForm(pages[2]);
  Settle();
  // A number cannot carry the mark, so the page gets a table of its own.
  EXPECT_EQ(host.Evaluate("next(reopened) == 'm_dataChangedMark' and next(reopened, 'm_dataChangedMark') == nil"),
            Runtime::Value(true));
  ui->CloseUIForm(pages[1]);
  Settle();
  // The very table passed at opening comes back, with the mark written into it beside its own
  // `kept`.
  EXPECT_EQ(host.Evaluate("reopened == data and data.kept and data.m_dataChangedMark == false"), Runtime::Value(true));
}

TEST_F(ManagerTest, NavigationClosesWhatLiesAboveTheWay) {
  const int main = OpenAndSettle("Test/page");
  const int a = OpenAndSettle("Test/page");
  OpenAndSettle("Test/page");
  const int c = ui->OpenToUIForm(Form("Test/ticking"), "Normal", {});
  // The target was not open, so everything above the base page is closed and the target is put on
  // top, all within the call.
  EXPECT_THAT(Stack(ProcedureType::Main), ElementsAre(main, c));
  Settle();
  EXPECT_FALSE(ui->HasUIForm(a));

  // Back to a form that is open: it opens again, and its next close counts as a change.
  const int d = OpenAndSettle("Test/page");
  Settle();
  // The target lies in the stack below d: d closes, and c notes "open" again under its old id
  // instead of "reopen".
  EXPECT_EQ(ui->PopToUIForm(Form("Test/ticking"), {}), c);
  EXPECT_EQ(Settle(), fmt::format("close{} open{} done{} ", d, c, c));
  EXPECT_TRUE(Logic(c)->NeedChange());

  // Not above the base pages: all above them goes, and the base pages come back.
  EXPECT_EQ(ui->PopToUIForm(Form("Test/clipped"), {}), -1);
  EXPECT_THAT(Stack(ProcedureType::Main), ElementsAre(main));
  // Page c had been marked as changed by the navigation, hence "reopen!" although no script
  // touched its mark.
  EXPECT_EQ(Settle(), fmt::format("close{} reopen!{} ", c, main));
  ui->PopToMainPage();
  // Even with nothing above it the main page is reopened, and as changed.
  EXPECT_EQ(Settle(), fmt::format("reopen!{} ", main));
}

TEST_F(ManagerTest, APageClosedWhileItLoadsNeverOpens) {
  const int main = OpenAndSettle("Test/page");
  Settle();
  const int a = ui->OpenUIForm(Form("Test/page"), "Normal");
  ui->CloseUIForm(a);
  EXPECT_THAT(Stack(ProcedureType::Main), ElementsAre(main));
  // The record was pushed by the open, so dropping it reopens the page below, although the closed
  // page never noted a hook.
  EXPECT_EQ(Settle(), fmt::format("reopen.{} ", main));
  EXPECT_FALSE(ui->HasUIForm(a));
}

TEST_F(ManagerTest, TheLoadingOverlayCoversAPageUntilItOpensOrIsClosedWhileLoading) {
  ui->SetShowLoading(true);
  OpenAndSettle("Test/page");
  Settle();
  // The overlay is itself a form in the System stack. The ASSERT guards the index 0 below.
  ASSERT_EQ(Stack(ProcedureType::System).size(), 1u);
  const auto overlay = ui->GetUIForm(Stack(ProcedureType::System)[0])->GetGameObject();
  EXPECT_FALSE(overlay->IsActiveSelf());

  // The overlay shows from the moment of the request and must go when the loading page is closed,
  // without a step. The last check sees that the load running out does not bring it back.
  const int loading = ui->OpenUIForm(Form("Test/page"), "Normal");
  EXPECT_TRUE(overlay->IsActiveSelf());
  ui->CloseUIForm(loading);
  EXPECT_FALSE(overlay->IsActiveSelf());
  Settle();
  EXPECT_FALSE(overlay->IsActiveSelf());
}

TEST_F(ManagerTest, AFailedOpenOfTheLatestPageDropsItsRecord) {
  const int main = OpenAndSettle("Test/page");
  Settle();
  const int absent = ui->OpenUIForm(Form("Test/absent"), "Normal");
  // The record exists before the load is known to fail. The failure then removes it and reopens
  // the page below.
  EXPECT_THAT(Stack(ProcedureType::Main), ElementsAre(main, absent));
  EXPECT_EQ(Settle(), fmt::format("reopen.{} ", main));
  EXPECT_THAT(Stack(ProcedureType::Main), ElementsAre(main));
  EXPECT_TRUE(host.app.Logged(fmt::format("OpenUIFormFailureEventArgs: {}", Form("Test/absent"))));
  host.app.TakeErrors();
}

TEST_F(ManagerTest, HooksThatOpenCloseOrRaiseLeaveTheStacksWhole) {
  const int main = OpenAndSettle("Test/page");
  const int a = OpenAndSettle("Test/page");
  Settle();
  // The page below opens another as it comes back, and the closing page's own hook fails.
  Lua(fmt::format("reactions['reopen.{}'] = function() ui:OpenUIForm(page, 'Normal') end", main));
  Lua(fmt::format("reactions['close{}'] = function() error('broken') end", a));
  ui->CloseUIForm(a);
  const int b = Top();
  EXPECT_THAT(Stack(ProcedureType::Main), ElementsAre(main, b));
  // The "close" entry is written before the reaction raises its error. The error ends up in the
  // log, and the closing goes on to reopen the page below.
  EXPECT_EQ(Settle(), fmt::format("close{} reopen.{} open{} done{} ", a, main, b, b));
  EXPECT_FALSE(ui->HasUIForm(a));
  const auto errors = host.app.TakeErrors();
  EXPECT_TRUE(std::ranges::any_of(errors, [](const std::string& error) { return Runtime::Contains(error, "broken"); }));

  // A page that closes the one below it as it is reopened.
  Lua(fmt::format("reactions['reopen.{}'] = function() ui:CloseUIForm({}) end", main, main));
  ui->CloseUIForm(b);
  EXPECT_TRUE(Stack(ProcedureType::Main).empty());
  EXPECT_EQ(Settle(), fmt::format("close{} reopen.{} close{} ", b, main, main));
}

TEST_F(ManagerTest, ScriptsChooseAnOpeningByItsArguments) {
  // A boolean in third place is the pause flag and a number the priority; number, boolean and
  // table together set all three. A string after the number is user data.
  Lua("ui:OpenUIForm(page, 'Normal', true) ui:OpenUIForm(page, 'Normal', 5) ui:OpenUIForm(page, 'Normal', 4, true, "
      "{})");
  Lua("ui:OpenUIForm(page, 'Normal', 3, 'note')");
  const auto [found, stack] = ui->TryGetProcedureStack(ProcedureType::Main);
  // The records are there without a step; fewer than four would make the indexes below invalid.
  ASSERT_EQ(stack.size(), 4u);
  EXPECT_TRUE(stack[0].PauseCoveredUIForm && stack[0].Priority == 0);
  EXPECT_TRUE(!stack[1].PauseCoveredUIForm && stack[1].Priority == 5);
  EXPECT_TRUE(stack[2].PauseCoveredUIForm && stack[2].Priority == 4 && stack[2].UserData.AsTable());
  EXPECT_EQ(stack[3].UserData, Runtime::Value("note"));
  Settle();
}

TEST_F(ManagerTest, QuestionsAndRecordEdits) {
  // The names are compared exactly: "System" is a system group, "system" and the empty name are
  // not.
  for (const auto& [group, system] : std::vector<std::pair<std::string, bool>>{
           {"System", true}, {"Error", true}, {"Guide", true}, {"system", false}, {"", false}, {"Normal", false}}) {
    EXPECT_EQ(ZuviUIManager::IsProcedureTypeSystem(group), system) << group;
  }
  // No page is open yet, so there is no list to search and the call only logs.
  ui->SaveUserData(1, 3);
  EXPECT_TRUE(host.app.Logged("SaveUserData: Main procedure UI data list not found, SerialId: 1"));

  const int main = OpenAndSettle("Test/page");
  const int guide = OpenAndSettle("Test/page", "Guide");
  ui->SaveUserData(guide, 7);
  ui->SaveUserData(main, 8);
  // Saving looks in the Main stack alone, so the guide's record keeps no data although its id is
  // valid.
  EXPECT_TRUE(std::get<1>(ui->TryGetProcedureStack(ProcedureType::System))[0].UserData.IsNothing());
  EXPECT_EQ(std::get<1>(ui->TryGetProcedureStack(ProcedureType::Main))[0].UserData, Runtime::Value(8));
  EXPECT_FALSE(std::get<0>(ui->TryGetProcedureStack(ProcedureType::Battle)));

  ZuviUIManager::ClearAll();
  host.app.Step();
  EXPECT_FALSE(ui);
  // A new manager starts without records, while the main form stays open: the forms do not belong
  // to the manager. The fixture's handle has to be replaced because the old one is now empty.
  ui = ZuviUIManager::Instance();
  EXPECT_FALSE(ui->IsAlreadyOpenUI(ProcedureType::Main));
  EXPECT_TRUE(ui->HasUIForm(main));
  Settle();
}

}  // namespace
}  // namespace Testing
