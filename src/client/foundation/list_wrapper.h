#pragma once

#include <vector>

#include "runtime/core/handle.h"

namespace Runtime {
class TextMesh;
}

namespace Engine {

// A list as a record of a template, { "List": [...] }: one row of a grid, for example.
template <class T>
struct ListWrapper {
  std::vector<T> List;
};

struct BoolList : ListWrapper<bool> {};
struct TextMeshList : ListWrapper<Runtime::Handle<Runtime::TextMesh>> {};

}  // namespace Engine
