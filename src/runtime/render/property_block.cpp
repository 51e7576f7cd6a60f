/*
 * Keeps shader values in a short list that is searched from the front, with names reduced to
 * pointers so that comparing them is cheap. Set and AddMissing both look for an id before adding
 * it, so each id appears once.
 */
#include "runtime/render/property_block.h"

#include <set>

#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/texture.h"

namespace Runtime {

// Scripts give a property by its name.
template <>
struct Lua::Marshal<PropertyId> {
  static constexpr auto Match = FitText;
  static PropertyId Read(lua_State* lua, int index) { return std::string_view(ReadText(lua, index)); }
};

namespace {

// A value of another type reads as zero, just like an absent one, for which get_if is given null.
template <class T>
T ValueOrZero(const PropertyBlock::Value* value) {
  const T* held = std::get_if<T>(value);
  return held ? *held : T{};
}

}  // namespace

// Equal names must yield the same address, since that is all that comparison looks at. A set never
// moves its elements, so the addresses hold as it grows, and std::less<> lets it be searched
// without building a string.
PropertyId::PropertyId(std::string_view name) {
  auto& names = Immortal<std::set<std::string, std::less<>>, PropertyId>();
  const auto found = names.find(name);
  m_Name = found != names.end() ? &*found : &*names.emplace(name).first;
}

namespace {

// Main thread only, as the blocks are.
uint64_t s_Writes = 0;

}  // namespace

uint64_t PropertyBlock::CountedWrites() { return s_Writes; }

void PropertyBlock::Set(PropertyId id, Value value) {
  // Counts the call even if the value stays the same.
  if (m_CountsWrites) ++s_Writes;
  for (auto& [known, stored] : m_Values) {
    if (known != id) continue;
    stored = value;
    return;
  }
  m_Values.emplace_back(id, value);
}

// The result points into the list: adding a value or clearing the block can invalidate it.
const PropertyBlock::Value* PropertyBlock::Find(PropertyId id) const {
  for (const auto& [known, stored] : m_Values) {
    if (known == id) return &stored;
  }
  return nullptr;
}

// Goes round Set, so nothing is counted here.
void PropertyBlock::AddMissing(const PropertyBlock& other) {
  for (const auto& [id, value] : other.m_Values) {
    if (!Has(id)) m_Values.emplace_back(id, value);
  }
}

float PropertyBlock::GetFloat(PropertyId id) const { return ValueOrZero<float>(Find(id)); }
// Integers are stored as floats, exact only up to 16777216: 16777217 is stored as 16777216.
int PropertyBlock::GetInt(PropertyId id) const { return ToInteger(GetFloat(id)); }
Vector4 PropertyBlock::GetVector(PropertyId id) const { return ValueOrZero<Vector4>(Find(id)); }
Color PropertyBlock::GetColor(PropertyId id) const { return Color(GetVector(id)); }
Handle<Texture> PropertyBlock::GetTexture(PropertyId id) const { return ValueOrZero<Handle<Texture>>(Find(id)); }

REFLECT(PropertyBlock, type) {
  type.Constructor<>();
  type.Method("HasProperty", &PropertyBlock::Has);
  type.Method("SetFloat", &PropertyBlock::SetFloat);
  type.Method("SetInt", &PropertyBlock::SetInt);
  type.Method("SetVector", &PropertyBlock::SetVector);
  type.Method("SetColor", &PropertyBlock::SetColor);
  type.Method("SetMatrix", &PropertyBlock::SetMatrix);
  type.Method("SetTexture", &PropertyBlock::SetTexture);
  type.Method("GetFloat", &PropertyBlock::GetFloat);
  type.Method("GetInt", &PropertyBlock::GetInt);
  type.Method("GetVector", &PropertyBlock::GetVector);
  type.Method("GetColor", &PropertyBlock::GetColor);
  type.Method("GetTexture", &PropertyBlock::GetTexture);
  type.Method("Clear", &PropertyBlock::Clear);
}

}  // namespace Runtime
