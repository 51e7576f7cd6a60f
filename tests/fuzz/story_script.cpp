#include <cstdlib>

#include "framework/fablet/script.h"

using namespace Fablet;

// A script either parses or fails with a ScriptError; labels lead inside the playlist.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  std::shared_ptr<Script> script;
  try {
    script = Script::FromText("Fuzz", {data, size}, "Scripts/Fuzz");
  } catch (const ScriptError&) {
    return 0;
  }
  for (int index = 0; index < script->CommandCount(); ++index) {
    if (script->Playlist()[index]->GetPlace().playlistIndex != index) std::abort();
  }
  if (script->IndexOfLabel(script->LabelAt(script->CommandCount())).value_or(0) > script->CommandCount()) std::abort();
  return 0;
}
