#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/lua/call.h"

// The interfaces that the scripts' tables implement. Each operation calls the table's function of that name as a
// method. docs/scripting.md lists the globals behind them.
namespace Runtime {
class Transform;
}

namespace Engine {

namespace Lua {

// The global `LuaManager`.
struct ILuaManager : Runtime::Lua::Interface {
  void OnInit() const { CallMethod("OnInit"); }
  void Update(float elapseSeconds, float realElapseSeconds) const {
    CallMethod("Update", elapseSeconds, realElapseSeconds);
  }
  void OnEnterHome() const { CallMethod("OnEnterHome"); }
  void OnTapScreen(float x, float y) const { CallMethod("OnTapScreen", x, y); }
  std::string GenRandomName() const { return CallMethod<std::string>("GenRandomName"); }
  void OnEnter(std::string_view procedure) const { CallMethod("OnEnter", procedure); }
  void OnLeave(std::string_view procedure) const { CallMethod("OnLeave", procedure); }
  // A device login has neither.
  void StartLogin(const std::optional<std::string>& userName, const std::optional<std::string>& password) const {
    CallMethod("StartLogin", userName, password);
  }
};

}  // namespace Lua

// The global `Hotfix`.
struct IHotfix : Runtime::Lua::Interface {
  void Inject() const { CallMethod("Inject"); }
  void Dispose() const { CallMethod("Dispose"); }
};

// The global `EntityManager`.
struct ILuaEntityManager : Runtime::Lua::Interface {
  Runtime::Lua::Table GetEntityLogic(std::string_view logicName, Runtime::Object& hostLogic) const {
    return CallMethod<Runtime::Lua::Table>("GetEntityLogic", logicName, hostLogic);
  }
};

// What GetEntityLogic answers: the script's side of one entity. The other entities are given as their host logics.
struct ILuaEntityLogic : Runtime::Lua::Interface {
  using Logic = Runtime::Handle<Runtime::Object>;
  using Place = Runtime::Handle<Runtime::Transform>;

  Runtime::Lua::Table GetParams() const { return CallMethod<Runtime::Lua::Table>("GetParams"); }
  void SetParams(const std::shared_ptr<Runtime::ValueMap>& parameters) const { CallMethod("SetParams", parameters); }
  void SetLuaParams(const Runtime::Lua::Table& parameters) const { CallMethod("SetLuaParams", parameters); }
  void Bind(Runtime::Object& binder) const { CallMethod("Bind", binder); }
  void OnInit() const { CallMethod("OnInit"); }
  void OnShow() const { CallMethod("OnShow"); }
  void OnUpdate(float elapseSeconds, float realElapseSeconds) const {
    CallMethod("OnUpdate", elapseSeconds, realElapseSeconds);
  }
  void OnHide(bool isShutdown) const { CallMethod("OnHide", isShutdown); }
  void OnRecycle() const { CallMethod("OnRecycle"); }
  void OnDestroy() const { CallMethod("OnDestroy"); }
  void OnAttached(Logic child, Place parent, const Runtime::Value& userData) const {
    CallMethod("OnAttached", child, parent, userData);
  }
  void OnDetached(Logic child, const Runtime::Value& userData) const { CallMethod("OnDetached", child, userData); }
  void OnAttachTo(Logic owner, Place parent, const Runtime::Value& userData) const {
    CallMethod("OnAttachTo", owner, parent, userData);
  }
  void OnDetachFrom(Logic owner, const Runtime::Value& userData) const { CallMethod("OnDetachFrom", owner, userData); }
  void InternalSetVisible(bool visible) const { CallMethod("InternalSetVisible", visible); }
  void OnClick() const { CallMethod("OnClick"); }
};

}  // namespace Engine

namespace GamePlay {

// A script class named after a LuaBehaviour's script, and each of its instances.
struct ILuaBehaviour : Runtime::Lua::Interface {
  ILuaBehaviour New(Runtime::Object& luaBehaviour) const { return CallMethod<ILuaBehaviour>("New", luaBehaviour); }
  void Awake() const { CallMethod("Awake"); }
  void Update(float elapseSeconds, float realElapseSeconds) const {
    CallMethod("Update", elapseSeconds, realElapseSeconds);
  }
  void OnEnable() const { CallMethod("OnEnable"); }
  void OnDisable() const { CallMethod("OnDisable"); }
  void OnDestroy() const { CallMethod("OnDestroy"); }
  void RefreshCellView() const { CallMethod("RefreshCellView"); }
  void SetData(const Runtime::Value::Array& data) const { CallMethod("SetData", data); }
};

}  // namespace GamePlay
