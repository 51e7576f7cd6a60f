/*
 * Cuts a holder's C++ type name down to the class it holds and answers that class's reflected
 * name, or the bare C++ name when none is found.
 */
#include "runtime/lua/type_names.h"

namespace Runtime::Lua {

std::string HeldTypeName(const std::type_info& holder) {
  // "Runtime.Handle<Engine.UIText>", "std.shared_ptr<Engine.Wick const>", "Runtime.Transform*"
  std::string_view name = Type::Of(holder).name;
  // The last '>' is sought, so a held template keeps its own brackets.
  if (const size_t open = name.find('<'); open != name.npos) name = name.substr(open + 1, name.rfind('>') - open - 1);
  while (name.ends_with('*') || name.ends_with(' ')) name.remove_suffix(1);
  if (name.ends_with(" const")) name.remove_suffix(6);
  if (name.starts_with("const ")) name.remove_prefix(6);
  const Type* held = Type::FindByCppName(name);
  return held ? held->name : std::string(name);
}

}  // namespace Runtime::Lua
