#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/framework/binding/widget_type.h"
#include "framework/pools/reference_pool.h"
#include "runtime/scene/component.h"

namespace Engine {

// One named widget of a binder: its kind and its scene object, and the initial value that the template stores with it.
class UIWidgetData {
 public:
  UIWidgetData() = default;
  UIWidgetData(const UIWidgetData&) = default;
  UIWidgetData& operator=(const UIWidgetData&) = default;
  virtual ~UIWidgetData() = default;

  virtual void OnEnable() {}
  virtual void OnDisable() {}

  // The component that the kind stands for; none for a kind without one.
  Runtime::Handle<Runtime::Object> GetComponent() const;
  // As Lua source, for the kinds of text.
  std::string GetAutoInitParam() const;
  // The same record, on the object of the component.
  std::shared_ptr<UIWidgetData> Clone(Runtime::Handle<Runtime::Component> component) const;

  std::string Name;
  UIWidgetType WidgetType = UIWidgetType::Unknown;
  Runtime::Handle<Runtime::GameObject> WidgetObject;
  std::vector<std::shared_ptr<UIWidgetData>> Children;
  bool m_AutoInit = false;
  std::optional<std::string> m_AutoInitData;
};

// The record as a binder's template stores it.
class UIWidgetDataSimple final : public UIWidgetData {
 public:
  UIWidgetDataSimple() = default;
  // Named after the object when the record has no name; children and the initial value stay behind.
  explicit UIWidgetDataSimple(const UIWidgetData& record);
};

// A binder's index by name. Taken from the reference pool, and given back with the binder.
class UIWidgetMap final : public Framework::IReference {
 public:
  void Clear() override { Value.clear(); }
  bool ContainsKey(const std::string& key) const { return Value.contains(key); }
  void Add(const std::string& key, std::shared_ptr<UIWidgetData> value) { Value.emplace(key, std::move(value)); }
  std::shared_ptr<UIWidgetData> TryGetValue(const std::string& key) const;
  std::shared_ptr<UIWidgetData>& operator[](const std::string& key) { return Value[key]; }

  std::map<std::string, std::shared_ptr<UIWidgetData>, std::less<>> Value;
};

}  // namespace Engine
