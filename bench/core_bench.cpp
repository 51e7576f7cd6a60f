/*
 * Measures three costs of the runtime: Lua access to a bound component, cloning a template, and
 * frames with many idle components. Marker serves all three, and the Lua scripts and the
 * template's JSON name its reflected members. The first two are set against the same work written
 * by hand: a userdata over the same Marker, driven by the same script, and a lambda that builds
 * the same tree. The third sets one scene against itself with most of its objects switched off.
 */
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "bench/bench.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/lua/environment.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/template.h"

namespace Bench {
namespace {

using namespace Runtime;

class Marker final : public Behaviour {
 public:
  void Move(float x, float y, float z) { position = {x, y, z}; }

  Vector3 position;
  float speed = 0;
  std::string label;
  Handle<Transform> target;
};

// Speed is both saved and a field, since the template sets it and the script reads and writes it.
REFLECT(Marker, type) {
  type.Saved("label", &Marker::label);
  type.Saved("target", &Marker::target);
  type.SavedAndField("Speed", &Marker::speed);
  type.Method("Move", &Marker::Move);
}

// The same two members as a skilled hand binds them: each function compares the userdata's metatable with the one in
// its first upvalue, and __index and __newindex find a member by one raw look-up of its interned name in the second.
constexpr int kMarkerMetatable = lua_upvalueindex(1);
constexpr int kMarkerMembers = lua_upvalueindex(2);
// A number in the members table marks a field and a function marks a method: Speed maps to 1, Move
// to its closure.
constexpr lua_Integer kSpeedByHand = 1;

Marker& CheckMarker(lua_State* lua) {
  // lua_getmetatable pushes nothing when there is no metatable, so the comparison must not run
  // then.
  const bool isMarker = lua_getmetatable(lua, 1) && lua_rawequal(lua, -1, kMarkerMetatable);
  if (!isMarker) luaL_typeerror(lua, 1, "Marker");
  lua_pop(lua, 1);
  return **static_cast<Marker**>(lua_touserdata(lua, 1));
}

float CheckFloat(lua_State* lua, int index) { return static_cast<float>(luaL_checknumber(lua, index)); }

int MoveByHand(lua_State* lua) {
  CheckMarker(lua).Move(CheckFloat(lua, 2), CheckFloat(lua, 3), CheckFloat(lua, 4));
  return 0;
}

// Leaves the member that key 2 names on top.
int FindByHand(lua_State* lua) {
  lua_pushvalue(lua, 2);
  return lua_rawget(lua, kMarkerMembers);
}

int IndexByHand(lua_State* lua) {
  const Marker& marker = CheckMarker(lua);
  switch (FindByHand(lua)) {
    case LUA_TFUNCTION:
      return 1;
    case LUA_TNUMBER:
      if (lua_tointeger(lua, -1) == kSpeedByHand) return lua_pushnumber(lua, marker.speed), 1;
  }
  // No result reads as nil in Lua, so an unknown member gives nil here, while assigning to one
  // raises an error.
  return 0;
}

int AssignByHand(lua_State* lua) {
  Marker& marker = CheckMarker(lua);
  // Move is refused too, as its entry is a function and not a number.
  if (FindByHand(lua) != LUA_TNUMBER || lua_tointeger(lua, -1) != kSpeedByHand) {
    return luaL_error(lua, "Marker has no field '%s'", lua_tostring(lua, 2));
  }
  marker.speed = CheckFloat(lua, 3);
  return 0;
}

// Each function gets the metatable, and the members, as upvalues.
void PushFunctionByHand(lua_State* lua, lua_CFunction function, int metatable, int members) {
  lua_pushvalue(lua, metatable);
  lua_pushvalue(lua, members);
  lua_pushcclosure(lua, function, 2);
}

// Leaves the stack as it found it. The reference keeps the userdata alive, but the userdata holds
// only a pointer to the marker, which must outlive its use from Lua.
Lua::Reference BindByHand(lua_State* lua, Marker& marker) {
  *static_cast<Marker**>(lua_newuserdatauv(lua, sizeof(void*), 0)) = &marker;
  lua_newtable(lua);
  const int metatable = lua_gettop(lua);
  lua_newtable(lua);
  const int members = lua_gettop(lua);
  PushFunctionByHand(lua, MoveByHand, metatable, members);
  lua_setfield(lua, members, "Move");
  lua_pushinteger(lua, kSpeedByHand);
  lua_setfield(lua, members, "Speed");
  PushFunctionByHand(lua, IndexByHand, metatable, members);
  lua_setfield(lua, metatable, "__index");
  PushFunctionByHand(lua, AssignByHand, metatable, members);
  lua_setfield(lua, metatable, "__newindex");
  // Scripts that ask for the metatable get this string instead; lua_getmetatable in CheckMarker
  // still sees the table.
  lua_pushliteral(lua, "Marker");
  lua_setfield(lua, metatable, "__metatable");
  // Drops the members table, which lives on in the closures' upvalues, and leaves the metatable on
  // top of the userdata.
  lua_settop(lua, metatable);
  lua_setmetatable(lua, -2);
  const Lua::Reference reference(lua, -1);
  lua_pop(lua, 1);
  return reference;
}

BENCH(LuaBinding) {
  const auto lua = Lua::Environment::Open();
  const auto marker = GameObject::Make("marker")->AddComponent<Marker>();
  const Lua::Reference byHand = BindByHand(lua->State(), *marker);

  for (const auto& [what, statement] : {std::pair{"a three-float method call", "marker:Move(1.5, 2.5, 3.5)"},
                                        std::pair{"a field read and write", "marker.Speed = marker.Speed + 1"}}) {
    // Short turns, so that many of each fit in the time of a figure and the best of each is one that nothing disturbed.
    const auto loop = lua->Load(fmt::format("local marker = ... for i = 1, 10000 do {} end", statement));
    const Work ours = [&] { loop.Call(marker); };
    Compare(fmt::format("{} / a strong hand-written binding", what), 0.9, ours, [&] { loop.Call(byHand); });

    // With the collector stopped, garbage stays allocated, so memory freed meanwhile cannot hide
    // what a run allocates.
    lua_gc(lua->State(), LUA_GCSTOP);
    // A first run, so that what is set up once does not count.
    ours();
    const size_t before = lua->MemoryInUse();
    Report(fmt::format("{}: allocations", what), CountAllocations(ours) + (lua->MemoryInUse() != before), 0);
  }
}

BENCH(Cloning) {
  const std::string cell = R"({"name": "cell", "rect": {"m_AnchoredPosition": [12, 34], "m_SizeDelta": [200, 80]},
      "components": [{"type": "Marker", "Speed": 2.5, "label": "A label", "target": {"ref": ".."}}]})";
  const std::string text =
      fmt::format(R"({{"name": "list", "rect": {{}}, "children": [{}]}})", Join(std::vector(199, cell), ","));
  struct : AssetResolver {
    Handle<Object> Resolve(std::string_view, const Type&) override { return nullptr; }
  } noAssets;
  // Read once, outside the timed work, so that parsing is not part of the cost of a clone.
  const auto original = ReadTemplate(JsonNode::Parse(text, "list.prefab"), noAssets);

  // The same objects and components, made one by one through the scene's own calls.
  const auto byHand = [] {
    const auto list = GameObject::MakeRect("list");
    const Handle<Transform> parent = list->GetTransform();
    for (int i = 0; i < 199; ++i) {
      const auto rect = GameObject::MakeRect("cell", parent)->GetRectTransform();
      rect->SetAnchoredPosition({12, 34});
      rect->SetSizeDelta({200, 80});
      const auto marker = rect->GetGameObject()->AddComponent<Marker>();
      marker->speed = 2.5f;
      marker->label = "A label";
      marker->target = parent;
    }
    return list;
  };

  // Each side also frees what it has made.
  const auto freed = [](Handle<GameObject> made) {
    DestroyImmediate(made);
    Object::FinishDestruction();
  };
  Compare(
      "cloning a 200-object template / building it by hand", 1.0, [&] { freed(Instantiate(original)); },
      [&] { freed(byHand()); });
}

BENCH(IdleComponents) {
  Application application({.headless = true});
  for (int i = 0; i < 100; ++i) GameObject::Make("idle")->AddComponent<Marker>();
  std::vector<Handle<GameObject>> more;
  for (int i = 0; i < 9'900; ++i) more.push_back(GameObject::Make("idle")->AddComponent<Marker>()->GetGameObject());
  // Each switch also runs one frame, so that work left over from switching 9,900 objects falls
  // outside the timed frames. The flag is captured by value, as the returned function outlives
  // this call.
  const auto switchMore = [&](bool active) {
    return [&more, &application, active] {
      for (const auto& object : more) object->SetActive(active);
      application.RunFrame(0.02, false);
    };
  };
  const Work frames = [&] {
    for (int frame = 0; frame < 100; ++frame) application.RunFrame(0.02, false);
  };
  // The limit lets 9,900 more idle components add at most 5% to the time of the frames.
  CompareStates("a frame with 10,000 idle components / with 100, by turns", 1.05, switchMore(true), frames,
                switchMore(false), frames);
}

}  // namespace
}  // namespace Bench
