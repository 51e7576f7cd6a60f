#include "client/ui/framework/binding/ui_widget_binder.h"

#include "client/scripting/lua_component.h"
#include "client/shell/component_manager.h"
#include "framework/base/log.h"
#include "runtime/core/text.h"
#include "runtime/lua/call.h"
#include "runtime/lua/environment.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

void UIWidgetBinder::Awake() {
  if (!m_WidgetMap) InitWidgetMap();
}

void UIWidgetBinder::OnDestroy() {
  if (auto map = std::exchange(m_WidgetMap, nullptr)) Framework::ReferencePool::Release(std::move(map));
}

void UIWidgetBinder::InitWidgetMap() {
  if (m_WidgetMap) Framework::ReferencePool::Release(std::exchange(m_WidgetMap, nullptr));
  m_WidgetMap = Framework::ReferencePool::Acquire<UIWidgetMap>();
  for (const auto& record : std::vector(WidgetDatas)) {
    if (!record) continue;
    record->OnEnable();
    if (m_WidgetMap->ContainsKey(record->Name)) {
      Log::Error("UIWidgetBinder failed to init widget map {} widget {}", GetTransform()->FullPath(), record->Name);
      continue;
    }
    m_WidgetMap->Add(record->Name, record);
  }
}

Handle<UIWidgetBinder> UIWidgetBinder::GetBinderObject(Handle<GameObject> object) {
  return object ? object->GetComponent<UIWidgetBinder>() : nullptr;
}

UIWidgetBinder::Record UIWidgetBinder::GetWidget(Handle<UIWidgetBinder> binder, std::string_view widgetName) {
  if (!binder) return nullptr;
  const std::string name =
      widgetName == "ui_root" ? ReplaceAll(binder->GetGameObject()->Name(), "(Clone)", "") : std::string(widgetName);
  if (!binder->m_WidgetMap) binder->InitWidgetMap();
  if (!binder->m_WidgetMap) return nullptr;
  if (auto record = binder->m_WidgetMap->TryGetValue(name)) return record;
  Log::Error("GetWidgetGameObject {} widget {} failed", binder->Name(), name);
  return nullptr;
}

Handle<GameObject> UIWidgetBinder::GetWidgetGameObject(Handle<UIWidgetBinder> binder, std::string_view widgetName) {
  if (const auto record = GetWidget(binder, widgetName)) return record->WidgetObject;
  Log::Error("Widget not found [{}] [{}]", binder ? binder->Name() : "", widgetName);
  return nullptr;
}

Handle<Object> UIWidgetBinder::GetWidgetComponent(Handle<UIWidgetBinder> binder, std::string_view widgetName) {
  if (const auto record = GetWidget(binder, widgetName)) return record->GetComponent();
  Log::Error("Widget not found [{}] [{}]", binder ? binder->Name() : "", widgetName);
  return nullptr;
}

Runtime::Lua::Table UIWidgetBinder::GetWidgetTable(Runtime::Lua::Environment& luaEnv, Handle<GameObject> object) {
  Runtime::Lua::Table table = luaEnv.NewTable();
  const auto binder = GetBinderObject(object);
  if (!binder) return table;
  for (const auto& record : std::vector(binder->WidgetDatas)) {
    if (!record) continue;
    if (!record->WidgetObject) {
      Log::Error("{}: the object of widget '{}' is missing from the template", object->Name(), record->Name);
      continue;
    }
    table.Set(record->WidgetObject->Name(), CreateWidgetTable(luaEnv, *record));
  }
  return table;
}

Runtime::Lua::Table UIWidgetBinder::CreateWidgetTable(Runtime::Lua::Environment& luaEnv, const UIWidgetData& widget) {
  Runtime::Lua::Table table = luaEnv.NewTable();
  table.Set("widgetType", EnumName(widget.WidgetType));
  table.Set("widgetGameObject", widget.WidgetObject);
  table.Set("widgetComponent", widget.GetComponent());
  return table;
}

namespace {

// Scripts have no environment to hand over: theirs is the host's.
Runtime::Lua::Table WidgetTableForScripts(Handle<GameObject> object) {
  const auto host = ComponentManager::GetLuaComponent();
  const auto environment = host ? host->GetLuaEnv() : nullptr;
  return environment ? UIWidgetBinder::GetWidgetTable(*environment, object) : Runtime::Lua::Table();
}

}  // namespace

REFLECT(UIWidgetBinder, type) {
  using Self = UIWidgetBinder;
  type.SavedAndField("WidgetDatas", &Self::WidgetDatas);
  type.Static("GetBinderObject", &Self::GetBinderObject);
  type.Static("GetWidget", &Self::GetWidget);
  type.Static("GetWidgetGameObject", &Self::GetWidgetGameObject);
  type.Static("GetWidgetComponent", &Self::GetWidgetComponent);
  type.Static("GetWidgetTable", &WidgetTableForScripts);
  type.Static("GetWidgetTable", [](const Value&, Handle<GameObject> object) { return WidgetTableForScripts(object); });
  type.Method("InitWidgetMap", &Self::InitWidgetMap);
}

}  // namespace Engine
