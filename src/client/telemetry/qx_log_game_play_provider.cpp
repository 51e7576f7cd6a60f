#include "client/telemetry/qx_log_game_play_provider.h"

#include <mutex>

#include "client/platform/platform_component.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/telemetry/logsdk/simple_common_info_fetcher.h"
#include "runtime/core/scoped.h"
#include "runtime/os/device.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;

namespace {

std::string Or(const std::string& text, const char* fallback) { return text.empty() ? fallback : text; }

// Copies of the main thread's facts, for the upload thread to read. It is made on the main thread.
class GamePlayCommonInfoFetcher final : public Engine::SimpleCommonInfoFetcher {
 public:
  void TryCacheDeviceIdOnMainThread() {
    if (m_DeviceIdCached || !GameMain::Platform) return;
    Store(m_DeviceId, GameMain::Platform->GetDeviceUuid());
    m_DeviceIdCached = true;
  }

  void CacheUserIdOnMainThread() {
    const auto session = GameMain::GlobalData.Get();
    Store(m_UserId, session && session->UserId ? std::string_view(*session->UserId) : "");
  }

  std::string GetOs() const override { return m_Os; }
  std::string GetDeviceModel() const override { return m_DeviceModel; }
  std::string GetChannel() const override { return m_Channel; }
  std::string GetInnerVersionCode() const override { return m_InnerVersion; }
  std::string GetOuterVersionCode() const override { return m_OuterVersion; }
  std::string GetUserId() const override { return Load(m_UserId); }
  std::string GetDeviceId() const override { return Load(m_DeviceId); }

 private:
  void Store(std::string& field, std::string_view text) {
    const std::scoped_lock lock(m_Mutex);
    field = text;
  }
  std::string Load(const std::string& field) const {
    const std::scoped_lock lock(m_Mutex);
    return field;
  }

  const std::string m_Os = Or(Device::Machine().operatingSystem, "Unknown");
  const std::string m_DeviceModel = Or(Device::Machine().model, "Unknown");
  const std::string m_Channel = Or(GameMain::Channel(), "1");
  const std::string m_InnerVersion = Or(GameMain::BuildNum(), "0");
  const std::string m_OuterVersion = Or(GameMain::AppVersion(), "0");
  bool m_DeviceIdCached = false;

  mutable std::mutex m_Mutex;
  std::string m_UserId;
  std::string m_DeviceId;
};

// One for the process: the SDK keeps the first that it is given, and the provider after a restart must feed that one.
const std::shared_ptr<GamePlayCommonInfoFetcher>& Fetcher() {
  auto& fetcher = Immortal<std::shared_ptr<GamePlayCommonInfoFetcher>>();
  if (!fetcher) fetcher = std::make_shared<GamePlayCommonInfoFetcher>();
  return fetcher;
}

}  // namespace

std::shared_ptr<const Engine::ICommonInfoFetcher> QXLogGamePlayProvider::GetCommonInfoFetcher() const {
  return Fetcher();
}

void QXLogGamePlayProvider::Awake() { Engine::QXLogComponent::SetConfigProvider(this); }

void QXLogGamePlayProvider::Update() {
  Fetcher()->TryCacheDeviceIdOnMainThread();
  Fetcher()->CacheUserIdOnMainThread();
}

REFLECT(QXLogGamePlayProvider, type) {}

}  // namespace GamePlay
