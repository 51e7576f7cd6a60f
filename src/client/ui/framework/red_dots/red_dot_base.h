#pragma once

#include "runtime/lua/call.h"

namespace GamePlay {

// The script's side of one red-dot type.
struct ILuaRedDot : Runtime::Lua::Interface {
  int GetId() const { return CallMethod<int>("GetId"); }
  bool WillUpdate() const { return CallMethod<bool>("WillUpdate"); }
  bool WillShow() const { return CallMethod<bool>("WillShow"); }
  void OnInit() const { CallMethod("OnInit"); }
  void OnUpdate() const { CallMethod("OnUpdate"); }
  int GetNumber() const { return CallMethod<int>("GetNumber"); }
};

// The global `RedDotManager`, which makes the logics and the tree. The host calls only createRedDots.
struct ILuaRedDotManager : Runtime::Lua::Interface {
  void createRedDots() const { CallMethod("createRedDots"); }
  void notify(int id) const { CallMethod("notify", id); }
  void setParent(int parentId, int childId) const { CallMethod("setParent", parentId, childId); }
  void removeParent(int parentId, int childId) const { CallMethod("removeParent", parentId, childId); }
};

// What decides whether one red-dot type shows, and the number it counts. A type is a script's own integer.
class RedDotBase {
 public:
  explicit RedDotBase(bool needUpdate = false) : m_NeedUpdate(needUpdate) {}
  virtual ~RedDotBase() = default;

  virtual int GetRedDotType() const { return m_RedDotType; }
  virtual int GetNumber() const { return 0; }
  virtual bool ShowRedDot() const { return false; }
  virtual void Update() {}
  virtual void OnInit() {}
  virtual void OnDestroy() {}

  int GetId() const { return GetRedDotType(); }
  // Whether Update is wanted in every frame.
  bool NeedUpdate() const { return m_NeedUpdate; }
  void SetNeedUpdate(bool needUpdate) { m_NeedUpdate = needUpdate; }

 protected:
  int m_RedDotType = 0;

 private:
  bool m_NeedUpdate;
};

// A logic whose answers come from a script's table.
class LuaRedDot final : public RedDotBase {
 public:
  // Asks the table, in this order, whether it wants updates, to initialise itself, and for its type.
  explicit LuaRedDot(Runtime::Lua::Table table);

  int GetNumber() const override { return m_LuaLogic ? m_LuaLogic.GetNumber() : 0; }
  bool ShowRedDot() const override { return m_LuaLogic && m_LuaLogic.WillShow(); }
  void Update() override { m_LuaLogic.OnUpdate(); }
  void OnInit() override { m_LuaLogic.OnInit(); }

 private:
  ILuaRedDot m_LuaLogic;
};

}  // namespace GamePlay
