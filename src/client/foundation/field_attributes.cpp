/*
 * Describes the two attributes and their enum to reflection. The fields are read-only there, so
 * what a constructor set can be read through it but not replaced.
 */
#include "client/foundation/field_attributes.h"

#include "runtime/reflect/reflect.h"

namespace GamePlay {

REFLECT_ENUM(SetPropertyAttribute::EType, None, RangeInt, RangeFloat)

REFLECT(SetPropertyAttribute, type) {
  using Self = SetPropertyAttribute;
  type.ReadOnly("Name", &Self::Name);
  type.ReadOnly("IsDirty", &Self::IsDirty);
  type.ReadOnly("IMin", &Self::IMin);
  type.ReadOnly("IMax", &Self::IMax);
  type.ReadOnly("FMin", &Self::FMin);
  type.ReadOnly("FMax", &Self::FMax);
  type.ReadOnly("PropertyType", &Self::PropertyType);
}

REFLECT(JsonPropertyAttribute, type) { type.ReadOnly("JsonKey", &JsonPropertyAttribute::JsonKey); }

}  // namespace GamePlay
