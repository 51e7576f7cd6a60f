#pragma once

#include "framework/base/framework_component.h"
#include "framework/download/download_queue.h"

namespace Framework {

// Owns the queue that resource updates download through, and tells how it is getting on.
class DownloadComponent final : public FrameworkComponent {
 public:
  int Priority() const override { return ModulePriority::kDownloads; }

  DownloadQueue& Queue() { return m_Queue; }

  // Bytes per second.
  float CurrentSpeed() const { return m_Queue.CurrentSpeed(); }
  bool IsPaused() const { return m_Queue.IsPaused(); }
  void SetPaused(bool paused) { m_Queue.SetPaused(paused); }

 private:
  REFLECTED(DownloadComponent);

  void Awake() override;
  void OnModuleUpdate(float, float realSeconds) override { m_Queue.Update(realSeconds); }
  void OnShutdown() override { m_Queue.RemoveAll(); }

  DownloadQueue m_Queue;
  int m_AgentCount = m_Queue.AgentCount();
  float m_Timeout = m_Queue.Timeout();
};

}  // namespace Framework
