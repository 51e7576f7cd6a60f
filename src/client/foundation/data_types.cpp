/*
 * Describes the value types to reflection, with one-letter member names for both saved data and
 * field access.
 */
#include "client/foundation/data_types.h"

#include "runtime/reflect/reflect.h"

namespace GamePlay::DataTypes {
namespace {

// Each member is named by one letter of `names`.
template <class T, class... Members>
void DescribeMembers(Runtime::Descriptor<T>& type, std::string_view names, Members... members) {
  // The fold over the comma runs from left to right, so the letters must stand in the order of the
  // members: with "xy", x takes index 0 and y index 1.
  size_t index = 0;
  (type.SavedAndField(names.substr(index++, 1), members), ...);
}

}  // namespace

REFLECT(Vector2, type) { DescribeMembers(type, "xy", &Vector2::x, &Vector2::y); }
REFLECT(Vector3, type) { DescribeMembers(type, "xyz", &Vector3::x, &Vector3::y, &Vector3::z); }
REFLECT(Vector2Int, type) { DescribeMembers(type, "xy", &Vector2Int::x, &Vector2Int::y); }
REFLECT(Vector3Int, type) { DescribeMembers(type, "xyz", &Vector3Int::x, &Vector3Int::y, &Vector3Int::z); }
// The size is exposed as w and h, although the runtime's rectangle calls it width and height.
REFLECT(Rect, type) { DescribeMembers(type, "xywh", &Rect::x, &Rect::y, &Rect::w, &Rect::h); }
REFLECT(RectInt, type) { DescribeMembers(type, "xywh", &RectInt::x, &RectInt::y, &RectInt::w, &RectInt::h); }
REFLECT(Color, type) { DescribeMembers(type, "rgba", &Color::r, &Color::g, &Color::b, &Color::a); }

}  // namespace GamePlay::DataTypes
