#pragma once

#include "client/foundation/zip_helper.h"

namespace Engine {

// Reads the files that ship inside the application package, by their path under its "assets/" folder and whatever
// their case. The streaming-asset component owns one.
class StreamingAssetsLoader {
 public:
  static bool NameMatcher(std::string_view name) { return name.starts_with(FOLDER); }
  // A plain file, outside the package; null when there is none.
  static std::shared_ptr<Runtime::ReadStream> GetStreamByAbsolutePath(const std::string& path);

  void Init();
  void Close() { m_ZipHelper.Close(); }

  std::optional<Runtime::Bytes> Load(const std::string& filePath) const {
    return m_ZipHelper.GetStreamBytes(FOLDER + filePath);
  }
  int64_t GetFileSize(const std::string& filePath) const { return m_ZipHelper.GetFileSize(FOLDER + filePath); }
  std::shared_ptr<Runtime::ReadStream> GetStream(const std::string& filePath) const {
    return m_ZipHelper.GetStream(FOLDER + filePath);
  }
  bool Exists(const std::string& filePath) const { return m_ZipHelper.Exists(FOLDER + filePath); }

 private:
  static constexpr char FOLDER[] = "assets/";

  ZipHelper m_ZipHelper;
};

}  // namespace Engine
