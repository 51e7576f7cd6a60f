#pragma once

#include "client/telemetry/qx_log_component.h"

namespace GamePlay {

// Tells the logging SDK which device, build and player its records come from. It lives in the start scene.
class QXLogGamePlayProvider final : public Runtime::Behaviour, public Engine::IQXLogConfigProvider {
 public:
  std::shared_ptr<const Engine::ICommonInfoFetcher> GetCommonInfoFetcher() const override;
  Engine::LogBusinesses GetLogBusinesses() const override { return Engine::QXLogComponent::BuiltinBusinesses(); }

 private:
  void Awake() override;
  void Start() override { Update(); }
  void Update() override;
};

}  // namespace GamePlay
