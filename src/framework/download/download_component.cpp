#include "framework/download/download_component.h"

#include "runtime/reflect/reflect.h"

namespace Framework {

void DownloadComponent::Awake() {
  FrameworkComponent::Awake();
  m_Queue.SetAgentCount(std::max(m_AgentCount, 1));
  m_Queue.SetTimeout(m_Timeout);
}

REFLECT(DownloadComponent, type) {
  type.Saved("m_AgentCount", &DownloadComponent::m_AgentCount);
  type.Saved("m_Timeout", &DownloadComponent::m_Timeout);
  type.Property("CurrentSpeed", &DownloadComponent::CurrentSpeed);
  type.Property("Paused", &DownloadComponent::IsPaused, &DownloadComponent::SetPaused);
  type.Property("WorkingAgentCount", [](DownloadComponent& self) { return self.Queue().RunningCount(); });
  type.Property("WaitingTaskCount", [](DownloadComponent& self) { return self.Queue().WaitingCount(); });
}

}  // namespace Framework
