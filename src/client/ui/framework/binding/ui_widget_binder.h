#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "client/ui/framework/binding/ui_widget_data.h"
#include "runtime/lua/reference.h"
#include "runtime/scene/behaviour.h"

namespace Runtime::Lua {
class Environment;
}

namespace Engine {

// The named widgets of a form or a panel, listed by its template on its root. The form's or panel's script receives
// the binder and reaches every widget through it: by name, with its object, its kind and its component.
class UIWidgetBinder final : public Runtime::Behaviour {
 public:
  using Record = std::shared_ptr<UIWidgetData>;

  static Runtime::Handle<UIWidgetBinder> GetBinderObject(Runtime::Handle<Runtime::GameObject> object);
  // "ui_root" names the binder's own object. Each logs the failed lookup and answers none.
  static Record GetWidget(Runtime::Handle<UIWidgetBinder> binder, std::string_view widgetName);
  static Runtime::Handle<Runtime::GameObject> GetWidgetGameObject(Runtime::Handle<UIWidgetBinder> binder,
                                                                  std::string_view widgetName);
  static Runtime::Handle<Runtime::Object> GetWidgetComponent(Runtime::Handle<UIWidgetBinder> binder,
                                                             std::string_view widgetName);
  // Every widget's table under its object's name.
  static Runtime::Lua::Table GetWidgetTable(Runtime::Lua::Environment& luaEnv,
                                            Runtime::Handle<Runtime::GameObject> object);
  static Runtime::Lua::Table CreateWidgetTable(Runtime::Lua::Environment& luaEnv, const UIWidgetData& widget);

  void InitWidgetMap();

  std::vector<std::shared_ptr<UIWidgetDataSimple>> WidgetDatas;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  REFLECTED(UIWidgetBinder);

  std::shared_ptr<UIWidgetMap> m_WidgetMap;
};

}  // namespace Engine
