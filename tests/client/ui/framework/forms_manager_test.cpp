#include "client/ui/framework/forms/lua_ui_form.h"
#include "tests/client/ui/framework/forms_fixture.h"

namespace Testing {
namespace {

using GamePlay::ProcedureType;
using testing::ElementsAre;

class ManagerTest : public FormsTest {};

TEST_F(ManagerTest, ClosingAPageReopensThePageBelowAndSaysWhetherItsDataChanged) {
  EXPECT_EQ(ui->GetProcedureType(), ProcedureType::Main);
  const int main = ui->OpenUIForm(Form("Test/page"), "Normal");
  const int a = ui->OpenUIForm(Form("Test/page"), "Normal");
  EXPECT_EQ(Settle(), fmt::format("init:Page open{} init:Page open{} done{} done{} ", main, a, main, a));
  const int b = host.Evaluate(fmt::format("Host.GamePlay.GameMain.UI:OpenUIForm('{}', 'Normal')", Form("Test/page")))
                    .AsInteger()
                    .value();
  Settle();
  EXPECT_THAT(Stack(ProcedureType::Main), ElementsAre(main, a, b));

  host.lua->GetLuaEnv()->DoString(fmt::format("pages[{}].mark = 1", b));
  ui->CloseUIForm(b);
  EXPECT_EQ(Settle(), fmt::format("close{} reopen!{} ", b, a));
  EXPECT_THAT(Stack(ProcedureType::Main), ElementsAre(main, a));

  ui->CloseUIForm(a);
  EXPECT_EQ(Settle(), fmt::format("close{} reopen.{} ", a, main));
}

}  // namespace
}  // namespace Testing
