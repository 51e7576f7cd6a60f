#pragma once

#include <deque>
#include <list>
#include <memory>
#include <optional>

#include "framework/base/framework_component.h"
#include "framework/pools/reference_pool.h"
#include "framework/resources/load_callbacks.h"
#include "runtime/net/http_client.h"
#include "runtime/render/bitmap.h"

namespace Runtime {
class ImageTexture;
}

namespace Engine {

// What a finished load hands to its success callback, valid during the callback only: the bytes of the file, and for
// an image load its picture, decoded when it is first asked for.
class FileDownload {
 public:
  FileDownload(Runtime::Bytes data, bool isImage) : m_Data(std::move(data)), m_IsImage(isImage) {}

  const Runtime::Bytes& Data() const { return m_Data; }
  std::string_view Text() const;
  bool IsImage() const { return m_IsImage; }
  // Null for bytes that are no PNG or JPEG picture.
  const Runtime::Bitmap* Picture();
  // The picture itself, which the download then no longer has.
  std::optional<Runtime::Bitmap> TakePicture();
  // For an image load, a new texture of the picture, which belongs to the caller; false where Picture is null.
  Runtime::Handle<Runtime::ImageTexture> Texture();

 private:
  Runtime::Bytes m_Data;
  bool m_IsImage;
  std::optional<std::optional<Runtime::Bitmap>> m_Picture;
};

// Loads local files and web URLs, a few at a time in the order asked, and answers like the resource component. Web
// pictures are kept in a cache folder of the data folder, named by the hash of their URL, so that a later request
// reads the file instead. The cache files are written by a worker.
class CustomFileComponent final : public Framework::FrameworkComponent {
 public:
  // A local path or URL, as it is.
  void LoadAsset(const std::string& filePath, Framework::LoadAssetCallbacks loadAssetCallbacks,
                 Runtime::Value userData = {});
  // A local picture.
  void LoadImage(const std::string& filePath, Framework::LoadAssetCallbacks loadAssetCallbacks,
                 Runtime::Value userData = {});
  // From the cache file unless `reload`, else from the web; a downloaded picture is cached.
  void LoadImageByUrl(const std::string& url, Framework::LoadAssetCallbacks loadAssetCallbacks,
                      Runtime::Value userData = {}, bool reload = false);

  int TaskCount() const { return static_cast<int>(m_TaskList.size()); }
  int PendingCacheSaveCount() const { return static_cast<int>(m_PendingCacheSaves.size()); }

 private:
  REFLECTED(CustomFileComponent);

  struct LoadTask final : Framework::IReference {
    void Clear() override;

    std::string FilePath;
    Runtime::Value UserData;
    bool IsImage = false;
    bool IsDirectUrl = false;
    Framework::LoadAssetCallbacks LoadAssetCallbacks;
    std::optional<Runtime::Http::Transfer> Request;
    std::optional<Runtime::Http::Response> Result;
    double StartTime = 0;
  };
  using TaskPtr = std::shared_ptr<LoadTask>;

  struct CacheSaveRequest {
    std::string CachePath;
    Runtime::Bytes ImageData;
  };

  void Update() override;
  void OnShutdown() override;

  void Enqueue(const std::string& filePath, Framework::LoadAssetCallbacks callbacks, Runtime::Value userData,
               bool isImage, bool isDirectUrl);
  void ProcessTasks();
  void StartTask(const TaskPtr& task);
  void Finish(const TaskPtr& task);
  void EnqueueCacheSave(const std::string& url, FileDownload& download);
  void ProcessOnePendingCacheSave();
  static std::string ToFileUri(const std::string& path);

  int m_LoadCountPerFrame = 2;
  float m_StallLimit = 20;  // real seconds without a byte, after which a transfer gives up

  std::list<TaskPtr> m_TaskList;
  std::deque<CacheSaveRequest> m_PendingCacheSaves;
};

}  // namespace Engine
