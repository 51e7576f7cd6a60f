/*
 * Joins an engine entity to the script table that holds its behaviour. OnInit and OnShow unpack
 * the Param from the user data, settle which script logic is wanted, hand over the parameters and
 * then call the script's own hook. The result is kept in m_LuaLogic, which the remaining hooks
 * test before passing anything on, until Dismantle empties it. The reflection tables at the end
 * give scripts the fields and a set of transform operations on plain numbers.
 */
#include "client/scripting/lua_entity_logic.h"

#include "client/scripting/lua_component.h"
#include "client/scripting/lua_object_binder.h"
#include "client/shell/component_manager.h"
#include "framework/base/log.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

namespace {

std::shared_ptr<LuaEntityLogic::Param> ParamOf(const Value& userData) {
  auto param = userData.AsShared<LuaEntityLogic::Param>();
  // Throwing here lets callers use the result without a null test.
  if (!param) throw Error("A Lua entity must be shown with a LuaEntityLogic.Param.");
  return param;
}

}  // namespace

void LuaEntityLogic::OnInit(const Value& userData) {
  const auto param = ParamOf(userData);
  TakeLogicName(*param);
  // The answer of TakeLogicName does not matter here: the logic has to be fetched even when the
  // Param names none and the saved LogicName stands.
  if (!RequireLogic()) return;
  LuaEntity = m_LuaLogic;
  // A saved binder takes precedence; the component is searched for only when there is none. Bind
  // comes before the script's OnInit, so that OnInit can use what was bound.
  if (!m_Binder) m_Binder = GetComponent<LuaObjectBinder>();
  if (m_Binder) m_LuaLogic.Bind(*m_Binder);
  HandOver(*param);
  m_LuaLogic.OnInit();
}

void LuaEntityLogic::OnShow(const Value& userData) {
  EntityLogic::OnShow(userData);
  const auto param = ParamOf(userData);
  // The logic is fetched again only when the Param brings a different name. With the same name or
  // none, the one already held carries on.
  if ((TakeLogicName(*param) && !RequireLogic()) || !m_LuaLogic) return;
  HandOver(*param);
  m_LuaLogic.OnShow();
}

// Tells whether the name changed, and stores it in the same step, since exchange returns the old
// value. With "Tower" held, "Wall" is stored and gives true; a second "Wall" gives false. An empty
// name keeps the old one and gives false.
bool LuaEntityLogic::TakeLogicName(const Param& param) {
  return !param.LogicName.empty() && std::exchange(LogicName, param.LogicName) != param.LogicName;
}

bool LuaEntityLogic::RequireLogic() {
  const auto host = ComponentManager::GetLuaComponent();
  const Runtime::Lua::Table logic = host ? host->RequireEntityLogic(LogicName, *this) : nullptr;
  if (logic) m_LuaLogic = Runtime::Lua::ViewAs<ILuaEntityLogic>(logic);
  if (!logic)
    Framework::Log::Error("[LuaEntityLogic] Lua environment is not ready or entity logic missing: {}", LogicName);
  return bool(logic);
}

void LuaEntityLogic::HandOver(const Param& param) const {
  // The dictionary wins over the table, but an empty dictionary counts as none and lets the table
  // through. With neither, the script gets no parameter call.
  if (param.ParamDict && !param.ParamDict->empty()) {
    m_LuaLogic.SetParams(param.ParamDict);
  } else if (param.ParamTable) {
    m_LuaLogic.SetLuaParams(param.ParamTable);
  }
}

// The script hears of hiding before the base class acts. Showing, attaching, detaching and
// visibility changes go the other way round, base first.
void LuaEntityLogic::OnHide(bool isShutdown, const Value& userData) {
  if (m_LuaLogic) m_LuaLogic.OnHide(isShutdown);
  EntityLogic::OnHide(isShutdown, userData);
}

void LuaEntityLogic::OnRecycle() {
  if (m_LuaLogic) m_LuaLogic.OnRecycle();
}

void LuaEntityLogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  if (m_LuaLogic) m_LuaLogic.OnUpdate(elapseSeconds, realElapseSeconds);
}

void LuaEntityLogic::OnAttached(Handle<EntityLogic> child, Handle<Transform> parentTransform, const Value& userData) {
  if (m_LuaLogic) m_LuaLogic.OnAttached(child, parentTransform, userData);
}

void LuaEntityLogic::OnDetached(Handle<EntityLogic> child, const Value& userData) {
  if (m_LuaLogic) m_LuaLogic.OnDetached(child, userData);
}

void LuaEntityLogic::OnAttachTo(Handle<EntityLogic> parent, Handle<Transform> parentTransform, const Value& userData) {
  EntityLogic::OnAttachTo(parent, parentTransform, userData);
  if (m_LuaLogic) m_LuaLogic.OnAttachTo(parent, parentTransform, userData);
}

void LuaEntityLogic::OnDetachFrom(Handle<EntityLogic> parent, const Value& userData) {
  EntityLogic::OnDetachFrom(parent, userData);
  if (m_LuaLogic) m_LuaLogic.OnDetachFrom(parent, userData);
}

void LuaEntityLogic::OnClick() const {
  if (m_LuaLogic) m_LuaLogic.OnClick();
}

void LuaEntityLogic::InternalSetVisible(bool visible) {
  EntityLogic::InternalSetVisible(visible);
  if (m_LuaLogic) m_LuaLogic.InternalSetVisible(visible);
}

// Not in OnDestroy, which an instance that has never been active does not get.
void LuaEntityLogic::Dismantle(Teardown& teardown) {
  EntityLogic::Dismantle(teardown);
  // Cleared on leaving the scope, so the script's OnDestroy can still read LuaEntity, and it is
  // let go even if that call throws. m_LuaLogic is emptied before the call, so hooks that arrive
  // meanwhile are not passed on.
  const ScopeExit release([this] { LuaEntity = nullptr; });
  if (const ILuaEntityLogic logic = std::exchange(m_LuaLogic, {})) logic.OnDestroy();
}

namespace {

// The transform's vectors as three numbers, so that none need cross to Lua.
template <Vector3 (Transform::*get)() const>
std::tuple<float, float, float> Read(const LuaEntityLogic& logic) {
  // The star binds before the member access, and the outer parentheses are needed because a call
  // would bind tighter than either.
  const Vector3 vector = (*logic.GetTransform().*get)();
  return {vector.x, vector.y, vector.z};
}

// The setter is a template argument, so each registered name gets a plain function of its own with
// no lookup at run time.
template <void (Transform::*set)(Vector3)>
void Write(const LuaEntityLogic& logic, float x, float y, float z) {
  (*logic.GetTransform().*set)({x, y, z});
}

// Reads, adds and writes back in one call from the script: a position of (1, 2, 3) moved by (0, 0,
// 5) becomes (1, 2, 8).
template <Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3)>
void Add(const LuaEntityLogic& logic, float x, float y, float z) {
  Transform& transform = *logic.GetTransform();
  (transform.*set)((transform.*get)() + Vector3(x, y, z));
}

}  // namespace

REFLECT(LuaEntityLogic::Param, type) {
  // Scripts create an empty Param and then fill in its fields.
  type.Constructor<>();
  type.Field("LogicName", &LuaEntityLogic::Param::LogicName);
  type.Field("ParamDict", &LuaEntityLogic::Param::ParamDict);
  type.Field("ParamTable", &LuaEntityLogic::Param::ParamTable);
}

REFLECT(LuaEntityLogic, type) {
  type.Saved("m_Binder", &LuaEntityLogic::m_Binder);
  type.SavedAndField("LogicName", &LuaEntityLogic::LogicName);
  type.Field("LuaEntity", &LuaEntityLogic::LuaEntity);
  type.Method("OnClick", &LuaEntityLogic::OnClick);
  // Takes a handle and not an object, so that a script can ask about an entity that is already
  // gone.
  type.Method("Destroyed", [](Handle<LuaEntityLogic> logic) { return !logic; });

  type.Method("GetLocalPosition", &Read<&Transform::LocalPosition>);
  type.Method("SetLocalPosition", &Write<&Transform::SetLocalPosition>);
  type.Method("MoveLocalPosition", &Add<&Transform::LocalPosition, &Transform::SetLocalPosition>);
  // Rotations are set as three Euler angles, which keeps to the same three-number form as the
  // positions and scales.
  type.Method("SetLocalRotation", &Write<&Transform::SetLocalEulerAngles>);
  type.Method("GetScale", &Read<&Transform::LocalScale>);
  type.Method("SetScale", &Write<&Transform::SetLocalScale>);
  type.Method("GetPosition", &Read<&Transform::Position>);
  type.Method("SetPosition", &Write<&Transform::SetPosition>);
  type.Method("MovePosition", &Add<&Transform::Position, &Transform::SetPosition>);
  type.Method("SetRotation", &Write<&Transform::SetEulerAngles>);
  type.Method("LookAt", &Write<&Transform::LookAt>);
}

REFLECT(Live2DEntityLogic, type) {}

}  // namespace Engine
