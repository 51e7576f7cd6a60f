/*
 * Writes stage and goal texts into labels and switches stars and goal groups on or off. Unset
 * handles are skipped, so a panel that lacks a label or star ignores the call. Numbered goals pass
 * IsValid first and are then mapped to their field. No state is kept besides the handles, so the
 * calls may come in any order.
 */
#include "client/world/battle/ui_battle_goal.h"

#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace GamePlay {

using namespace Runtime;

namespace {

void Show(const Handle<TextMesh>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void SetActive(const Handle<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

bool UIBattleGoal::IsValid(int goalIndex) {
  if (goalIndex >= 1 && goalIndex <= 3) return true;
  Framework::Log::Warning("Invalid goal index: {}", goalIndex);
  return false;
}

const Handle<TextMesh>& UIBattleGoal::GoalText(int goalIndex) const {
  // Any index but 1 and 2 lands on the third label, so the index must have passed IsValid; Star
  // follows the same rule.
  return goalIndex == 1 ? m_txtGoal1 : goalIndex == 2 ? m_txtGoal2 : m_txtGoal3;
}

const Handle<GameObject>& UIBattleGoal::Star(int goalIndex) const {
  return goalIndex == 1 ? m_star1 : goalIndex == 2 ? m_star2 : m_star3;
}

void UIBattleGoal::SetStageName(std::string stageName) { Show(m_StageName, std::move(stageName)); }

void UIBattleGoal::SetGoal(int goalIndex, std::string goal) {
  if (IsValid(goalIndex)) Show(GoalText(goalIndex), std::move(goal));
}

void UIBattleGoal::ShowGoalStar(int goalIndex, bool show) {
  if (IsValid(goalIndex)) SetActive(Star(goalIndex), show);
}

void UIBattleGoal::ShowNormalGoal(bool show) {
  SetActive(m_Goal, show);
  // m_TrainGoal is a label, so its whole object is switched, the opposite way to m_Goal: true
  // shows the goals and hides the training text.
  if (m_TrainGoal) m_TrainGoal->GetGameObject()->SetActive(!show);
}

void UIBattleGoal::SetTrainGoal(std::string trainGoal) { Show(m_TrainGoal, std::move(trainGoal)); }

REFLECT(UIBattleGoal, type) {
  using Self = UIBattleGoal;
  type.Saved("m_StageName", &Self::m_StageName);
  type.Saved("m_txtGoal1", &Self::m_txtGoal1);
  type.Saved("m_txtGoal2", &Self::m_txtGoal2);
  type.Saved("m_txtGoal3", &Self::m_txtGoal3);
  type.Saved("m_star1", &Self::m_star1);
  type.Saved("m_star2", &Self::m_star2);
  type.Saved("m_star3", &Self::m_star3);
  type.Saved("m_Goal", &Self::m_Goal);
  type.Saved("m_TrainGoal", &Self::m_TrainGoal);
  type.Method("SetStageName", &Self::SetStageName);
  type.Method("SetGoal", &Self::SetGoal);
  type.Method("ShowGoalStar", &Self::ShowGoalStar);
  type.Method("ShowNormalGoal", &Self::ShowNormalGoal);
  type.Method("SetTrainGoal", &Self::SetTrainGoal);
}

}  // namespace GamePlay
