#include "client/foundation/streaming_assets_loader.h"

#include "framework/base/log.h"
#include "runtime/scene/application.h"

using namespace Runtime;

namespace Engine {

std::shared_ptr<ReadStream> StreamingAssetsLoader::GetStreamByAbsolutePath(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored) ? ReadStream::OpenFile(path) : nullptr;
}

void StreamingAssetsLoader::Init() {
  // The application has its package open already, and knows which folder stands for "assets/" in editor mode.
  m_ZipHelper.Init(Application::ShippedFiles(), FOLDER, NameMatcher);
  Framework::Log::Info("SyncStreamingAssetsLoader Init !");
}

}  // namespace Engine
