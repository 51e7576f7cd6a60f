#pragma once

#include <string>

#include "runtime/scene/behaviour.h"

namespace Runtime {
class TextMesh;
}

namespace GamePlay {

// The goal panel of the battle UI: the stage's name and either up to three goals, each with a star that lights when it
// is met, or one training goal. The battle scripts fill it.
class UIBattleGoal final : public Runtime::Behaviour {
 public:
  void SetStageName(std::string stageName);
  // Goals count from 1.
  void SetGoal(int goalIndex, std::string goal);
  void ShowGoalStar(int goalIndex, bool show);
  void ShowNormalGoal(bool show);
  void SetTrainGoal(std::string trainGoal);

 private:
  REFLECTED(UIBattleGoal);

  // Warns of any other index.
  static bool IsValid(int goalIndex);
  const Runtime::Handle<Runtime::TextMesh>& GoalText(int goalIndex) const;
  const Runtime::Handle<Runtime::GameObject>& Star(int goalIndex) const;

  Runtime::Handle<Runtime::TextMesh> m_StageName;
  Runtime::Handle<Runtime::TextMesh> m_txtGoal1, m_txtGoal2, m_txtGoal3;
  Runtime::Handle<Runtime::GameObject> m_star1, m_star2, m_star3;
  Runtime::Handle<Runtime::GameObject> m_Goal;
  Runtime::Handle<Runtime::TextMesh> m_TrainGoal;
};

}  // namespace GamePlay
