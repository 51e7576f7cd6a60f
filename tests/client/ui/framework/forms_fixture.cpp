#include "tests/client/ui/framework/forms_fixture.h"

#include "client/shell/game_main.h"
#include "framework/base/entry.h"
#include "framework/fsm/fsm.h"
#include "runtime/reflect/reflect.h"

namespace Testing {

using namespace Runtime;
using GamePlay::ProcedureType;

namespace {

const Assets kForms = {
    {"Lua/UI/Page.lua.txt", R"(
      Page, pages = {}, {}
      local function note(self, what) diary.note(what .. self.logic.SerialId) end
      function Page:New(logic) return setmetatable({ logic = logic, mark = 0 }, { __index = Page }) end
      function Page:Bind(binder) self.binder = binder end
      function Page:OnInit(name) diary.note("init:" .. name) end
      function Page:OnOpen() pages[self.logic.SerialId] = self note(self, "open") end
      function Page:OnOpenDone() note(self, "done") end
      function Page:OnReopen(data) note(self, "reopen" .. (data.m_dataChangedMark and "!" or ".")) end
      function Page:OnClose() note(self, "close") end
      function Page:OnCloseDone() note(self, "closed") end
      function Page:OnRecycle() end
      function Page:OnReveal() end
      function Page:OnCover() end
      function Page:OnUpdate() end
      function Page:GetDataChangedMark() return self.mark end
      function Page:IsCrossDay() return false end
      function Page:InvokeFunction(name) diary.note(name) end
      function Page:OnAnimEventReceived(param) diary.note(param) end)"},
    {"Prefab/UI/Test/page.prefab", R"({"rect": {}, "components": [
      {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Page.lua.txt"}, "m_SoundEffectOpen": ""},
      {"type": "UIWidgetBinder"}]})"},
};

Assets WithForms(Assets assets) {
  assets.insert(kForms.begin(), kForms.end());
  return assets;
}

}  // namespace

FormsTest::FormsTest(Assets assets) : host("editor", WithForms(std::move(assets))) {
  host.app.Spawn(R"({"name": "Forms", "components": [{"type": "ObjectPoolComponent"}, {"type": "FsmComponent"},
    {"type": "ProcedureComponent", "m_AvailableProcedureTypeNames": ["Testing.ProcedureMain", "Testing.ProcedureBattle"],
     "m_EntranceProcedureTypeName": "Testing.ProcedureMain"},
    {"type": "UIComponent", "m_UIFormHelperTypeName": "UIFormHelper", "m_UIGroupHelperTypeName": "UIGroupHelper",
     "m_UIGroups": [{"Name": "Normal", "Depth": 3}, {"Name": "Guide", "Depth": 5}, {"Name": "System", "Depth": 6}]}]})");
  EXPECT_TRUE(host.Start());
  ui = GamePlay::GameMain::UI.Get();
  host.app.Step();
  host.TakeDiary();
}

std::string FormsTest::Settle() {
  host.app.StepUntilIdle();
  host.app.Step(2);
  return host.TakeDiary();
}

std::string FormsTest::Form(std::string_view name) { return fmt::format("Assets/Main/Prefab/UI/{}.prefab", name); }

void FormsTest::Enter(const Type& procedure) {
  Framework::Entry::GetComponent<Framework::ProcedureComponent>()->Machine()->ChangeState(procedure);
}

std::vector<int> FormsTest::Stack(ProcedureType type) const {
  std::vector<int> serialIds;
  const auto [found, stack] = ui->TryGetProcedureStack(type);
  for (const auto& record : stack) serialIds.push_back(record.SerialId);
  return serialIds;
}

REFLECT(ProcedureMain, type) {}
REFLECT(ProcedureBattle, type) {}

}  // namespace Testing
