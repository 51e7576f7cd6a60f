/*
 * Gives scripts many forms of ShowEntity, which differ in what may be left out and in whether the
 * data is a Lua table or a map. Nearly all of them go through Show, which packs the logic name and
 * the data into a Param; the public ShowEntity then passes it to the entity component. Forms
 * without an id take a new one from GetNewId.
 */
#include "client/scripting/entity_ext.h"

#include "client/shell/default_id_issuer.h"
#include "client/shell/game_main.h"
#include "framework/entities/entity_component.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay::EntityExt {

using namespace Runtime;
using Engine::LuaEntityLogic;
using Engine::DefaultIdIssuer::GetNewId;
using Runtime::Lua::Table;

void ShowEntity(int id, const std::string& entityAssetName, const std::string& groupName,
                std::shared_ptr<LuaEntityLogic::Param> param) {
  GameMain::Entity->ShowEntity<LuaEntityLogic>(id, entityAssetName, groupName, std::move(param));
}

Handle<Transform> GetEntityGroup(const std::string& groupName) {
  const auto group = GameMain::Entity->GetEntityGroup(groupName);
  // A group that is not found gives a null handle, which the caller has to test.
  return group ? group->GetTransform() : nullptr;
}

namespace {

using Name = const std::string&;
using Map = std::shared_ptr<ValueMap>;

// `Data` is a Table or a Map.
template <class Data>
void Show(int id, Name logic, Name asset, Name group, Data data) {
  const auto param = std::make_shared<LuaEntityLogic::Param>();
  param->LogicName = logic;
  // Picks the field by its type: a Table goes to ParamTable, a Map to ParamDict, and the other
  // keeps its default. This compiles only while the two fields differ in type.
  std::get<Data&>(std::tie(param->ParamTable, param->ParamDict)) = std::move(data);
  ShowEntity(id, asset, group, param);
}

template <class Data>
void DescribeFormsWith(StaticDescriptor& type) {
  // Called once for each kind of data, so every form here exists for tables and for maps.
  type.Static("ShowEntity", &Show<Data>);
  type.Static("ShowEntity",
              [](Name logic, Name asset, Data data) { Show(GetNewId(), logic, asset, DefaultGroup, data); });
  type.Static("ShowEntity",
              [](Name logic, Name asset, Name group, Data data) { Show(GetNewId(), logic, asset, group, data); });
}

}  // namespace

// Where the data is left out, the forms with a table serve.
REFLECT_STATICS("GamePlay.EntityExt", type) {
  type.Constant("DefaultGroup", DefaultGroup);
  type.Constant("CacheGroup", CacheGroup);
  type.Constant("UISpineGroup", UISpineGroup);
  type.Static("GetEntityGroup", &GetEntityGroup);
  type.Static("ShowEntity", &ShowEntity);
  // The logic name stays empty and the data is an empty table.
  type.Static("ShowEntity", [](Name asset) { Show(GetNewId(), "", asset, DefaultGroup, Table()); });
  type.Static("ShowEntity", [](int id, Name asset) { Show(id, "", asset, DefaultGroup, Table()); });
  type.Static("ShowEntity", [](Name logic, Name asset, Table data, Name group, int id) {
    // Any negative id asks for a new one: -1 gets the next from GetNewId, while 0 is used as it
    // is.
    Show(id < 0 ? GetNewId() : id, logic, asset, group, data);
  });
  DescribeFormsWith<Table>(type);
  DescribeFormsWith<Map>(type);
}

}  // namespace GamePlay::EntityExt
