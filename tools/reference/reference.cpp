#include "tools/reference/reference.h"

#include <lua.hpp>

#include <algorithm>
#include <set>

#include "runtime/lua/environment.h"
#include "runtime/lua/exports.h"
#include "runtime/reflect/shape.h"
#include "runtime/reflect/type.h"
#include "runtime/scene/component.h"

using namespace Runtime;

namespace Reference {
namespace {

std::vector<const Type*> SortedTypes() {
  std::vector<const Type*> types(Type::AllDescribed().begin(), Type::AllDescribed().end());
  std::ranges::sort(types, {}, &Type::name);
  return types;
}

// The nearest of its bases that has a descriptor of its own.
const Type* BaseOf(const Type& type) {
  static const std::set<const Type*> described(Type::AllDescribed().begin(), Type::AllDescribed().end());
  for (const Type::Ancestor& ancestor : type.ancestors) {
    if (ancestor.type != &type && described.contains(ancestor.type)) return ancestor.type;
  }
  return nullptr;
}

// A default as a script would write it. A host value that cannot say what it is shows as "…".
std::string Literal(lua_State* lua, const Lua::Pusher& push) {
  push(lua);
  std::string text;
  switch (lua_type(lua, -1)) {
    case LUA_TNIL:
      text = "nil";
      break;
    case LUA_TSTRING:
      text = fmt::format("\"{}\"", lua_tostring(lua, -1));
      break;
    case LUA_TBOOLEAN:
    case LUA_TNUMBER:
      text = luaL_tolstring(lua, -1, nullptr);
      lua_pop(lua, 1);
      break;
    case LUA_TTABLE:
      text = "{}";
      break;
    default:
      if (luaL_getmetafield(lua, -1, "__tostring") != LUA_TNIL) {
        lua_pop(lua, 1);
        text = luaL_tolstring(lua, -1, nullptr);
        lua_pop(lua, 1);
      } else {
        text = "…";
      }
  }
  lua_pop(lua, 1);
  return text;
}

// "(integer, string = "a")": the parameters from `first` on, the trailing ones with their defaults.
std::string Parameters(lua_State* lua, const Lua::Overload& overload, size_t first) {
  std::vector<std::string> parts;
  const size_t count = overload.names.size();
  const size_t firstDefault = count - std::min(overload.defaults.size(), count - first);
  for (size_t index = first; index < count; ++index) {
    std::string part = overload.names[index]();
    if (index >= firstDefault) part += " = " + Literal(lua, overload.defaults[index - firstDefault]);
    parts.push_back(std::move(part));
  }
  return fmt::format("({})", fmt::join(parts, ", "));
}

std::string Result(const Lua::Overload& overload) { return overload.names.empty() ? "" : overload.names[0](); }

struct Row {
  std::string member, kind, takes, gives;
};

// Of one type's own members, those of a name together, in the order of their names.
std::vector<Row> RowsOf(lua_State* lua, const Type& type) {
  std::map<std::pair<std::string_view, int>, std::vector<const Lua::Exports::Entry*>> byName;
  for (const auto& entry : type.exports->entries) {
    const bool isProperty = entry.role == Lua::Role::Getter || entry.role == Lua::Role::Setter ||
                            entry.role == Lua::Role::StaticGetter || entry.role == Lua::Role::StaticSetter;
    byName[{entry.name, isProperty}].push_back(&entry);
  }

  std::vector<Row> rows;
  for (const auto& [key, entries] : byName) {
    const std::string name(key.first);
    if (key.second) {
      const auto find = [&](Lua::Role a, Lua::Role b) -> const Lua::Overload* {
        for (const auto* entry : entries) {
          if (entry->role == a || entry->role == b) return &entry->overload;
        }
        return nullptr;
      };
      const Lua::Overload* getter = find(Lua::Role::Getter, Lua::Role::StaticGetter);
      const Lua::Overload* setter = find(Lua::Role::Setter, Lua::Role::StaticSetter);
      const bool isStatic =
          entries.front()->role == Lua::Role::StaticGetter || entries.front()->role == Lua::Role::StaticSetter;
      const std::string kind = fmt::format("{}{}", isStatic ? "static " : "",
                                           !setter   ? "read-only property"
                                           : !getter ? "write-only property"
                                                     : "property");
      const Lua::Overload& either = getter ? *getter : *setter;
      rows.push_back({name, kind, "", getter ? Result(*getter) : either.names.back()()});
      continue;
    }
    for (const auto* entry : entries) {
      const Lua::Overload& overload = entry->overload;
      switch (entry->role) {
        case Lua::Role::Method:
          rows.push_back({name, "method", Parameters(lua, overload, 2), Result(overload)});
          break;
        case Lua::Role::Static:
          if (name == Lua::kConstructor) {
            rows.push_back({"(call)", "constructor", Parameters(lua, overload, 1), Result(overload)});
          } else {
            rows.push_back({name, "static", Parameters(lua, overload, 1), Result(overload)});
          }
          break;
        case Lua::Role::Operator:
          rows.push_back({name, "operator", Parameters(lua, overload, 1), Result(overload)});
          break;
        default:
          break;
      }
    }
  }
  for (const auto& [name, push] : type.exports->constants) {
    rows.push_back({std::string(name), "constant", "", Literal(lua, push)});
  }
  return rows;
}

std::string Cell(std::string_view text) { return ReplaceAll(text, "|", "\\|"); }

}  // namespace

std::string LuaApi() {
  const auto environment = Lua::Environment::Open();
  lua_State* lua = environment->State();
  std::string page =
      "# The host's classes\n\n"
      "Written by `zuvi-reference` from the classes' own descriptions: do not edit it by hand. Every class stands "
      "under\n"
      "the global `Host` by its full name (`Host.Engine.UIText`). A method is called with a colon, a static with a "
      "dot;\n"
      "calling the class constructs. What a member takes and gives is in Lua's words; a class name means an object or "
      "a\n"
      "copy of that class, `X?` may be nil, `...` is any number of values, and defaults follow `=`. Members of a base\n"
      "class are not repeated. [scripting.md](scripting.md) tells how they behave.\n";
  for (const Type* type : SortedTypes()) {
    if (type->name.empty()) continue;
    page += fmt::format("\n## {}\n\n", type->name);
    if (const Type* base = BaseOf(*type)) page += fmt::format("Base: `{}`.\n\n", base->name);
    if (!type->enumerators.empty()) {
      std::vector<std::string> names;
      for (const auto& enumerator : type->enumerators)
        names.push_back(fmt::format("`{}` = {}", enumerator.name, enumerator.value));
      page += fmt::format("Enumeration: {}.\n\n", fmt::join(names, ", "));
    }
    const std::vector<Row> rows = RowsOf(lua, *type);
    if (rows.empty()) continue;
    page += "| Member | Kind | Takes | Gives |\n|---|---|---|---|\n";
    for (const Row& row : rows) {
      page += fmt::format("| `{}` | {} | {} | {} |\n", Cell(row.member), row.kind, Cell(row.takes), Cell(row.gives));
    }
  }
  return page;
}

std::string Components() {
  std::string page =
      "# Components\n\n"
      "Written by `zuvi-reference` from the classes' own descriptions: do not edit it by hand. These are the types "
      "that\n"
      "a [template](templates.md) may name in its `components`, each with the fields that a template sets, a clone\n"
      "copies and a clip may animate, inherited ones first. A field that holds an object is given as `{\"asset\": "
      "path}`\n"
      "or `{\"ref\": name}`; a list as a JSON array.\n";
  const Type& component = TypeOf<Component>();
  for (const Type* type : SortedTypes()) {
    if (!type->create || !type->IsA(component) || type == &component) continue;
    page += fmt::format("\n## {}\n\n", type->name);
    if (const Type* base = BaseOf(*type)) page += fmt::format("Base: `{}`.\n\n", base->name);
    const auto& fields = type->SavedFields();
    if (fields.empty()) {
      page += "No saved fields.\n";
      continue;
    }
    page += "| Field | Type |\n|---|---|\n";
    for (const SavedField& field : fields)
      page += fmt::format("| `{}` | {} |\n", field.name, Cell(field.shape->name()));
  }
  return page;
}

}  // namespace Reference
