#pragma once

#include <string>

#include "framework/base/framework_component.h"

namespace Framework {

// Drives the modules from the frame loop, and hosts the routines that have no behaviour of their own.
class BaseComponent final : public FrameworkComponent {
 public:
  // Whether assets come straight from a content folder: the setting `mode` is "editor".
  bool EditorResourceMode() const;

  int FrameRate() const { return m_FrameRate; }
  void SetFrameRate(int rate);

 private:
  REFLECTED(BaseComponent);

  void Awake() override;
  void Update() override;
  void OnShutdown() override { StopAllRoutines(); }
  void InstallHelpers() const;

  // Empty for the defaults.
  std::string m_LogHelperTypeName;
  std::string m_VersionHelperTypeName;
  int m_FrameRate = 60;
};

}  // namespace Framework
