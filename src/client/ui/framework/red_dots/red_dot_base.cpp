/*
 * Wraps a script's table as a red-dot logic and registers the logic members for reflection.
 */
#include "client/ui/framework/red_dots/red_dot_base.h"

#include "runtime/reflect/reflect.h"

namespace GamePlay {

LuaRedDot::LuaRedDot(Runtime::Lua::Table table) {
  // With an empty table the type stays 0, no updates are wanted, and the badge never shows.
  if (!table) return;
  m_LuaLogic = Runtime::Lua::ViewAs<ILuaRedDot>(table);
  SetNeedUpdate(m_LuaLogic.WillUpdate());
  OnInit();
  m_RedDotType = m_LuaLogic.GetId();
}

REFLECT(RedDotBase, type) {
  type.Property("NeedUpdate", &RedDotBase::NeedUpdate, &RedDotBase::SetNeedUpdate);
  type.Method("GetRedDotType", &RedDotBase::GetRedDotType);
  type.Method("GetId", &RedDotBase::GetId);
  type.Method("GetNumber", &RedDotBase::GetNumber);
  type.Method("ShowRedDot", &RedDotBase::ShowRedDot);
}

REFLECT(LuaRedDot, type) {}

}  // namespace GamePlay
