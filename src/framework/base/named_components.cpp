// Components that a scene may hold and a script may look up, but of which the client asks nothing: its tables live in
// the scripts, its files in bundles, and it shows diagnostics of its own.

#include "framework/base/framework_component.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

class DataTableComponent final : public FrameworkComponent {};

class FileSystemComponent final : public FrameworkComponent {
  int Priority() const override { return ModulePriority::kFileSystems; }
};

class DebuggerComponent final : public FrameworkComponent {
  int Priority() const override { return ModulePriority::kDebugger; }
};

REFLECT(DataTableComponent, type) {}
REFLECT(FileSystemComponent, type) {}
REFLECT(DebuggerComponent, type) {}

}  // namespace Framework
