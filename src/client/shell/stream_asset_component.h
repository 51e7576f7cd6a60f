#pragma once

#include "client/foundation/streaming_assets_loader.h"
#include "framework/base/framework_component.h"

namespace Engine {

// Lets scripts read the files that ship inside the application package. A file that is not there answers nothing.
class StreamAssetComponent final : public Framework::FrameworkComponent {
 public:
  std::shared_ptr<Runtime::ReadStream> GetAssetStream(const std::string& filePath) const {
    return m_StreamingAssetsLoader.GetStream(filePath);
  }
  // A plain file, outside the package.
  std::shared_ptr<Runtime::ReadStream> GetStream(const std::string& absolutePath) const {
    return StreamingAssetsLoader::GetStreamByAbsolutePath(absolutePath);
  }
  std::optional<Runtime::Bytes> GetStreamBytes(const std::string& filePath) const {
    return m_StreamingAssetsLoader.Load(filePath);
  }
  bool FileExists(const std::string& filePath) const { return m_StreamingAssetsLoader.Exists(filePath); }

 private:
  void Awake() override;

  StreamingAssetsLoader m_StreamingAssetsLoader;
};

}  // namespace Engine
