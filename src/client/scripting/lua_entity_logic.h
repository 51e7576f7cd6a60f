#pragma once

#include <memory>
#include <string>

#include "client/scripting/lua_contracts.h"
#include "framework/entities/entity.h"

namespace Engine {

class LuaObjectBinder;

// An entity whose behaviour is a Lua object, which the scripts' `EntityManager` makes for each pooled instance.
class LuaEntityLogic final : public Framework::EntityLogic {
 public:
  // The user data of its showing.
  struct Param {
    std::string LogicName;  // when empty, that of the template holds
    std::shared_ptr<Runtime::ValueMap> ParamDict = std::make_shared<Runtime::ValueMap>();
    Runtime::Lua::Table ParamTable;  // for when the map has no entry
  };

  void OnInit(const Runtime::Value& userData) override;
  void OnShow(const Runtime::Value& userData) override;
  void OnHide(bool isShutdown, const Runtime::Value& userData) override;
  void OnRecycle() override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnAttached(Runtime::Handle<EntityLogic> child, Runtime::Handle<Runtime::Transform> parentTransform,
                  const Runtime::Value& userData) override;
  void OnDetached(Runtime::Handle<EntityLogic> child, const Runtime::Value& userData) override;
  void OnAttachTo(Runtime::Handle<EntityLogic> parent, Runtime::Handle<Runtime::Transform> parentTransform,
                  const Runtime::Value& userData) override;
  void OnDetachFrom(Runtime::Handle<EntityLogic> parent, const Runtime::Value& userData) override;
  void OnClick() const;

  std::string LogicName;
  // The first Lua object, also after a showing under another logic name.
  Runtime::Lua::Table LuaEntity;

 private:
  REFLECTED(LuaEntityLogic);

  void InternalSetVisible(bool visible) override;
  void Dismantle(Teardown& teardown) override;

  // Each answers whether it has taken a new one.
  bool TakeLogicName(const Param& param);
  bool RequireLogic();
  void HandOver(const Param& param) const;

  ILuaEntityLogic m_LuaLogic;
  Runtime::Handle<LuaObjectBinder> m_Binder;
};

// For entities that only show a model.
class Live2DEntityLogic final : public Framework::EntityLogic {};

}  // namespace Engine
