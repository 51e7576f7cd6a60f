/*
 * Checks the bond between a form and its Lua script: loading the module, calling its hooks,
 * reaching the form's members from Lua, and reporting errors. The fixture adds three scripts that
 * go wrong at different stages, one without the expected table, one that does not compile and one
 * that fails in a hook. Results are read from the diary, from Lua globals and from the log. Tests
 * that cause errors on purpose take them from the log before they end.
 */
#include "framework/forms/ui_component.h"
#include "tests/client/ui/framework/forms_fixture.h"

namespace Testing {
namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

class LuaFormTest : public FormsTest {
 protected:
  LuaFormTest()
      : FormsTest({{"Lua/UI/Nameless.lua.txt", "diary.note 'nameless' Other = {}"},
                   {"Prefab/UI/Test/nameless.prefab", R"({"rect": {}, "components": [
                     {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Nameless.lua.txt"}}]})"},
                   {"Lua/UI/Broken.lua.txt", "Broken = {}\nfunction Broken.New( end"},
                   {"Prefab/UI/Test/broken.prefab", R"({"rect": {}, "components": [
                     {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Broken.lua.txt"}}]})"},
                   {"Lua/UI/Faulty.lua.txt", R"(Faulty = setmetatable({}, {__index = Page})
function Faulty:New(logic) return setmetatable({logic = logic, mark = 0}, {__index = Faulty}) end
function Faulty:OnInit()
  local nothing
  return nothing.field
end)"},
                   {"Prefab/UI/Test/faulty.prefab", R"({"rect": {}, "components": [
                     {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Faulty.lua.txt"}}]})"}}) {}
};

TEST_F(LuaFormTest, TheModuleRunsOnceAndEachFormGetsItsOwnTable) {
  const int a = OpenAndSettle("Test/page");
  const int b = OpenAndSettle("Test/clipped");
  // The name stops at the first dot; the form without a binder is not bound.
  EXPECT_EQ(host.TakeDiary(), fmt::format("chunk bind init:Page open{} done{} init:Page open{} ", a, a, b));
  // Yields b's serial id only if the two tables differ, otherwise false, so one comparison checks
  // both facts. Lua integers arrive as int64_t.
  EXPECT_EQ(host.Evaluate(fmt::format("pages[{}] ~= pages[{}] and pages[{}].logic.SerialId", a, b, b)),
            Runtime::Value(int64_t(b)));
  Settle();
}

TEST_F(LuaFormTest, ScriptsReachTheFormsMembers) {
  const int id = OpenAndSettle("Test/page");
  Settle();
  // The form's mark and the page's mark are both set to 4; as they agree, NeedChange() is false.
  // `same` is a global so that it can be read after the chunk has ended.
  host.lua->GetLuaEnv()->DoString(fmt::format(R"(
    local form = pages[{}].logic
    form:InvokeFunction("ping")
    form.m_DataChangedMark = 4
    pages[{}].mark = 4
    same = not form:NeedChange() and form:GetDataChangedMark() == 4 and not form:IsCrossDay()
      and type(Host.Engine.UIWidgetBinder.GetWidgetTable(nil, pages[{}].binder.GameObject)) == "table")",
                                              id, id, id));
  EXPECT_EQ(host.Evaluate("same"), Runtime::Value(true));
  Logic(id)->OnAnimationEvent("lit");
  // Neither entry has a serial id, because these two hooks write their argument to the diary
  // directly.
  EXPECT_EQ(host.TakeDiary(), "ping lit ");
}

// The interval is 0.5 s and a frame 0.2 s: the sums are 0.2, 0.4 and 0.6, so the third frame ticks
// and passes the whole 0.6. Gathering then starts anew, and two more frames are not enough.
TEST_F(LuaFormTest, UpdatesGatherTimeUntilTheInterval) {
  OpenAndSettle("Test/ticking");
  host.TakeDiary();
  std::string ticks;
  for (int frame = 0; frame < 5; ++frame) {
    host.app.Step(1, 0.2);
    ticks += Runtime::Contains(host.TakeDiary(), "tick0.6") ? "!" : ".";
  }
  EXPECT_EQ(ticks, "..!..");
}

TEST_F(LuaFormTest, AModuleThatDefinesNoTableLeavesTheFormWithoutOne) {
  const int id = OpenAndSettle("Test/nameless");
  // The chunk itself ran; only the table named after the file is absent.
  EXPECT_EQ(host.TakeDiary(), "nameless ");
  EXPECT_TRUE(host.app.Logged("textAsset is null:nameless(Clone)Check whether names match"));
  // Without a script table there is no mark to ask for, and the answer is -1.
  EXPECT_EQ(Logic(id)->GetDataChangedMark(), -1);
  ui->CloseUIForm(id);
  host.app.TakeErrors();
  Settle();
}

TEST_F(LuaFormTest, ADestroyedFormTellsItsScriptUnlessTheScriptsAreGone) {
  const int a = OpenAndSettle("Test/page");
  const int b = OpenAndSettle("Test/page");
  Settle();
  const auto form = Logic(a);
  // Only the UIForm component goes here. The logic outlives it, and its serial id falls back to
  // -1.
  Runtime::DestroyImmediate(form->GetUIForm());
  EXPECT_EQ(form->SerialId(), -1);
  Runtime::Destroy(form->GetGameObject());
  // Destroy, unlike DestroyImmediate, takes effect with the step.
  host.app.Step();
  EXPECT_EQ(host.TakeDiary(), "OnDestroy ");

  const auto other = Logic(b);
  // With the Lua environment closed first, the form's end must pass without a call into it.
  host.lua->GetLuaEnv()->Close();
  Runtime::Destroy(other->GetGameObject());
  host.app.Step();
  EXPECT_FALSE(other);
}

// A script that does not compile fails the open, once, naming its file and line, and leaves no form behind.
TEST_F(LuaFormTest, AFormWhoseScriptDoesNotCompileFailsToOpen) {
  // The wait ends here because the manager drops the id, not because a form appears.
  const int id = OpenAndSettle("Test/broken");
  EXPECT_FALSE(ui->HasUIForm(id));
  EXPECT_THAT(host.app.Messages(),
              Contains(AllOf(HasSubstr("Open UI form failure, asset name 'Assets/Main/Prefab/UI/Test/broken.prefab'"),
                             HasSubstr("Assets/Main/Lua/UI/Broken.lua.txt:2:"))));
  EXPECT_FALSE(host.app.Logged("OnInit with exception"));
  // The first line of the script would have set `Broken`; that it is nil shows that no part of the
  // chunk ran.
  EXPECT_EQ(host.Evaluate("Broken == nil"), Runtime::Value(true));
}

// An error in a hook names the file and line, and the traceback follows it on the console.
TEST_F(LuaFormTest, AnErrorInAHookNamesTheFileAndCarriesTheTraceback) {
  std::vector<std::string> traces;
  // Kept in a variable because Remove needs the same callback that Add was given. It holds
  // `traces` by reference, so it has to be removed before the test ends.
  const Runtime::Callback<void(const std::string&, const std::string&, Runtime::LogKind)> listen =
      [&](const std::string& text, const std::string& trace, Runtime::LogKind) {
        if (Runtime::Contains(text, "with exception")) traces.push_back(text + "\n" + trace);
      };
  Runtime::Console::OnMessage().Add(listen);
  OpenAndSettle("Test/page");  // for the module of the other
  const int id = OpenAndSettle("Test/faulty");
  Runtime::Console::OnMessage().Remove(listen);
  // The checks below read traces[0], so an empty list has to stop the test here.
  ASSERT_FALSE(traces.empty());
  EXPECT_THAT(traces[0], HasSubstr("OnInit with exception 'Assets/Main/Lua/UI/Faulty.lua.txt:5: attempt to index"));
  EXPECT_THAT(traces[0], HasSubstr("stack traceback:"));
  EXPECT_THAT(traces[0], HasSubstr("Assets/Main/Lua/UI/Faulty.lua.txt:5: in "));
  ui->CloseUIForm(id);
  host.app.TakeErrors();
  Settle();
  host.TakeDiary();
}

}  // namespace
}  // namespace Testing
