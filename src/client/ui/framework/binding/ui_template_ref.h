#pragma once

#include "runtime/core/object.h"

namespace Runtime {
class TextAsset;
}

namespace Engine {

// The Lua source templates that the editor's tooling starts new forms, base classes and list items from. Nothing in
// the running game reads them.
class UITemplateRef final : public Runtime::Object {
 public:
  Runtime::Handle<Runtime::TextAsset> UILuaTemplateCommon;
  Runtime::Handle<Runtime::TextAsset> UIBaseTemplate;
  Runtime::Handle<Runtime::TextAsset> ItemBaseTemplate;
};

}  // namespace Engine
