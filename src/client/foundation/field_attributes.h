#pragma once

#include <string>

#include "runtime/reflect/type.h"

// Attributes that descriptors put on saved fields: type.Saved("m_Width", &Text::m_Width, SetPropertyAttribute(...)).
namespace GamePlay {

// Ties a field to the component property that the inspector changes with it, in a range when it has one.
struct SetPropertyAttribute final : Runtime::PropertyAttribute {
  enum class EType { None, RangeInt, RangeFloat };

  explicit SetPropertyAttribute(std::string name) : Name(std::move(name)) {}
  SetPropertyAttribute(std::string name, int minVal, int maxVal)
      : Name(std::move(name)), IMin(minVal), IMax(maxVal), PropertyType(EType::RangeInt) {}
  SetPropertyAttribute(std::string name, float minVal, float maxVal)
      : Name(std::move(name)), FMin(minVal), FMax(maxVal), PropertyType(EType::RangeFloat) {}

  std::string Name;
  bool IsDirty = false;
  int IMin = 0;
  int IMax = 0;
  float FMin = 0;
  float FMax = 0;
  EType PropertyType = EType::None;
};

// The key of the field in the JSON of Utils.Json, where it differs from the field's name.
struct JsonPropertyAttribute final : Runtime::FieldAttribute {
  explicit JsonPropertyAttribute(std::string jsonKey) : JsonKey(std::move(jsonKey)) {}

  std::string JsonKey;
};

}  // namespace GamePlay
