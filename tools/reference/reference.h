#pragma once

#include <string>

// The references that are written from the classes' descriptors, so that they cannot fall behind the code.
namespace Reference {

// Every class under Host: its base, and each member with what it takes and gives.
std::string LuaApi();
// The component types that a template may name, with their saved fields.
std::string Components();

}  // namespace Reference
