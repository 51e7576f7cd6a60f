/*
 * Turns the text and values of an enumeration macro into enumerators, and describes Object,
 * LogKind and the console. Names and values are paired by position, so both must list the same
 * members in the same order.
 */
#include "runtime/reflect/reflect.h"

#include "runtime/core/console.h"
#include "runtime/core/text.h"

namespace Runtime {

void DescribeEnum(Type& type, std::string_view names, const std::vector<int64_t>& values, bool closed) {
  for (const int64_t value : values) {
    // "Spring, Summer" gives "Spring" and leaves " Summer", whose space Trim removes. The last
    // name has no comma, so the whole rest is taken, and min stops the removal at the end.
    const std::string_view listed = names.substr(0, names.find(','));
    names.remove_prefix(std::min(names.size(), listed.size() + 1));
    type.enumerators.push_back({Trim(listed), value});
  }
  type.isClosedEnum = closed;
  type.MarkDescribed();
}

// The core lies below the descriptors, so its own are here.

REFLECT(Object, type) {
  type.Property("Name", &Object::Name, &Object::SetName);
  type.Property("HideFlags", &Object::HideFlags, &Object::SetHideFlags);
  type.Property("SurvivesSceneLoad", &Object::SurvivesSceneLoad, &Object::SetSurvivesSceneLoad);
  // Takes a Handle so that a destroyed object can still be asked, and answers false.
  type.Method("IsAlive", [](Handle<Object> object) { return bool(object); });
  type.Method("GetType", [](const Object& object) -> const Type& { return TypeOf(object); });
  type.Method("IsA", [](const Object& object, const Type& wanted) { return TypeOf(object).IsA(wanted); });
  type.Static("Destroy", &Destroy);
  type.Static("DestroyImmediate", &DestroyImmediate);
}

REFLECT_ENUM(LogKind, Error, Assert, Warning, Log, Exception)

REFLECT_STATICS("Runtime.Console", type) {
  type.Static("Log", &Console::Log);
  type.Static("Warning", &Console::Warning);
  type.Static("Error", &Console::Error);
  type.Static("Assert", &Console::Assert);
}

}  // namespace Runtime
