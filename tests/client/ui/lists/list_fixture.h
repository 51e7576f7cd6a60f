#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/ui/lists/ui_table_view.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/events/event_system.h"
#include "tests/client/lua_host.h"

namespace Testing {

// The components of a Lua panel whose binder knows its child "Label", which that child must carry; for templates.
inline constexpr char kPanelWithLabel[] =
    R"({"type": "UIWidgetBinder", "WidgetDatas": [{"Name": "txtIndex", "WidgetType": "Text",
                                                  "WidgetObject": {"ref": "Label"}}]},
       {"type": "UIPanel", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/ListCell.lua.txt"}})";

// The Lua host on a screen of 750 x 1496 with a touchable overlay canvas. List cells are Lua panels whose chunk writes
// the data index that the list asks for into the cell's label. No error may be left on the console at the end.
class ListTest : public testing::Test {
 public:
  template <class T>
  using Handle = Runtime::Handle<T>;

  // What the label of a cell shows.
  static std::string Label(const Handle<Engine::UIScrollCell>& cell);
  // The data indexes of the active cells that lie at least partly inside the list's viewport, in order.
  static std::vector<int> Shown(const Handle<Runtime::Component>& list);
  static Runtime::Rect WorldRect(const Runtime::RectTransform& rect);

 protected:
  struct Shape {
    Runtime::Vector2 view{600, 400};
    Runtime::Vector2 cell{100, 100};
    Runtime::Vector2 spacing;
    std::string padding = "[0, 0, 0, 0]";  // left, right, top, bottom
    std::string settings;                  // more fields of the list, each with a leading comma
    std::string scrollRect;                // more fields of the scroll rect
    bool horizontal = false;
    bool reverse = false;
  };

  ListTest();
  ~ListTest() override;

  // A table at the bottom left of the screen, ready once `Ready` has stepped it.
  Handle<Engine::UITableView> MakeTable(const Shape& shape);
  std::string ListJson(std::string_view list, const Shape& shape) const;
  void Ready(const Handle<Engine::UITableView>& table);
  Runtime::Lua::Environment& Lua() const { return *host.lua->GetLuaEnv(); }
  // Binds the table to the global `list` and fills its cells through the panels.
  void Fill(const Handle<Runtime::Component>& list) const;
  // Has the fill of the cell of data index `index` run the chunk `reload` once, and then set the global `reloaded`.
  void ReloadWhileFilling(int index, std::string_view reload) const;

  LuaHost host;
  Handle<Runtime::EventSystem> events;
  Handle<Runtime::Canvas> canvas;
};

}  // namespace Testing
