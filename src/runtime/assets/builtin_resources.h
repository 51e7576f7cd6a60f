#pragma once

#include <string_view>

#include "runtime/reflect/type.h"

// The assets that ship inside the application package, loaded on the spot and kept while that package is open.
namespace Runtime::BuiltinResources {

bool Contains(std::string_view path);

// By the path below Builtin/, with or without its last ending. False when there is no such asset of that type; throws
// when the file is damaged.
Handle<Object> Load(std::string_view path, const Type& wanted);

template <class T>
Handle<T> Load(std::string_view path) {
  return Load(path, TypeOf<T>()).template As<T>();
}

}  // namespace Runtime::BuiltinResources
