#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/ui/framework/forms/ui_form_base.h"

namespace Framework {
class DownloadComponent;
}

namespace Engine {
class UIText;
}

namespace Runtime {
class Image;
}

namespace GamePlay {

class LoadingStage;

// The loading sub-form of the login screen: the current stage's text, a bar with a marker at its end, and the
// download's speed. The update sub-form shows the Update stage instead.
class UILogin_LoadingGroup final : public Engine::UIFormBase {
 public:
  void OnInit(const Runtime::Value& userData) override;
  void OnOpen(const Runtime::Value& userData) override;
  void OnClose(bool isShutdown, const Runtime::Value& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

  void OnLoadingStageChanged(std::shared_ptr<LoadingStage> stage);
  void CalFollowPos();
  // In bytes up to a kibibyte, then with two decimals in KB, MB and on to EB.
  static std::string GetByteLengthString(int64_t length);

 private:
  REFLECTED(UILogin_LoadingGroup);

  void Show(const LoadingStage* stage);

  Runtime::Handle<Engine::UIText> m_LoadingText;
  Runtime::Handle<Engine::UIText> m_Speed;
  Runtime::Handle<Runtime::Image> m_LoadingProgress;
  Runtime::Handle<Runtime::RectTransform> m_ProgressFollow;
  Runtime::Handle<Framework::DownloadComponent> m_Downloader;
};

}  // namespace GamePlay
