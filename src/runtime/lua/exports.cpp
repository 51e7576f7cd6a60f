/*
 * Collects what descriptors offer on each type and turns it into the tables of members that
 * scripts meet. Exports::Add only records entries; MembersOf merges those of a type and its
 * ancestors when a side is first asked for, and keeps the result. The tables point at the recorded
 * overloads, which stay in place because a deque does not move its elements when it grows at the
 * end.
 */
#include "runtime/lua/exports.h"

namespace Runtime::Lua {
namespace {

void Gather(Members& members, const Exports::Entry& entry, const std::string& fullName) {
  const auto addOverload = [&](auto& callables) {
    Members::Callable& callable = callables[entry.name];
    callable.fullName = fullName;
    callable.takesSelf = entry.role == Role::Method;
    callable.overloads.push_back(&entry.overload);
  };
  // Ancestors come nearest first, so a class's own accessor hides an inherited one.
  const auto addAccessor = [&](auto& properties, const Overload* Members::Property::* accessor) {
    Members::Property& property = properties[entry.name];
    property.fullName = fullName;
    // Getter and setter are filled separately, so a class that redefines only the getter keeps the
    // inherited setter.
    if (!(property.*accessor)) property.*accessor = &entry.overload;
  };
  switch (entry.role) {
    case Role::Method:
      return addOverload(members.methods);
    case Role::Static:
      return addOverload(members.statics);
    case Role::Operator:
      return addOverload(members.operators);
    case Role::Getter:
      return addAccessor(members.properties, &Members::Property::getter);
    case Role::Setter:
      return addAccessor(members.properties, &Members::Property::setter);
    case Role::StaticGetter:
      return addAccessor(members.staticProperties, &Members::Property::getter);
    case Role::StaticSetter:
      return addAccessor(members.staticProperties, &Members::Property::setter);
  }
}

Side SideOf(Role role) {
  const bool ofClass = role == Role::Static || role == Role::StaticGetter || role == Role::StaticSetter;
  return ofClass ? Side::Class : Side::Instance;
}

}  // namespace

void Exports::Add(Role role, std::string_view name, Overload overload, Defaults defaults) {
  overload.defaults = std::move(defaults);
  entries.push_back({role, name, std::move(overload)});
}

const Members& MembersOf(const Type& type, Side side) {
  std::optional<Members>& members = type.exports->members[static_cast<size_t>(side)];
  if (members) return *members;
  // Comes before the walk, as an entry added after it would stay out of the kept table.
  Type::RunDescriptors();
  members.emplace();
  for (const Type::Ancestor& ancestor : type.ancestors) {
    for (const Exports::Entry& entry : ancestor.type->exports->entries) {
      // Constructors are not inherited: only the type's own count.
      if (SideOf(entry.role) != side || (entry.name == kConstructor && ancestor.type != &type)) continue;
      // Named after the type asked about, so a method Run inherited from Base appears as
      // Derived.Run.
      Gather(*members, entry, fmt::format("{}.{}", type.name, entry.name));
    }
  }
  return *members;
}

}  // namespace Runtime::Lua
