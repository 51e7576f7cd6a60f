#pragma once

#include "runtime/core/object.h"

namespace Runtime {

// For the objects that the renderer shares with everyone: makes one that outlives scenes on first need, and again if
// somebody has destroyed it.
template <class T, class Make>
Handle<T> SharedObject(Handle<T>& slot, Make make) {
  if (!slot) {
    slot = make();
    slot->SetSurvivesSceneLoad(true);
  }
  return slot;
}

}  // namespace Runtime
