/*
 * Turns a stored widget record into what its users ask for: a live component, the initial text as
 * a Lua literal, a copy on another object, or a lookup by name. A record keeps a kind and an
 * object rather than a component, so GetComponent asks UIWidgetTypeMap for the type on each call.
 */
#include "client/ui/framework/binding/ui_widget_data.h"

#include <fmt/format.h>

#include "framework/base/log.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

Handle<Object> UIWidgetData::GetComponent() const {
  const Type* type = UIWidgetTypeMap::Find(WidgetType);
  return type && WidgetObject ? WidgetObject->FindComponent(*type) : nullptr;
}

std::string UIWidgetData::GetAutoInitParam() const {
  if (WidgetType != UIWidgetType::Text && WidgetType != UIWidgetType::MeshText) {
    Log::Error("Unhandled widget type:{}", EnumName(WidgetType));
    return "";
  }
  if (!m_AutoInitData) return "";
  // The quotes are part of the result: a stored Hi comes back as the four characters "Hi", ready
  // to stand in Lua source.
  return fmt::format("\"{}\"", Trim(*m_AutoInitData));
}

std::shared_ptr<UIWidgetData> UIWidgetData::Clone(Handle<Component> component) const {
  auto copy = std::make_shared<UIWidgetData>();
  copy->Name = Name;
  copy->WidgetType = WidgetType;
  copy->m_AutoInit = m_AutoInit;
  copy->m_AutoInitData = m_AutoInitData;
  copy->WidgetObject = component ? component->GetGameObject() : nullptr;
  // Copies the pointers, not the records, so the clone and the original share their child records.
  copy->Children = Children;
  return copy;
}

UIWidgetDataSimple::UIWidgetDataSimple(const UIWidgetData& record) {
  WidgetType = record.WidgetType;
  WidgetObject = record.WidgetObject;
  // With neither a name nor an object to ask, the name stays empty.
  Name = !record.Name.empty() || !record.WidgetObject ? record.Name : record.WidgetObject->Name();
}

std::shared_ptr<UIWidgetData> UIWidgetMap::TryGetValue(const std::string& key) const {
  // Uses find because operator[] would insert a null record under a missing key, and ContainsKey
  // would then report it.
  const auto found = Value.find(key);
  return found == Value.end() ? nullptr : found->second;
}

REFLECT(UIWidgetData, type) {
  using Self = UIWidgetData;
  type.SavedAndField("Name", &Self::Name);
  type.SavedAndField("WidgetType", &Self::WidgetType);
  type.SavedAndField("WidgetObject", &Self::WidgetObject);
  type.SavedAndField("Children", &Self::Children);
  type.SavedAndField("m_AutoInit", &Self::m_AutoInit);
  type.Saved("m_AutoInitData", &Self::m_AutoInitData);
  type.Method("GetComponent", &Self::GetComponent);
  type.Method("GetAutoInitParam", &Self::GetAutoInitParam);
  type.Method("Clone", &Self::Clone);
  type.Method("OnEnable", &Self::OnEnable);
  type.Method("OnDisable", &Self::OnDisable);
}

REFLECT(UIWidgetDataSimple, type) {
  // A null record gives a default one of kind Unknown instead of being dereferenced.
  type.Factory([](const std::shared_ptr<UIWidgetData>& record) {
    return record ? std::make_shared<UIWidgetDataSimple>(*record) : std::make_shared<UIWidgetDataSimple>();
  });
}

REFLECT(UIWidgetMap, type) {
  type.Method("ContainsKey", &UIWidgetMap::ContainsKey);
  type.Method("TryGetValue", &UIWidgetMap::TryGetValue);
}

}  // namespace Engine
