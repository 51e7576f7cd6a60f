#include "client/shell/loading/loading_manager.h"

#include <algorithm>

#include "client/shell/game_main.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"
#include "runtime/core/scoped.h"
#include "runtime/lua/marshal.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

void LoadingManager::Init(const std::vector<LoadingType>& types) {
  Clear();
  for (const LoadingType type : types) AddLoading(type, 0);
  Log::Info("Initialized LoadingManager with {} stages", types.size());
}

void LoadingManager::AddLoading(LoadingType type, int taskCount) {
  if (const auto found = m_StageDict.find(type); found != m_StageDict.end()) {
    found->second->TaskCount += taskCount;
    return;
  }
  auto stage = std::make_shared<LoadingStage>(LoadingStage{.Type = type, .TaskCount = taskCount});
  m_Stages.push_back(stage);
  m_StageDict.emplace(type, std::move(stage));
}

void LoadingManager::StartLoading(LoadingType type) {
  const auto found = m_StageDict.find(type);
  if (found == m_StageDict.end()) {
    return Log::Warning("Cannot start loading for {} - stage not found", EnumName(type));
  }
  const StagePtr stage = found->second;
  std::erase(m_Stages, stage);
  m_Stages.insert(m_Stages.begin(), stage);
  Log::Info("Started loading: {}", EnumName(type));
  stage->Started = true;
  OnLoadingStageChanged().Raise(stage);
}

void LoadingManager::UpdateProgress(LoadingType type, int completedCount) {
  if (const auto found = m_StageDict.find(type); found != m_StageDict.end()) {
    found->second->CompletedCount = std::min(completedCount, found->second->TaskCount);
  }
}

void LoadingManager::CompleteTask(LoadingType type, int taskCount) {
  if (const auto found = m_StageDict.find(type); found != m_StageDict.end()) {
    found->second->CompletedCount += taskCount;
  }
}

void LoadingManager::RemoveLoading(LoadingType type) {
  const auto found = m_StageDict.find(type);
  if (found == m_StageDict.end()) return;
  std::erase(m_Stages, found->second);
  m_StageDict.erase(found);
  Log::Info("Removed loading stage: {}", EnumName(type));
  if (m_Stages.empty()) OnLoadingCompleted().Raise();
}

void LoadingManager::Clear() {
  m_Stages.clear();
  m_StageDict.clear();
}

LoadingManager::StagePtr LoadingManager::GetCurrent() const {
  return !m_Stages.empty() && m_Stages.front()->Started ? m_Stages.front() : nullptr;
}

float LoadingManager::GetCurrentProgress() const {
  const StagePtr current = GetCurrent();
  return current ? current->Progress() : 1.0f;
}

float LoadingManager::GetOverallProgress() const {
  if (m_Stages.empty()) return 1.0f;
  float sum = 0;
  for (const StagePtr& stage : m_Stages) sum += stage->Progress();
  return sum / static_cast<float>(m_Stages.size());
}

std::string LoadingManager::GetCurrentDescription() const {
  const StagePtr current = GetCurrent();
  return current ? current->Description() : std::string();
}

int LoadingManager::GetCurrentTaskCount() const {
  const StagePtr current = GetCurrent();
  return current ? current->TaskCount : 0;
}

int LoadingManager::GetCurrentCompletedCount() const {
  const StagePtr current = GetCurrent();
  return current ? current->CompletedCount : 0;
}

int LoadingManager::GetRemainingTaskCount() const {
  const StagePtr current = GetCurrent();
  return current ? current->TaskCount - current->CompletedCount : 0;
}

int LoadingManager::GetCompletedStagesCount() const {
  return static_cast<int>(
      std::ranges::count_if(m_Stages, [](const StagePtr& stage) { return stage->CompletedCount >= stage->TaskCount; }));
}

void LoadingManager::Update() {
  const StagePtr current = GetCurrent();
  if (!current || current->Type != LoadingType::Resource || !GameMain::Resource) return;
  UpdateProgress(LoadingType::Resource, current->TaskCount - GameMain::Resource->LoadWaitingTaskCount());
}

Event<LoadingManager::StagePtr>& LoadingManager::OnLoadingStageChanged() {
  return Immortal<Event<StagePtr>, LoadingManager>();
}

Event<>& LoadingManager::OnLoadingCompleted() { return Immortal<Event<>, LoadingManager>(); }

REFLECT(LoginUserData, type) {
  type.Constructor();
  type.Field("NeedUpdateResources", &LoginUserData::NeedUpdateResources);
  type.Field("UseBuiltin", &LoginUserData::UseBuiltin);
}

REFLECT(LoadingManager, type) {
  using Self = LoadingManager;
  type.StaticProperty("Instance", &Self::Instance);
  type.Method("Init", &Self::Init);
  type.Method("AddLoading", &Self::AddLoading, Defaults(0));
  type.Method("StartLoading", &Self::StartLoading);
  type.Method("UpdateProgress", &Self::UpdateProgress);
  type.Method("CompleteTask", &Self::CompleteTask, Defaults(1));
  type.Method("RemoveLoading", &Self::RemoveLoading);
  type.Method("Clear", &Self::Clear);
  type.Method("GetCurrent", &Self::GetCurrent);
  type.Method("GetAllStages", &Self::GetAllStages);
  type.Method("GetCurrentProgress", &Self::GetCurrentProgress);
  type.Method("GetOverallProgress", &Self::GetOverallProgress);
  type.Method("GetCurrentDescription", &Self::GetCurrentDescription);
  type.Method("GetCurrentTaskCount", &Self::GetCurrentTaskCount);
  type.Method("GetCurrentCompletedCount", &Self::GetCurrentCompletedCount);
  type.Method("GetRemainingTaskCount", &Self::GetRemainingTaskCount);
  type.Method("GetTotalStagesCount", &Self::GetTotalStagesCount);
  type.Method("GetCompletedStagesCount", &Self::GetCompletedStagesCount);
  type.Method("Update", &Self::Update);
  type.Property("UpdateTotalCompressedLength", &Self::UpdateTotalCompressedLength,
                &Self::SetUpdateTotalCompressedLength);
  type.StaticProperty("OnLoadingStageChanged", &Self::OnLoadingStageChanged);
  type.StaticProperty("OnLoadingCompleted", &Self::OnLoadingCompleted);
}

}  // namespace GamePlay
