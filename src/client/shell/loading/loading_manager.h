#pragma once

#include <map>
#include <memory>
#include <vector>

#include "client/foundation/singleton.h"
#include "client/shell/loading/loading_stage.h"
#include "runtime/core/event.h"
#include "runtime/core/handle.h"

namespace Runtime {
class LoopHook;
}

namespace Framework {
struct OpenUIFormFailureEventArgs;
struct OpenUIFormSuccessEventArgs;
class UIForm;
}  // namespace Framework

namespace GamePlay {

// What the login screen and its built-in copy are opened with.
struct LoginUserData {
  bool NeedUpdateResources = false;
  bool UseBuiltin = false;
};

// The staged progress of the start-up road, and the two screens that cover the game while it loads: the loading
// overlay and the login screen. The stages belong to the one instance; the screens, the events and what lasts
// through a restart are the class's.
class LoadingManager final : public Engine::Singleton<LoadingManager> {
 public:
  using StagePtr = std::shared_ptr<LoadingStage>;

  // Empties the list first, and then adds one stage of each type, none of them started.
  void Init(const std::vector<LoadingType>& types);
  // To an existing stage, adds tasks.
  void AddLoading(LoadingType type, int taskCount = 0);
  // Makes it the current stage, and announces it.
  void StartLoading(LoadingType type);
  // Never above the task count.
  void UpdateProgress(LoadingType type, int completedCount);
  void CompleteTask(LoadingType type, int taskCount = 1);
  // Removing the last one announces that the loading is over.
  void RemoveLoading(LoadingType type);
  void Clear();

  // The first stage, once it has been started.
  StagePtr GetCurrent() const;
  std::vector<StagePtr> GetAllStages() const { return m_Stages; }
  float GetCurrentProgress() const;
  // Each stage weighs the same.
  float GetOverallProgress() const;
  std::string GetCurrentDescription() const;
  int GetCurrentTaskCount() const;
  int GetCurrentCompletedCount() const;
  int GetRemainingTaskCount() const;
  int GetTotalStagesCount() const { return static_cast<int>(m_Stages.size()); }
  int GetCompletedStagesCount() const;
  // Follows the resource manager's waiting loads while the Resource stage is current.
  void Update();

  int64_t UpdateTotalCompressedLength() const { return m_UpdateTotalCompressedLength; }
  void SetUpdateTotalCompressedLength(int64_t length) { m_UpdateTotalCompressedLength = length; }

  static void Initialize();
  static void ShowLoading();
  // It stays open.
  static void HideLoading();
  static void PreloadLoginAsset();
  static bool IsLoginAssetPreloaded() { return s_LoginAssetPreloaded; }
  // Opens the login screen once; the callback comes when it is open, or the built-in one stands in for it. A second
  // call while it is there drops its callback.
  static void ShowLoadingScene(bool needUpdateResources = false, Runtime::Action callback = nullptr);
  static void CloseLoadingScene();
  static void OnRestart();

  static Runtime::Event<StagePtr>& OnLoadingStageChanged();
  static Runtime::Event<>& OnLoadingCompleted();
  // For scripts that replace the whole list: with one handler, or with none.
  static void SetOnLoadingStageChanged(Runtime::Event<StagePtr>::Handler handler);
  static void SetOnLoadingCompleted(Runtime::Event<>::Handler handler);

 private:
  friend Singleton;
  LoadingManager() = default;

  static void OnOpenUIFormSuccess(const Framework::OpenUIFormSuccessEventArgs& event);
  static void OnOpenUIFormFailure(const Framework::OpenUIFormFailureEventArgs& event);
  // The overlay's form, looked up again when it is unknown or stale.
  static Runtime::Handle<Framework::UIForm> LoadingForm();
  static void ActivateLoading(Framework::UIForm& form);
  // Above an open blur popup, else back in its own group.
  static void OrderLoading(Framework::UIForm& form);
  static void CallLoginCallback();
  // The framework tells of an opened form only in the next frame: an overlay hidden while it loaded is put away
  // before the frame that it arrives in is drawn.
  static void KeepHiddenOnArrival();
  static const Runtime::LoopHook s_KeepHiddenOnArrival;

  std::vector<StagePtr> m_Stages;
  std::map<LoadingType, StagePtr> m_StageDict;
  int64_t m_UpdateTotalCompressedLength = 0;

  static inline int s_LoadingId = 0;
  static inline int s_LoginId = 0;
  static inline Runtime::Handle<Framework::UIForm> s_UIForm;
  static inline bool s_Initialized = false;
  static inline bool s_Showing = false;
  static inline Runtime::Action s_LoginCallback;
  // These three last through a restart.
  static inline bool s_LoginAssetPreloaded = false;
  static inline std::string s_LoginAssetName;
  static inline bool m_NeedUpdateResources = false;
};

}  // namespace GamePlay
