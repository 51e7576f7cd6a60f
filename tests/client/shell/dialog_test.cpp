/*
 * Opens the message dialog from Lua through the different forms of Show and checks the options
 * that reach the dialog's script. That script writes the options as one comma-separated line into
 * the diary and calls the action, if there is one, with the button number in the global "press".
 * Settle() lets the form open and returns the diary text.
 */
#include "client/shell/builtin/ui_dialog.h"
#include "tests/client/ui/framework/forms_fixture.h"

namespace Testing {
namespace {

// A dialog form whose script notes the options it is opened with, and presses the button that the test names.
const Assets kDialog = {
    {"Lua/UI/Dialog.lua.txt", R"(
      Dialog = {}
      function Dialog:New(logic) return setmetatable({}, { __index = Dialog }) end
      function Dialog:OnInit() end
      function Dialog:Bind() end
      function Dialog:GetDataChangedMark() return 0 end
      function Dialog:IsCrossDay() return false end
      function Dialog:OnOpen(options)
        diary.note(table.concat({ options.Type, tostring(options.Title), tostring(options.Content),
          tostring(options.LeftText), tostring(options.RightText), tostring(options.CenterText),
          tostring(options.Closable) }, ","))
        if options.OnAction then options.OnAction(press) end
      end
      for _, hook in ipairs { "OnOpenDone", "OnClose", "OnCloseDone", "OnRecycle", "OnReveal", "OnCover", "OnUpdate" } do
        Dialog[hook] = function() end
      end)"},
    {"Prefab/UI/Common/dialog_message.prefab", R"({"rect": {}, "components": [
      {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Dialog.lua.txt"}, "m_SoundEffectOpen": ""},
      {"type": "UIWidgetBinder"}]})"},
};

class DialogTest : public FormsTest {
 protected:
  DialogTest() : FormsTest(kDialog) {}
};

TEST_F(DialogTest, EachFormOfShowOpensTheMessageDialogWithItsOptions) {
  const auto scripts = host.lua->GetLuaEnv();
  const auto run = [&](std::string_view chunk) {
    scripts->DoString(chunk);
    return Settle();
  };
  // The handler adds to the same diary, so a press shows up right after the options.
  scripts->DoString(R"(
    UIDialog = Host.GamePlay.UIDialog
    function heard(button) diary.note("pressed" .. button) end)");

  // One button text makes type 1 and lands in the center slot. An empty title stays empty, while a
  // missing value reads "nil".
  EXPECT_EQ(run("press = 1 UIDialog.Show('Saved.', 'OK', heard)"), "1,,Saved.,nil,nil,OK,false pressed1 ");
  EXPECT_EQ(run("press = 3 UIDialog.Show('T', 'C', 'No', 'Yes', heard, true)"), "2,T,C,No,Yes,nil,true pressed3 ");
  // With no right text the left one moves to the center and the type falls back to 1. "press" is
  // still 3, but without an action nothing is reported.
  EXPECT_EQ(run("UIDialog.Show('T', 'C', 'Go', nil)"), "1,T,C,nil,nil,Go,false ");
  EXPECT_EQ(run(R"(
    local options = UIDialog.DialogOptions()
    options.Type, options.Content = UIDialog.DialogType.Single, "Own"
    UIDialog.Show(options, "Guide"))"),
            "1,nil,Own,nil,nil,nil,false ");
  // Pressing closes none of them, so the four dialogs are stacked.
  EXPECT_EQ(Stack(GamePlay::ProcedureType::System).size(), 4u);
}

}  // namespace
}  // namespace Testing
