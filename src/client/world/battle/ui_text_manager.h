#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/world/battle/battle_text.h"

namespace GamePlay {

struct BattleTextTemplateEntry {
  GameEnums::BattleTextType Type = GameEnums::BattleTextType::UnDefined;
  Runtime::Handle<Runtime::GameObject> Template;
};

// Floats the battle's numbers and words up from the units, on the battle UI. It keeps a template for each type of
// text and a pool of idle texts for each, and owns every text it has made: they are hidden by a move out of sight, not
// destroyed, so reuse rebuilds nothing.
class UITextManager final : public Runtime::Behaviour, public IBattleTextHost {
 public:
  using Type = GameEnums::BattleTextType;

  void Initialize();
  void OnOpen() { m_GameOver = false; }
  void OnClose();
  void SetGameOver(bool gameOver) { m_GameOver = gameOver; }

  void ShowDamageNum(int value, bool crit, float x, float y, float z);
  void ShowHealNum(int value, float x, float y, float z);
  void ShowShieldNum(int value, float x, float y, float z);
  void ShowEnergyNum(int value, float x, float y, float z);
  void ShowWeakNum(int value, bool crit, float x, float y, float z);
  void ShowResistNum(int value, bool crit, float x, float y, float z);
  void ShowBattleText(Type type, float x, float y, float z, std::string value, bool crit);
  void ShowBattleImage(Type type, float x, float y, float z, std::string value, bool crit);

  void Recycle(Runtime::Handle<BattleText> battleText) override;

  bool CanShow() const { return m_Initialized && !m_GameOver; }
  const std::vector<Runtime::Handle<BattleText>>& ActiveTexts() const { return m_ActiveTexts; }
  // The idle texts of a type, oldest first; none when it has no pool.
  std::vector<Runtime::Handle<BattleText>> Pooled(Type type) const;

 private:
  REFLECTED(UITextManager);

  Runtime::Handle<BattleText> Spawn(Type type);
  Runtime::Handle<BattleText> Make(Type type);
  void ShowNumber(Type type, int64_t value, std::optional<bool> crit, float x, float y, float z);

  Runtime::Handle<Runtime::Transform> m_Root;
  std::string m_AtlasName;
  std::vector<BattleTextTemplateEntry> m_TemplateList;

  std::map<Type, Runtime::Handle<Runtime::GameObject>> m_Templates;
  // First in, first out, over a list that keeps its room, so that a warm pool allocates nothing.
  struct Queue {
    std::vector<Runtime::Handle<BattleText>> items;
    size_t head = 0;

    bool Empty() const { return head == items.size(); }
    void Push(Runtime::Handle<BattleText> text) { items.push_back(text); }
    Runtime::Handle<BattleText> Pop();
  };

  std::map<Type, Queue> m_Cache;
  std::vector<Runtime::Handle<BattleText>> m_ActiveTexts;
  bool m_Initialized = false;
  bool m_GameOver = false;
};

}  // namespace GamePlay
