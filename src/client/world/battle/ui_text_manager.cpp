/*
 * Shows floating battle texts by reusing pooled instances. A Show call checks CanShow and takes a
 * text from Spawn, which prefers an idle one in the type's queue and otherwise has Make
 * instantiate a template; it then hands over position and content. Recycle is the way back: it
 * moves the text aside, queues it under its own type and drops it from m_ActiveTexts. Initialize
 * must run with a root set before anything shows, and SetGameOver(true) stops new texts until
 * OnOpen or SetGameOver(false).
 */
#include "client/world/battle/ui_text_manager.h"

#include <algorithm>

#include "client/services/images/atlas_component.h"
#include "client/shell/game_main.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/template.h"
#include "runtime/scene/transform.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;
using Type = GameEnums::BattleTextType;

namespace {

// Far enough to the left to be out of every view.
constexpr float kHideDistance = 5000;

}  // namespace

// The queue must not be empty. Taking an item only advances head, and the list is cleared once
// head reaches its end: with three items head goes 1, 2, 3, then back to 0. The result is held by
// value because clear() destroys the slot it came from.
Handle<BattleText> UITextManager::Queue::Pop() {
  const Handle<BattleText> oldest = items[head++];
  if (head == items.size()) {
    items.clear();
    head = 0;
  }
  return oldest;
}

void UITextManager::Initialize() {
  m_Templates.clear();
  for (const BattleTextTemplateEntry& entry : m_TemplateList) {
    // A later entry of the same type replaces an earlier one. An entry without a template is left
    // out, so Make falls back for its type.
    if (entry.Template) m_Templates[entry.Type] = entry.Template;
  }
  m_Initialized = bool(m_Root);
}

void UITextManager::OnClose() {
  // Over a copy, last first: each recycle takes the text out of the list.
  const std::vector<Handle<BattleText>> active = m_ActiveTexts;
  for (auto text = active.rbegin(); text != active.rend(); ++text) Recycle(*text);
  // Recycle returns early on a null or already recycled handle without erasing it; this drops such
  // leftovers.
  m_ActiveTexts.clear();
}

std::vector<Handle<BattleText>> UITextManager::Pooled(Type type) const {
  const auto pool = m_Cache.find(type);
  if (pool == m_Cache.end()) return {};
  return {pool->second.items.begin() + static_cast<ptrdiff_t>(pool->second.head), pool->second.items.end()};
}

Handle<BattleText> UITextManager::Make(Type type) {
  auto found = m_Templates.find(type);
  // A type with no template of its own borrows the one for Damage; only when that is missing too
  // does Make give up.
  if (found == m_Templates.end() || !found->second) found = m_Templates.find(Type::Damage);
  if (found == m_Templates.end() || !found->second) {
    Log::Warning("UITextManager: missing template for {}", EnumName(type));
    return nullptr;
  }
  const Handle<GameObject> instance = Instantiate(found->second, m_Root);
  const Handle<BattleText> text = instance ? instance->GetComponent<BattleText>() : nullptr;
  if (!text) {
    Log::Warning("UITextManager: template for {} has no BattleText component", EnumName(type));
    if (instance) Destroy(instance);
    return nullptr;
  }
  text->Init(this);
  return text;
}

Handle<BattleText> UITextManager::Spawn(Type type) {
  // Indexing creates the queue on a type's first request, which is what lets Recycle find it
  // later.
  Queue& pool = m_Cache[type];
  Handle<BattleText> text;
  while (!text && !pool.Empty()) text = pool.Pop();
  if (!text) text = Make(type);
  if (!text) return nullptr;
  // A reused text may still carry the flag of its last showing. ShowNumber leaves this reset in
  // place when it gets no crit.
  text->SetCritical(false);
  text->GetTransform()->SetAsLastSibling();
  if (std::ranges::find(m_ActiveTexts, text) == m_ActiveTexts.end()) m_ActiveTexts.push_back(text);
  return text;
}

void UITextManager::Recycle(Handle<BattleText> battleText) {
  // Taken back once: a text that its host recycled must not recycle itself again when its clip ends.
  if (!battleText || battleText->IsRecycled()) return;
  // Set before the rest, so that a further call for the same text stops at the guard above and
  // cannot queue it twice.
  battleText->SetRecycled(true);
  const auto transform = battleText->GetTransform();
  transform->SetPosition(transform->Position() - Vector3(kHideDistance, 0, 0));
  // The queue is picked by the text's own type, not by the one Spawn was asked for. If that type
  // has no queue, a warning is logged and one is made, so the text is still kept for reuse.
  auto pool = m_Cache.find(battleText->GetType());
  if (pool == m_Cache.end()) {
    Log::Warning("{} and type {} mismatch", battleText->Name(), EnumName(battleText->GetType()));
    pool = m_Cache.try_emplace(battleText->GetType()).first;
  }
  pool->second.Push(battleText);
  battleText->OnHide();
  std::erase(m_ActiveTexts, battleText);
}

void UITextManager::ShowNumber(Type type, int64_t value, std::optional<bool> crit, float x, float y, float z) {
  if (!CanShow()) return;
  const Handle<BattleText> text = Spawn(type);
  if (!text) return;
  if (crit) text->SetCritical(*crit);
  text->Show(x, y, z, std::to_string(value));
}

// Negated in 64 bits, so that the least integer shows without a sign.
void UITextManager::ShowDamageNum(int value, bool crit, float x, float y, float z) {
  // A value of 120 shows as -120, and one of -2147483648 as 2147483648, which an int could not
  // hold.
  ShowNumber(Type::Damage, -static_cast<int64_t>(value), crit, x, y, z);
}

void UITextManager::ShowHealNum(int value, float x, float y, float z) { ShowNumber(Type::Heal, value, {}, x, y, z); }

void UITextManager::ShowShieldNum(int value, float x, float y, float z) {
  ShowNumber(Type::Shield, value, {}, x, y, z);
}

void UITextManager::ShowEnergyNum(int value, float x, float y, float z) {
  ShowNumber(Type::Energy, value, {}, x, y, z);
}

void UITextManager::ShowWeakNum(int value, bool crit, float x, float y, float z) {
  ShowNumber(Type::Weak, value, crit, x, y, z);
}

void UITextManager::ShowResistNum(int value, bool crit, float x, float y, float z) {
  ShowNumber(Type::Resist, value, crit, x, y, z);
}

void UITextManager::ShowBattleText(Type type, float x, float y, float z, std::string value, bool crit) {
  if (!CanShow()) return;
  const Handle<BattleText> text = Spawn(type);
  if (!text) return;
  text->SetCritical(crit);
  text->Show(x, y, z, std::move(value));
}

void UITextManager::ShowBattleImage(Type type, float x, float y, float z, std::string value, bool crit) {
  if (!CanShow()) return;
  const Handle<BattleText> text = Spawn(type);
  if (!text) return;
  text->SetCritical(crit);
  // The value serves as a sprite name first; with no atlas, or no sprite found under that name, it
  // is shown as plain text instead.
  const Handle<Sprite> sprite = GameMain::Atlas ? GameMain::Atlas->GetSprite(m_AtlasName, value) : nullptr;
  if (sprite) {
    text->ShowImage(x, y, z, sprite);
  } else {
    text->Show(x, y, z, std::move(value));
  }
}

REFLECT(BattleTextTemplateEntry, type) {
  type.SavedAndField("Type", &BattleTextTemplateEntry::Type);
  type.SavedAndField("Template", &BattleTextTemplateEntry::Template);
}

REFLECT(UITextManager, type) {
  using Self = UITextManager;
  type.Saved("m_Root", &Self::m_Root);
  type.Saved("m_AtlasName", &Self::m_AtlasName);
  type.Saved("m_TemplateList", &Self::m_TemplateList);
  type.Method("Initialize", &Self::Initialize);
  type.Method("OnOpen", &Self::OnOpen);
  type.Method("OnClose", &Self::OnClose);
  type.Method("SetGameOver", &Self::SetGameOver);
  type.Method("ShowDamageNum", &Self::ShowDamageNum);
  type.Method("ShowHealNum", &Self::ShowHealNum);
  type.Method("ShowShieldNum", &Self::ShowShieldNum);
  type.Method("ShowEnergyNum", &Self::ShowEnergyNum);
  type.Method("ShowWeakNum", &Self::ShowWeakNum);
  type.Method("ShowResistNum", &Self::ShowResistNum);
  type.Method("ShowBattleText", &Self::ShowBattleText);
  type.Method("ShowBattleImage", &Self::ShowBattleImage);
  type.Method("Recycle", &Self::Recycle);
  type.Method("CanShow", &Self::CanShow);
}

}  // namespace GamePlay
