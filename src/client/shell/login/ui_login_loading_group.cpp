/*
 * Shows the current loading stage as text, a filled bar, a marker that follows the bar's end, and
 * the download speed. Stage changes are drawn at once through the event, and OnUpdate polls the
 * manager to catch counts that move within a stage. Both ways meet in Show.
 */
#include "client/shell/login/ui_login_loading_group.h"

#include <array>

#include "client/shell/component_manager.h"
#include "client/shell/loading/loading_manager.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "framework/download/download_component.h"
#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/graphics/image.h"

namespace GamePlay {

using namespace Runtime;

void UILogin_LoadingGroup::OnInit(const Value& userData) {
  UIFormBase::OnInit(userData);
  m_Downloader = Engine::ComponentManager::GetComponent<Framework::DownloadComponent>();
}

void UILogin_LoadingGroup::OnOpen(const Value& userData) {
  UIFormBase::OnOpen(userData);
  LoadingManager::OnLoadingStageChanged().Add({this, &UILogin_LoadingGroup::OnLoadingStageChanged});
}

void UILogin_LoadingGroup::OnClose(bool isShutdown, const Value& userData) {
  UIFormBase::OnClose(isShutdown, userData);
  LoadingManager::OnLoadingStageChanged().Remove({this, &UILogin_LoadingGroup::OnLoadingStageChanged});
}

void UILogin_LoadingGroup::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
  const auto& loading = LoadingManager::Instance();
  // Comes before GetCurrent, so that the counts drawn below are already this frame's.
  loading->Update();
  const auto current = loading->GetCurrent();
  // During the Update stage the texts and the bar keep their last state.
  if (current && current->Type == LoadingType::Update) return;
  Show(current.get());
  if (m_Speed) {
    const float speed = m_Downloader ? m_Downloader->CurrentSpeed() : 0;
    m_Speed->SetText(GetByteLengthString(static_cast<int64_t>(speed)) + "/s");
  }
}

void UILogin_LoadingGroup::OnLoadingStageChanged(std::shared_ptr<LoadingStage> stage) {
  if (stage) Show(stage.get());
}

// A null stage means that none is current: the text is emptied and the bar filled. The marker is
// placed last because its position is read from the bar's new fill.
void UILogin_LoadingGroup::Show(const LoadingStage* stage) {
  if (m_LoadingText) m_LoadingText->SetText(stage ? stage->Description() : std::string());
  if (m_LoadingProgress) m_LoadingProgress->SetFillAmount(stage ? stage->Progress() : 1.0f);
  CalFollowPos();
}

void UILogin_LoadingGroup::CalFollowPos() {
  if (!m_ProgressFollow || !m_LoadingProgress) return;
  const auto bar = m_LoadingProgress->GetGameObject()->GetRectTransform();
  // Measured from the bar's middle: at a width of 400, a fill of 0.75 gives 100 and a fill of 0
  // gives -200.
  const float x = bar->GetRect().width * (m_LoadingProgress->FillAmount() - 0.5f);
  m_ProgressFollow->SetAnchoredPosition({x, m_ProgressFollow->AnchoredPosition().y});
}

std::string UILogin_LoadingGroup::GetByteLengthString(int64_t length) {
  if (length < 1024) return fmt::format("{} Bytes", length);
  static constexpr std::array<const char*, 6> kUnits = {"KB", "MB", "GB", "TB", "PB", "EB"};
  // Climbs while the length reaches the next unit: 1536 stays at KB and gives "1.50 KB", 1048576
  // moves on to "1.00 MB". The loop ends at EB, where the shift is 60 and still fits into 64 bits.
  size_t unit = 0;
  while (unit + 1 < kUnits.size() && length >= int64_t{1} << (10 * (unit + 2))) ++unit;
  const auto divisor = static_cast<float>(int64_t{1} << (10 * (unit + 1)));
  return fmt::format("{:.2f} {}", static_cast<float>(length) / divisor, kUnits[unit]);
}

REFLECT(UILogin_LoadingGroup, type) {
  using Self = UILogin_LoadingGroup;
  type.Saved("m_LoadingText", &Self::m_LoadingText);
  type.Saved("m_Speed", &Self::m_Speed);
  type.Saved("m_LoadingProgress", &Self::m_LoadingProgress);
  type.Saved("m_ProgressFollow", &Self::m_ProgressFollow);
  type.Method("OnLoadingStageChanged", &Self::OnLoadingStageChanged);
  type.Method("CalFollowPos", &Self::CalFollowPos);
  type.Static("GetByteLengthString", &Self::GetByteLengthString);
}

}  // namespace GamePlay
