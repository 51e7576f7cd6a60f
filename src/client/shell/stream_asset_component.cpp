/*
 * Readies its loader on waking and offers scripts four ways to reach files, of which GetStream
 * alone goes by absolute path and without that loader.
 */
#include "client/shell/stream_asset_component.h"

#include "runtime/reflect/reflect.h"

namespace Engine {

void StreamAssetComponent::Awake() {
  FrameworkComponent::Awake();
  m_StreamingAssetsLoader.Init();
}

REFLECT(StreamAssetComponent, type) {
  type.Method("GetAssetStream", &StreamAssetComponent::GetAssetStream);
  type.Method("GetStream", &StreamAssetComponent::GetStream);
  type.Method("GetStreamBytes", &StreamAssetComponent::GetStreamBytes);
  type.Method("FileExists", &StreamAssetComponent::FileExists);
}

}  // namespace Engine
