#pragma once

#include <string>

#include "client/ui/framework/forms/ui_form_base.h"
#include "runtime/lua/call.h"

namespace Runtime {
class TextAsset;
}

namespace Engine {

class UIWidgetBinder;

// What a form's Lua module implements: the class table answers `New`, and the instance table the rest. Each operation
// calls the table's function of that name as a method.
struct ILuaUIForm : Runtime::Lua::Interface {
  ILuaUIForm New(Runtime::Object& uiFormLogic) const { return CallMethod<ILuaUIForm>("New", uiFormLogic); }
  void Bind(Runtime::Object& binder, const Runtime::Value& data) const { CallMethod("Bind", binder, data); }
  void OnInit(std::string_view name, const Runtime::Value& userData) const { CallMethod("OnInit", name, userData); }
  void OnOpen(const Runtime::Value& userData) const { CallMethod("OnOpen", userData); }
  void OnOpenDone() const { CallMethod("OnOpenDone"); }
  void OnReopen(const Runtime::Value& userData) const { CallMethod("OnReopen", userData); }
  void OnClose(bool isShutdown, const Runtime::Value& userData) const { CallMethod("OnClose", isShutdown, userData); }
  void OnCloseDone() const { CallMethod("OnCloseDone"); }
  void OnUpdate(float elapseSeconds, float realElapseSeconds) const {
    CallMethod("OnUpdate", elapseSeconds, realElapseSeconds);
  }
  void OnRecycle() const { CallMethod("OnRecycle"); }
  void OnReveal() const { CallMethod("OnReveal"); }
  void OnCover(Runtime::Handle<Runtime::Object> coverBy) const { CallMethod("OnCover", coverBy); }
  Runtime::Value GetGuideBtn(std::string_view key) const { return CallMethod<Runtime::Value>("GetGuideBtn", key); }
  int GetDataChangedMark() const { return CallMethod<int>("GetDataChangedMark"); }
  bool IsCrossDay() const { return CallMethod<bool>("IsCrossDay"); }
  void InvokeFunction(std::string_view funName) const { CallMethod("InvokeFunction", funName); }
  void OnAnimEventReceived(std::string_view param) const { CallMethod("OnAnimEventReceived", param); }
};

// The logic of a form whose behaviour is a Lua module. Every framework hook goes to the module's instance table after
// the base handling. The form manager asks it whether the data it shows changed while it was open.
class LuaUIForm : public UIFormBase {
 public:
  // -1 once the framework form is gone.
  int SerialId() const;
  // -1 without an instance table.
  int GetDataChangedMark() const;
  bool IsCrossDay() const;
  bool NeedChange() const;
  void InvokeFunction(const std::string& funName) const;
  // A pop back to an open form makes its next close count as a change.
  void LowerDataChangedMark() { --m_DataChangedMark; }
  void ReleaseLuaBridge();
  // Compiles the module's chunk, unless the module is loaded already, for the first init to run. Throws when it does
  // not compile, so that the form fails to open rather than opening without its script.
  void PrepareScript();

  const ILuaUIForm& LuaTable() const { return m_LuaUIForm; }
  Runtime::Handle<UIWidgetBinder> Binder() const { return m_Binder; }

  void OnInit(const Runtime::Value& userData) override;
  void OnOpen(const Runtime::Value& userData) override;
  void OnReopen(const Runtime::Value& userData) override;
  void OnClose(bool isShutdown, const Runtime::Value& userData) override;
  void OnRecycle() override;
  void OnCover(Runtime::Handle<Framework::UIForm> coverBy) override;
  void OnReveal() override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnOpenDone() override;
  void OnCloseDone() override;
  void OnAnimEventReceived(const std::string& param) override;

 protected:
  void OnDestroy() override { ReleaseLuaBridge(); }

 private:
  REFLECTED(LuaUIForm);

  std::shared_ptr<Runtime::Lua::Environment> TryGetLuaEnv() const;
  std::string ModuleName() const;
  Runtime::Lua::Function CompileScript(Runtime::Lua::Environment& environment) const;

  Runtime::Handle<Runtime::TextAsset> m_TextAsset;
  bool m_Update = false;
  float m_Interval = 0;
  ILuaUIForm m_LuaUIForm;
  Runtime::Lua::Function m_Chunk;
  bool m_LuaReleased = false;
  float m_Time = 0;
  float m_RealTime = 0;
  int m_DataChangedMark = 0;
  Runtime::Handle<UIWidgetBinder> m_Binder;
};

}  // namespace Engine
