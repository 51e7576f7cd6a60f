#include "client/services/images/custom_file_component.h"

#include "client/foundation/utils/paths.h"
#include "framework/base/log.h"
#include "runtime/core/console.h"
#include "runtime/core/scoped.h"
#include "runtime/core/threads.h"
#include "runtime/net/url.h"
#include "runtime/os/files.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/texture.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// For a failure that came without a message of its own.
std::string ResultName(Http::Result result) {
  switch (result) {
    case Http::Result::Success:
      return "Success";
    case Http::Result::NetworkError:
      return "NetworkError";
    case Http::Result::StatusError:
      return "StatusError";
    case Http::Result::SinkError:
      return "SinkError";
  }
  return "Unknown";
}

}  // namespace

std::string_view FileDownload::Text() const { return WithoutByteOrderMark(m_Data); }

// Decoded once, on first need: a picture read from the cache is decoded only by whoever shows it.
const Bitmap* FileDownload::Picture() {
  if (!m_Picture) {
    try {
      m_Picture.emplace(Bitmap::Decode(m_Data));
    } catch (const Error&) {
      m_Picture.emplace(std::nullopt);
    }
  }
  return m_Picture->has_value() ? &**m_Picture : nullptr;
}

std::optional<Bitmap> FileDownload::TakePicture() {
  if (!Picture()) return std::nullopt;
  std::optional<Bitmap> picture = std::move(*m_Picture);
  m_Picture.emplace(std::nullopt);
  return picture;
}

Handle<ImageTexture> FileDownload::Texture() {
  const Bitmap* picture = m_IsImage ? Picture() : nullptr;
  return picture ? Create<ImageTexture>(*picture) : nullptr;
}

void CustomFileComponent::LoadTask::Clear() { *this = LoadTask(); }

void CustomFileComponent::LoadAsset(const std::string& filePath, Framework::LoadAssetCallbacks loadAssetCallbacks,
                                    Value userData) {
  Enqueue(filePath, std::move(loadAssetCallbacks), std::move(userData), false, false);
}

void CustomFileComponent::LoadImage(const std::string& filePath, Framework::LoadAssetCallbacks loadAssetCallbacks,
                                    Value userData) {
  Enqueue(filePath, std::move(loadAssetCallbacks), std::move(userData), true, false);
}

void CustomFileComponent::LoadImageByUrl(const std::string& url, Framework::LoadAssetCallbacks loadAssetCallbacks,
                                         Value userData, bool reload) {
  const std::string cachePath = Utils::GetImageCachePath(url);
  if (!reload && std::filesystem::is_regular_file(cachePath)) {
    return Enqueue(cachePath, std::move(loadAssetCallbacks), std::move(userData), true, false);
  }
  Enqueue(url, std::move(loadAssetCallbacks), std::move(userData), true, true);
}

void CustomFileComponent::Enqueue(const std::string& filePath, Framework::LoadAssetCallbacks callbacks, Value userData,
                                  bool isImage, bool isDirectUrl) {
  const auto task = Framework::ReferencePool::Acquire<LoadTask>();
  task->FilePath = filePath;
  task->UserData = std::move(userData);
  task->IsImage = isImage;
  task->IsDirectUrl = isDirectUrl;
  task->LoadAssetCallbacks = std::move(callbacks);
  m_TaskList.push_back(task);
}

void CustomFileComponent::Update() {
  ProcessTasks();
  ProcessOnePendingCacheSave();
}

// Only the first few tasks are visited, so no more than that many requests are in flight. A finished task still
// counts as a visit.
void CustomFileComponent::ProcessTasks() {
  auto next = m_TaskList.begin();
  for (int visits = 0; visits < m_LoadCountPerFrame && next != m_TaskList.end(); ++visits) {
    const TaskPtr task = *next;
    if (!task->Request) {
      StartTask(task);
      ++next;
    } else if (!task->Result) {
      ++next;
    } else {
      // Taken out before the callback, which may raise or queue further loads.
      next = m_TaskList.erase(next);
      Finish(task);
    }
  }
}

// "file:" only for a local path: a URL from a server or a script must be http or https, or a file URL it names
// itself. What is shown as the game's own keeps, on every hop, to https or this device.
void CustomFileComponent::StartTask(const TaskPtr& task) {
  const std::string uri = task->IsDirectUrl ? task->FilePath : ToFileUri(task->FilePath);
  const bool isFile = ToLowerAscii(uri).starts_with("file:");
  const auto onDone = [weak = std::weak_ptr(task)](Http::Response response) {
    if (const auto running = weak.lock()) running->Result = std::move(response);
  };
  task->StartTime = Time::Now();
  task->Request.emplace(
      Http::Request{.url = uri, .stallLimit = m_StallLimit, .allowFile = isFile, .origins = Http::Origins::Trusted},
      Callback<void(Http::Response)>(std::weak_ptr(task), onDone));
}

// A backslash is a character of a file's name here, not a separator, so it is escaped like any other.
std::string CustomFileComponent::ToFileUri(const std::string& path) {
  if (path.find("://") != path.npos) return path;
  const std::string uri = PercentEncode(path, "/:");
  return uri.starts_with('/') ? "file://" + uri : "file:///" + uri;
}

void CustomFileComponent::Finish(const TaskPtr& task) {
  const ScopeExit release([&] { Framework::ReferencePool::Release(task); });
  const auto duration = static_cast<float>(Time::Now() - task->StartTime);
  Http::Response& response = *task->Result;
  const Framework::LoadAssetCallbacks& callbacks = task->LoadAssetCallbacks;
  if (response.Succeeded()) {
    const auto download = std::make_shared<FileDownload>(std::move(response.body), task->IsImage);
    if (task->IsImage && task->IsDirectUrl) EnqueueCacheSave(task->FilePath, *download);
    Guarded([&] { callbacks.onSuccess(task->FilePath, Value(download), duration, task->UserData); });
    return;
  }
  const std::string message = response.error.empty() ? ResultName(response.result) : response.error;
  if (!callbacks.onFailure) return Log::Warning("LoadAsset failed: {}, {}", task->FilePath, message);
  Guarded(
      [&] { callbacks.onFailure(task->FilePath, Framework::LoadResourceStatus::AssetError, message, task->UserData); });
}

// The picture is stored as the PNG of what was decoded, whatever the download's own format.
void CustomFileComponent::EnqueueCacheSave(const std::string& url, FileDownload& download) {
  const Bitmap* picture = download.Picture();
  if (!picture) return;
  m_PendingCacheSaves.push_back({Utils::GetImageCachePath(url), picture->EncodePng()});
}

// Written beside its place and renamed, so that a full disk or a quit never leaves a cut-off picture; a failed write
// leaves nothing, and the next request downloads again.
void CustomFileComponent::ProcessOnePendingCacheSave() {
  if (m_PendingCacheSaves.empty()) return;
  CacheSaveRequest save = std::move(m_PendingCacheSaves.front());
  m_PendingCacheSaves.pop_front();
  Utils::EnsureFilePath(save.CachePath);
  Workers::Run([save = std::move(save)] {
    try {
      ReplaceFile(save.CachePath, save.ImageData);
    } catch (const Error&) {
    }
  });
}

void CustomFileComponent::OnShutdown() { m_TaskList.clear(); }

REFLECT(FileDownload, type) {
  type.Property("bytes", &FileDownload::Data);
  type.Property("text", &FileDownload::Text);
  type.Property("texture", &FileDownload::Texture);
  type.Property("isImage", &FileDownload::IsImage);
}

REFLECT(CustomFileComponent, type) {
  using Self = CustomFileComponent;
  const auto noUserData = Defaults(nullptr);
  type.Saved("m_LoadCountPerFrame", &Self::m_LoadCountPerFrame);
  type.Saved("m_StallLimit", &Self::m_StallLimit);
  type.Property("TaskCount", &Self::TaskCount);
  type.Method("LoadAsset", &Self::LoadAsset, noUserData);
  type.Method("LoadImage", &Self::LoadImage, noUserData);
  type.Method("LoadImageByUrl", &Self::LoadImageByUrl, Defaults(nullptr, false));
}

}  // namespace Engine
