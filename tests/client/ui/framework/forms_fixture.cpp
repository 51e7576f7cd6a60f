/*
 * Builds the small world in which the form tests run: templates and one Lua page as in-memory
 * assets, and the components that open them. A test asks the manager for a template, the LuaUIForm
 * in it runs the page script, and the script's hooks write to the host's diary, which the test
 * reads back. The constructor merges the assets, spawns the components, starts the host and
 * empties the diary, in that order. The helpers then step the app, since loading and several hooks
 * need frames to pass.
 */
#include "tests/client/ui/framework/forms_fixture.h"

#include "client/shell/game_main.h"
#include "client/ui/framework/forms/ui_manager.h"
#include "framework/base/entry.h"
#include "framework/fsm/fsm.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"

namespace Testing {

using namespace Runtime;
using GamePlay::ProcedureType;

namespace {

// Keys are paths below "Assets/Main/", while references inside the templates use the full path. In
// the page, note() writes the hook's name and serial id, then runs the entry of the global
// `reactions` under that same key, such as "close7". The entry is cleared before the call, so it
// runs once even if it sets off the same hook again. "reopen!" stands for changed data and
// "reopen." for unchanged. The global `pages` finds a page by serial id, and `reopened` keeps the
// last reopen data. Changing a note's text breaks expected diaries throughout the tests.
const Assets kForms = {
    {"Lua/UI/Page.lua.txt", R"(
      diary.note "chunk"
      Page, pages = {}, {}
      reactions = {}
      local function note(self, what)
        diary.note(what .. self.logic.SerialId)
        local react = reactions[what .. self.logic.SerialId]
        if react then reactions[what .. self.logic.SerialId] = nil react(self) end
      end
      function Page:New(logic) return setmetatable({ logic = logic, mark = 0 }, { __index = Page }) end
      function Page:Bind(binder) self.binder = binder diary.note "bind" end
      function Page:OnInit(name) diary.note("init:" .. name) end
      function Page:OnOpen() pages[self.logic.SerialId] = self note(self, "open") end
      function Page:OnOpenDone() note(self, "done") end
      function Page:OnReopen(data) note(self, "reopen" .. (data.m_dataChangedMark and "!" or ".")) reopened = data end
      function Page:OnClose() note(self, "close") end
      function Page:OnCloseDone() note(self, "closed") end
      function Page:OnRecycle() end
      function Page:OnReveal() end
      function Page:OnCover(by) if noteCovers then note(self, "cover" .. (by and by.SerialId or "-") .. ":") end end
      function Page:OnUpdate(seconds) diary.note(string.format("tick%.1f", seconds)) end
      function Page:GetDataChangedMark() return self.mark end
      function Page:IsCrossDay() return false end
      function Page:InvokeFunction(name) diary.note(name) end
      function Page:OnAnimEventReceived(param) diary.note(param) end)"},
    {"Clips/page_open.clip", R"({"length": 0.5})"},
    {"Clips/page_close.clip", R"({"length": 0.5})"},
    {"Prefab/UI/Test/page.prefab", R"({"rect": {}, "components": [
      {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Page.lua.txt"}, "m_SoundEffectOpen": ""},
      {"type": "UIWidgetBinder"}]})"},
    {"Prefab/UI/Test/clipped.prefab", R"({"rect": {}, "components": [
      {"type": "ClipPlayer", "m_Clips": [{"asset": "Assets/Main/Clips/page_open.clip"},
                                         {"asset": "Assets/Main/Clips/page_close.clip"}]},
      {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Page.lua.txt"}, "m_SoundEffectOpen": "",
       "m_Animation": {"ref": ""}, "m_ShowMask": true, "m_ClickToClose": true}]})"},
    {"Prefab/UI/Test/popup.prefab", R"({"rect": {}, "components": [
      {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Page.lua.txt"}, "m_SoundEffectOpen": "",
       "m_ShowUIBlur": true}]})"},
    {"Prefab/UI/Common/ui_loading.prefab", R"({"rect": {}, "components": [
      {"type": "Image"}, {"type": "UIMask", "m_SoundEffectOpen": ""}]})"},
    {"Prefab/UI/Test/white.prefab", R"({"rect": {}, "components": [{"type": "Image"}, {"type": "UIMask"}]})"},
    {"Prefab/UI/Test/dimmed.prefab", R"({"rect": {}, "components": [
      {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Page.lua.txt"}, "m_SoundEffectOpen": "",
       "m_ShowMask": true}],
      "children": [{"name": "badge", "rect": {"m_AnchorMin": [0.5, 0.5], "m_AnchorMax": [0.5, 0.5], "m_SizeDelta": [40, 40]},
                    "components": [{"type": "Image", "m_Color": "#FF0000"}]}]})"},
    {"Prefab/UI/Test/topmost.prefab", R"({"rect": {}, "components": [
      {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Page.lua.txt"}, "m_SoundEffectOpen": "",
       "m_Topmost": true, "m_AddToStack": false}]})"},
    {"Prefab/UI/Test/ticking.prefab", R"({"rect": {}, "components": [
      {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Page.lua.txt"}, "m_SoundEffectOpen": "",
       "m_Update": true, "m_Interval": 0.5}]})"},
};

Assets WithForms(Assets assets) {
  // A map's insert leaves a key that is already there, so an asset brought by the test stands
  // against a shared one of the same name.
  assets.insert(kForms.begin(), kForms.end());
  return assets;
}

}  // namespace

// The assets are merged in the initializer because the host takes them when it is built.
FormsTest::FormsTest(Assets assets) : host("editor", WithForms(std::move(assets))) {
  // The procedure names must match the types registered at the end of the file, namespace
  // included. The group names and depths matter to tests as well: "Normal" with depth 3 is checked
  // as sorting order 30.
  host.app.Spawn(R"({"name": "Forms", "components": [{"type": "ObjectPoolComponent"}, {"type": "FsmComponent"},
    {"type": "ProcedureComponent", "m_AvailableProcedureTypeNames": ["Testing.ProcedureMain", "Testing.ProcedureBattle"],
     "m_EntranceProcedureTypeName": "Testing.ProcedureMain"},
    {"type": "UIComponent", "m_UIFormHelperTypeName": "UIFormHelper", "m_UIGroupHelperTypeName": "UIGroupHelper",
     "m_UIGroups": [{"Name": "Normal", "Depth": 3}, {"Name": "Guide", "Depth": 5}, {"Name": "System", "Depth": 6}]}]})");
  // An ASSERT cannot stand in a constructor, because it returns; after a failure here the body
  // runs on.
  EXPECT_TRUE(host.Start());
  ui = GamePlay::GameMain::UI.Get();
  // Tests of the overlay switch it on.
  ui->SetShowLoading(false);
  // What the start wrote is read and dropped, so a test's first diary holds its own entries only.
  host.app.Step();
  host.TakeDiary();
}

// The refs in the text and the two lookups below use the same child names, which must be changed
// together.
void FormsTest::AddPopupBlur() {
  const auto popup = host.app.Spawn(R"({"name": "Popup", "components": [{"type": "UIBlurComponent",
    "m_PopupRoot": {"ref": "PopupRoot"}, "m_PopupCamera": {"ref": "PopupCamera"}}],
    "children": [{"name": "PopupRoot", "rect": {}}, {"name": "PopupCamera", "components": [{"type": "Camera"}]}]})");
  popupRoot = popup->GetTransform()->Find("PopupRoot")->GetGameObject();
  popupCamera = popup->GetTransform()->Find("PopupCamera")->GetGameObject()->GetComponent<Camera>();
}

std::string FormsTest::Settle() {
  host.app.StepUntilIdle();
  // Some hooks come a frame after loading has ended: a page without a clip notes "open" and, one
  // step later, "done". The diary is emptied even if the caller ignores the result.
  host.app.Step(2);
  return host.TakeDiary();
}

// Form("Test/page") gives "Assets/Main/Prefab/UI/Test/page.prefab", so the name carries no
// extension.
std::string FormsTest::Form(std::string_view name) { return fmt::format("Assets/Main/Prefab/UI/{}.prefab", name); }

// Forces the state change directly. The type must be among the procedures listed when the
// component was spawned.
void FormsTest::Enter(const Type& procedure) {
  Framework::Entry::GetComponent<Framework::ProcedureComponent>()->Machine()->ChangeState(procedure);
}

// Null while the form still loads, after it has closed, and for an id that failed to open.
Handle<Engine::LuaUIForm> FormsTest::Logic(int serialId) const {
  const auto form = ui->GetUIForm(serialId);
  return form ? form->Logic().As<Engine::LuaUIForm>() : nullptr;
}

int FormsTest::OpenAndSettle(std::string_view name, const std::string& group) {
  const int serialId = ui->OpenUIForm(Form(name), group);
  // The second condition ends the wait when an open fails and the manager forgets the id. The id
  // returned may then belong to no form. The wait stops as soon as the form exists, before "done"
  // or the end of an open clip, and leaves the diary unread.
  host.app.StepUntil([&] { return ui->GetUIForm(serialId) || !ui->HasUIForm(serialId); });
  return serialId;
}

// Gives the ids in stack order, bottom page first, so the page opened last is at the back.
std::vector<int> FormsTest::Stack(ProcedureType type) const {
  std::vector<int> serialIds;
  const auto [found, stack] = ui->TryGetProcedureStack(type);
  for (const auto& record : stack) serialIds.push_back(record.SerialId);
  return serialIds;
}

// Registration lets the procedure component find these types by the names in the spawned text.
REFLECT(ProcedureMain, type) {}
REFLECT(ProcedureBattle, type) {}

}  // namespace Testing
