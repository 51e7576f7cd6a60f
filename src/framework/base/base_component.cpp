/*
 * Applies the saved frame rate and installs the log and version helpers as the component wakes,
 * then hands each frame's two delta times to Entry::Update. Awake registers with the Entry before
 * anything else, and Update later asks the Entry which instance was registered.
 */
#include "framework/base/base_component.h"

#include "framework/base/entry.h"
#include "framework/base/helper.h"
#include "framework/base/log.h"
#include "framework/base/version.h"
#include "runtime/os/app_settings.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"
#include "runtime/scene/time.h"

namespace Framework {

using namespace Runtime;

bool BaseComponent::EditorResourceMode() const { return AppSettings::Text("mode") == "editor"; }

void BaseComponent::SetFrameRate(int rate) {
  m_FrameRate = rate;
  Application::SetTargetFrameRate(rate);
}

void BaseComponent::Awake() {
  FrameworkComponent::Awake();
  SetFrameRate(m_FrameRate);
  InstallHelpers();
}

void BaseComponent::Update() {
  // A second one was refused, and must not drive the modules again.
  if (Entry::GetComponent<BaseComponent>().Get() == this) Entry::Update(Time::Delta(), Time::UnscaledDelta());
}

void BaseComponent::InstallHelpers() const {
  // An empty name leaves the current helper in place, which after a restart may be one that an
  // earlier scene installed. A name that was never offered throws from CreateHelper, and then the
  // version helper below is not installed either.
  if (!m_LogHelperTypeName.empty()) Log::SetHelper(CreateHelper<ILogHelper>(m_LogHelperTypeName));
  if (!m_VersionHelperTypeName.empty()) Version::SetHelper(CreateHelper<IVersionHelper>(m_VersionHelperTypeName));
}

REFLECT(BaseComponent, type) {
  type.Saved("m_LogHelperTypeName", &BaseComponent::m_LogHelperTypeName);
  type.Saved("m_VersionHelperTypeName", &BaseComponent::m_VersionHelperTypeName);
  type.Saved("m_FrameRate", &BaseComponent::m_FrameRate);
  type.Property("EditorResourceMode", &BaseComponent::EditorResourceMode);
  type.Property("FrameRate", &BaseComponent::FrameRate, &BaseComponent::SetFrameRate);
}

}  // namespace Framework
