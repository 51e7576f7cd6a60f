/*
 * Holds the enumeration values picked for a template and derives from them a list of ids, built on
 * first request and then shared. The changes made here go through MarkDirty, which drops that
 * list, so the next ToIntList builds it afresh.
 */
#include "client/scripting/lua_enum_selector.h"

#include <algorithm>

#include "runtime/reflect/reflect.h"

namespace Engine {

void LuaEnumSelectorList::SetEnumName(std::string name) {
  m_EnumName = std::move(name);
  MarkDirty();
}

void LuaEnumSelectorList::SetTypes(std::vector<LuaEnumSelector> types) {
  m_Types = std::move(types);
  MarkDirty();
}

void LuaEnumSelectorList::Add(LuaEnumSelector selector) {
  m_Types.push_back(std::move(selector));
  MarkDirty();
}

void LuaEnumSelectorList::Remove(const LuaEnumSelector& selector) {
  // Equality covers both Id and Name. The first equal entry goes, a duplicate further on stays.
  if (const auto found = std::ranges::find(m_Types, selector); found != m_Types.end()) m_Types.erase(found);
  MarkDirty();
}

std::shared_ptr<std::vector<int>> LuaEnumSelectorList::ToIntList() {
  if (!m_CachedIntList) {
    // A change leads to a new vector here, so a list handed out earlier keeps its old ids.
    m_CachedIntList = std::make_shared<std::vector<int>>();
    for (const LuaEnumSelector& selector : m_Types) m_CachedIntList->push_back(selector.Id);
  }
  return m_CachedIntList;
}

std::optional<LuaEnumSelector> LuaEnumSelectorList::GetById(int id) const {
  const auto found = std::ranges::find(m_Types, id, &LuaEnumSelector::Id);
  return found == m_Types.end() ? std::nullopt : std::optional(*found);
}

REFLECT(LuaEnumSelector, type) {
  type.Saved("Id", &LuaEnumSelector::Id);
  type.Saved("Name", &LuaEnumSelector::Name);
}

REFLECT(LuaEnumAttribute, type) { type.ReadOnly("EnumName", &LuaEnumAttribute::EnumName); }

// The cached ids are left out, since they can be rebuilt from m_Types.
REFLECT(LuaEnumSelectorList, type) {
  type.Saved("m_EnumName", &LuaEnumSelectorList::m_EnumName);
  type.Saved("m_Types", &LuaEnumSelectorList::m_Types);
}

}  // namespace Engine
