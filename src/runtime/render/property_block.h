#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/core/handle.h"
#include "runtime/core/maths/color.h"
#include "runtime/core/maths/matrix.h"
#include "runtime/core/maths/vector.h"

namespace Runtime {

class Texture;

// The name of a shader's uniform, compared as fast as a number. Making one is a look-up: keep those used every frame.
// Main thread only.
class PropertyId {
 public:
  PropertyId(std::string_view name);
  PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
  PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

  const std::string& Name() const { return *m_Name; }
  bool operator==(const PropertyId&) const = default;

 private:
  const std::string* m_Name;
};

// Values for a shader's uniforms, by name. A draw looks in its renderer's block, its material
// and the globals, in that order. A colour is a vector, an integer a float; what is absent reads as zero.
class PropertyBlock {
 public:
  using Value = std::variant<float, Vector4, Matrix4, Handle<Texture>>;

  // Copies take the values alone: whether writes are counted stays with each block.
  PropertyBlock() = default;
  PropertyBlock(const PropertyBlock& other) : m_Values(other.m_Values) {}
  PropertyBlock(PropertyBlock&& other) noexcept : m_Values(std::move(other.m_Values)) {}
  PropertyBlock& operator=(const PropertyBlock& other) {
    m_Values = other.m_Values;
    return *this;
  }
  PropertyBlock& operator=(PropertyBlock&& other) noexcept {
    m_Values = std::move(other.m_Values);
    return *this;
  }

  void Set(PropertyId id, Value value);
  // How many values have been set in the blocks that count them (every material's) since the process started: for
  // measures of what a frame writes.
  static uint64_t CountedWrites();
  const Value* Find(PropertyId id) const;
  bool Has(PropertyId id) const { return Find(id) != nullptr; }
  bool IsEmpty() const { return m_Values.empty(); }
  void Clear() { m_Values.clear(); }
  void AddMissing(const PropertyBlock& other);

  void SetFloat(PropertyId id, float value) { Set(id, value); }
  void SetInt(PropertyId id, int value) { Set(id, static_cast<float>(value)); }
  void SetVector(PropertyId id, Vector4 value) { Set(id, value); }
  void SetColor(PropertyId id, Color value) { Set(id, value.ToVector()); }
  void SetMatrix(PropertyId id, const Matrix4& value) { Set(id, value); }
  void SetTexture(PropertyId id, Handle<Texture> value) { Set(id, value); }

  float GetFloat(PropertyId id) const;
  int GetInt(PropertyId id) const;
  Vector4 GetVector(PropertyId id) const;
  Color GetColor(PropertyId id) const;
  Handle<Texture> GetTexture(PropertyId id) const;

 protected:
  bool m_CountsWrites = false;

 private:
  std::vector<std::pair<PropertyId, Value>> m_Values;
};

}  // namespace Runtime
