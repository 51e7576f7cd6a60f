/*
 * Runs a form whose logic is a Lua class. PrepareScript can compile the script ahead of time;
 * OnInit runs it if its class is not yet among the globals, makes this form's own table from the
 * class and binds the widgets. From then on each hook runs the base class first and passes the
 * event to the table, if there is one. ReleaseLuaBridge ends this: it calls the script's OnDestroy
 * and drops the table, after which the hooks reach only the base.
 */
#include "client/ui/framework/forms/lua_ui_form.h"

#include "client/scripting/lua_component.h"
#include "client/shell/component_manager.h"
#include "client/ui/framework/binding/ui_widget_binder.h"
#include "framework/base/log.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/lua/environment.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

// Gives null, with an error logged, when the host is absent or its environment is disposed or
// null, so callers must check the result.
std::shared_ptr<Runtime::Lua::Environment> LuaUIForm::TryGetLuaEnv() const {
  const auto host = ComponentManager::GetLuaComponent();
  auto environment = host && !host->IsLuaEnvDispose() ? host->GetLuaEnv() : nullptr;
  if (!environment) Log::Error("[Lua] Lua environment is not ready: {}", GetGameObject()->Name());
  return environment;
}

// The asset's name up to its first dot: "Shop.lua.txt" gives "Shop". The script has to define its
// class as a global of that name. Needs a text asset, which callers check first.
std::string LuaUIForm::ModuleName() const { return Split(m_TextAsset->Name(), '.').front(); }

Runtime::Lua::Function LuaUIForm::CompileScript(Runtime::Lua::Environment& environment) const {
  const std::string chunkName =
      ComponentManager::GetLuaComponent()->GetLuaChunkName(m_TextAsset->Name()).value_or(ModuleName());
  return environment.Load(m_TextAsset->Text(), chunkName, ScriptFileOf(m_TextAsset));
}

// Compiles without running, so that OnInit has only the call left to do. It stays silent when the
// environment is not ready or the class already exists, since OnInit compiles for itself if no
// chunk waits.
void LuaUIForm::PrepareScript() {
  const auto host = ComponentManager::GetLuaComponent();
  const auto environment = m_TextAsset && host && host->IsLuaEnvReady() ? host->GetLuaEnv() : nullptr;
  if (environment && !environment->Globals().Get<ILuaUIForm>(ModuleName())) m_Chunk = CompileScript(*environment);
}

int LuaUIForm::SerialId() const {
  const auto form = GetUIForm();
  return form ? form->SerialId() : -1;
}

int LuaUIForm::GetDataChangedMark() const { return m_LuaUIForm ? m_LuaUIForm.GetDataChangedMark() : -1; }

bool LuaUIForm::IsCrossDay() const { return m_LuaUIForm && m_LuaUIForm.IsCrossDay(); }

// The mark is compared for difference, not order, so a lower mark counts as a change too.
bool LuaUIForm::NeedChange() const { return IsCrossDay() || GetDataChangedMark() != m_DataChangedMark; }

void LuaUIForm::InvokeFunction(const std::string& funName) const {
  if (m_LuaUIForm) m_LuaUIForm.InvokeFunction(funName);
}

// ---- Hooks ----

void LuaUIForm::OnInit(const Value& userData) {
  UIFormBase::OnInit(userData);
  const std::string& objectName = GetGameObject()->Name();
  if (!m_TextAsset) return Log::Error("textAsset is null:{}", objectName);
  if (!m_Binder) m_Binder = GetComponent<UIWidgetBinder>();

  const std::string moduleName = ModuleName();
  const auto environment = TryGetLuaEnv();
  if (!environment) return;

  const auto findClass = [&] { return environment->Globals().Get<ILuaUIForm>(moduleName); };
  // The class is shared by forms of the same module: once one of them has run the script, the
  // others find the global and do not run it again.
  if (!findClass()) {
    // The chunk is taken out of the member, so it is run at most once and not held afterwards.
    const Runtime::Lua::Function chunk = std::exchange(m_Chunk, nullptr);
    chunk ? chunk.Call() : CompileScript(*environment).Call();
  }
  const ILuaUIForm scriptClass = findClass();
  if (!scriptClass) return Log::Error("textAsset is null:{}Check whether names match", objectName);

  m_LuaUIForm = scriptClass.New(*this);
  // Binding comes before the script's OnInit, which can then already use the bound widgets.
  if (m_Binder) m_LuaUIForm.Bind(*m_Binder, Value());
  m_LuaUIForm.OnInit(moduleName, userData);
}

void LuaUIForm::OnOpen(const Value& userData) {
  UIFormBase::OnOpen(userData);
  if (m_LuaUIForm) m_LuaUIForm.OnOpen(userData);
  m_Time = m_RealTime = 0;
  // Taken after the script's OnOpen, so that changes it makes to its mark while opening do not
  // make NeedChange true.
  m_DataChangedMark = GetDataChangedMark();
}

void LuaUIForm::OnReopen(const Value& userData) {
  UIFormBase::OnReopen(userData);
  if (m_LuaUIForm) m_LuaUIForm.OnReopen(userData);
}

void LuaUIForm::OnClose(bool isShutdown, const Value& userData) {
  UIFormBase::OnClose(isShutdown, userData);
  if (m_LuaUIForm) m_LuaUIForm.OnClose(isShutdown, userData);
}

void LuaUIForm::OnRecycle() {
  UIFormBase::OnRecycle();
  if (m_LuaUIForm) m_LuaUIForm.OnRecycle();
}

void LuaUIForm::OnCover(Handle<Framework::UIForm> coverBy) {
  UIFormBase::OnCover(coverBy);
  // The script receives the covering form's logic, not the form itself, and null when no form is
  // given.
  const Handle<UIFormBase> logic = coverBy ? coverBy->Logic().As<UIFormBase>() : nullptr;
  if (m_LuaUIForm) m_LuaUIForm.OnCover(logic);
}

void LuaUIForm::OnReveal() {
  UIFormBase::OnReveal();
  if (m_LuaUIForm) m_LuaUIForm.OnReveal();
}

void LuaUIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
  if (!m_Update || !m_LuaUIForm) return;
  m_Time += elapseSeconds;
  m_RealTime += realElapseSeconds;
  // With an interval of 1 and frames of 0.4, the third frame reaches 1.2 and the script gets the
  // whole 1.2. Counting restarts at 0, so the 0.2 over is not carried on. Scaled or not, the real
  // time only gathers alongside: the first sum alone decides.
  if (m_Time < m_Interval) return;
  const float time = std::exchange(m_Time, 0.f);
  const float realTime = std::exchange(m_RealTime, 0.f);
  m_LuaUIForm.OnUpdate(time, realTime);
}

void LuaUIForm::OnOpenDone() {
  UIFormBase::OnOpenDone();
  if (m_LuaUIForm) m_LuaUIForm.OnOpenDone();
}

void LuaUIForm::OnCloseDone() {
  UIFormBase::OnCloseDone();
  if (m_LuaUIForm) m_LuaUIForm.OnCloseDone();
}

void LuaUIForm::OnAnimEventReceived(const std::string& param) {
  UIFormBase::OnAnimEventReceived(param);
  if (m_LuaUIForm) m_LuaUIForm.OnAnimEventReceived(param);
}

// May be called again: the flag lets the script's OnDestroy run once at most. The member is
// emptied before that call, so a hook that arrives during it finds no table.
void LuaUIForm::ReleaseLuaBridge() {
  m_Chunk = nullptr;
  if (m_LuaReleased || !m_LuaUIForm) return;
  m_LuaReleased = true;
  // A reference into a closed environment is false: the table is then neither called nor released.
  if (const ILuaUIForm table = std::exchange(m_LuaUIForm, {})) {
    // An error in the script's OnDestroy is logged and goes no further, so the caller's own
    // teardown carries on.
    try {
      table.InvokeFunction("OnDestroy");
    } catch (const std::exception& error) {
      Log::Warning("[LuaUIForm] OnDestroy failed on {}: {}", GetGameObject()->Name(), error.what());
    }
  }
}

REFLECT(LuaUIForm, type) {
  using Self = LuaUIForm;
  type.Saved("m_TextAsset", &Self::m_TextAsset);
  type.Saved("m_Update", &Self::m_Update);
  type.SavedAndField("m_Interval", &Self::m_Interval);
  type.Saved("m_Binder", &Self::m_Binder);
  type.Field("m_DataChangedMark", &Self::m_DataChangedMark);
  type.Property("SerialId", &Self::SerialId);
  type.Method("InvokeFunction", &Self::InvokeFunction);
  type.Method("GetDataChangedMark", &Self::GetDataChangedMark);
  type.Method("IsCrossDay", &Self::IsCrossDay);
  type.Method("NeedChange", &Self::NeedChange);
}

}  // namespace Engine
