#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/object.h"
#include "runtime/reflect/type.h"

namespace Engine {

// On a saved LuaEnumSelectorList: the scripts' enumeration whose values the inspector offers.
struct LuaEnumAttribute final : Runtime::PropertyAttribute {
  explicit LuaEnumAttribute(std::string enumName) : EnumName(std::move(enumName)) {}

  std::string EnumName;
};

// One value of an enumeration that only the scripts know.
struct LuaEnumSelector {
  int Id = 0;
  std::string Name;

  bool operator==(const LuaEnumSelector&) const = default;
};

// The values of such an enumeration that a template has chosen.
class LuaEnumSelectorList {
 public:
  explicit LuaEnumSelectorList(std::string enumName = {}) : m_EnumName(std::move(enumName)) {}

  const std::string& EnumName() const { return m_EnumName; }
  void SetEnumName(std::string name);
  const std::vector<LuaEnumSelector>& Types() const { return m_Types; }
  void SetTypes(std::vector<LuaEnumSelector> types);
  int Count() const { return static_cast<int>(m_Types.size()); }

  void Add(LuaEnumSelector selector);
  void Remove(const LuaEnumSelector& selector);
  void Clear() { SetTypes({}); }
  void MarkDirty() { m_CachedIntList.reset(); }
  void OnValidate() { MarkDirty(); }

  // The ids in order: the same list until something changes.
  std::shared_ptr<std::vector<int>> ToIntList();
  std::shared_ptr<const std::vector<int>> GetIntList() { return ToIntList(); }
  bool Contains(int id) const { return GetById(id).has_value(); }
  std::optional<LuaEnumSelector> GetById(int id) const;

 private:
  REFLECTED(LuaEnumSelectorList);

  std::string m_EnumName;
  std::vector<LuaEnumSelector> m_Types;
  std::shared_ptr<std::vector<int>> m_CachedIntList;
};

}  // namespace Engine
