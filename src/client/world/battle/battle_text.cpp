/*
 * Shows floating battle numbers, words and images over a world point and hands them back to their
 * host when their clip ends. The world-point calls meet in ShowAt, which projects the point to the
 * canvas, fills in the content through OnShow or ShowSprite and starts the clip. Update then
 * watches the clip and calls ReturnToHost once it no longer plays. BattleArtNumber hooks into
 * OnInit and OnShow to draw a number as one sprite per character. Init belongs before the first
 * show, since it sets the host and, for art numbers, the sprite prefix.
 */
#include "client/world/battle/battle_text.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "client/foundation/random_util.h"
#include "client/foundation/utils/texts.h"
#include "client/services/cameras/camera_manager.h"
#include "client/services/images/atlas_component.h"
#include "client/shell/event_ext.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "runtime/core/error.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/graphics/image.h"

namespace GamePlay {

using namespace Runtime;
using Type = GameEnums::BattleTextType;

namespace {

constexpr char kPaused[] = "BattlePaused";
// The ten digits, both signs and a few more.
constexpr size_t kCachedSprites = 16;
constexpr char kResumed[] = "BattleResumed";
// Of the jitter around the unit, in canvas units.
constexpr float kJitterX = 50;
constexpr float kJitterY = 30;

// Relies on the declaration order of the enum: a value inserted between AtkUp and Block counts as
// a status change too.
bool IsStatusChange(Type type) { return type >= Type::AtkUp && type <= Type::Block; }

// The prefix is joined with one character to name a sprite, so Damage and '5' give "dmg_5". A type
// without a case gets no prefix and is looked up by the bare character.
std::string_view PrefixOf(Type type) {
  switch (type) {
    case Type::Damage:
      return "dmg_";
    case Type::Critical:
      return "crit_";
    case Type::Heal:
      return "healing_";
    case Type::Energy:
      return "energy_";
    case Type::Shield:
      return "shield_";
    case Type::Weak:
      return "weak_";
    case Type::Resist:
      return "resist_";
    default:
      return "";
  }
}

void Show(const Handle<Image>& image, bool shown) {
  if (image) image->GetGameObject()->SetActive(shown);
}

}  // namespace

// Without a player or a default clip the name stays empty; PlayFromStart then does nothing and the
// next Update sends the text back.
void BattleText::Awake() {
  m_Animation = GetComponent<ClipPlayer>();
  if (m_Animation && m_Animation->DefaultClip()) m_AnimName = m_Animation->DefaultClip()->Name();
}

void BattleText::OnDestroy() {
  OnHide();
  // Only a text that has been through Listen has handlers to remove; the exchange also keeps a
  // second call from removing them again.
  if (!std::exchange(m_Listening, false)) return;
  EventExt::SafeUnsubscribe(kPaused, m_PausedHandler);
  EventExt::SafeUnsubscribe(kResumed, m_ResumedHandler);
}

void BattleText::Listen() {
  if (m_Listening) return;
  // The handlers are kept in members because OnDestroy has to pass the same ones to unsubscribe.
  m_PausedHandler = {this, &BattleText::OnBattlePaused};
  m_ResumedHandler = {this, &BattleText::OnBattleResumed};
  EventExt::Subscribe(kPaused, m_PausedHandler);
  EventExt::Subscribe(kResumed, m_ResumedHandler);
  m_Listening = true;
}

void BattleText::OnBattlePaused(const Value&, const std::shared_ptr<Framework::EventArgs>&) {
  if (m_IsSubscribed) Pause();
}

void BattleText::OnBattleResumed(const Value&, const std::shared_ptr<Framework::EventArgs>&) {
  if (m_IsSubscribed) Resume();
}

void BattleText::Init(Handle<Object> host) {
  m_Host = host;
  OnInit();
}

// The offset is in world units and is added before the projection, so its size on the canvas
// depends on the camera.
Vector3 BattleText::GetInitPrefix() const { return IsStatusChange(m_Type) ? Vector3(0, 1, 0) : Vector3(); }

void BattleText::Show(float x, float y, float z, int intValue) { ShowAt({x, y, z}, std::to_string(intValue)); }

void BattleText::Show(float x, float y, float z, std::string text) { ShowAt({x, y, z}, std::move(text)); }

void BattleText::ShowImage(float x, float y, float z, Handle<Sprite> sprite) { ShowAt({x, y, z}, sprite); }

void BattleText::ShowAt(Vector3 point, const std::variant<std::string, Handle<Sprite>>& content) {
  const auto* text = std::get_if<std::string>(&content);
  // Qualified because the member Show overloads hide the helper of the same name.
  GamePlay::Show(m_Image, text == nullptr);
  m_Recycled = false;
  const auto [place, inView] = Engine::CameraManager::Instance()->WorldToCanvas(point + GetInitPrefix());
  // A point out of view skips OnShow and the clip, so the content of the last show stays in place
  // while the text goes back.
  if (!inView) {
    ReturnToHost();
    return;
  }
  // A point that projects to (400, 300) lands between (350, 270) and (450, 330), which keeps texts
  // shown at one unit from stacking exactly.
  const Vector2 jitter(Engine::RandomUtil::RangeRandomFloat(-kJitterX, kJitterX),
                       Engine::RandomUtil::RangeRandomFloat(-kJitterY, kJitterY));
  if (const auto rect = GetRectTransform()) rect->SetAnchoredPosition(Vector2(place.x, place.y) + jitter);
  if (text) {
    OnShow(*text);
  } else {
    ShowSprite(std::get<Handle<Sprite>>(content));
  }
  PlayFromStart();
}

void BattleText::ShowSprite(Handle<Sprite> sprite) {
  // Goes through OnShow so that an image is also marked as showing and hears the battle's pause
  // and resume.
  OnShow("");
  if (!m_Image) return;
  m_Image->SetSprite(sprite);
  // Follows SetSprite because the native size is that of the sprite now set.
  m_Image->SetNativeSize();
}

// At full speed: a text taken back while the battle was paused would otherwise stand still for good.
void BattleText::PlayFromStart() {
  if (!m_Animation || m_AnimName.empty()) return;
  m_Animation->Stop(m_AnimName);
  if (const ClipStatePtr state = m_Animation->GetState(m_AnimName)) state->SetSpeed(1);
  m_Animation->Play(m_AnimName);
}

void BattleText::OnShow(const std::string& value) {
  if (m_Text) m_Text->SetText(value);
  // A text shown again without a hide in between is already marked, so only its content changes.
  if (m_IsSubscribed) return;
  Listen();
  m_IsSubscribed = true;
}

void BattleText::OnHide() { m_IsSubscribed = false; }

void BattleText::Update() {
  // Keeps a text that has gone back from being handed to the host again on every frame.
  if (m_Recycled) return;
  // Pause sets the clip's speed to 0 instead of stopping it, because a clip that no longer plays
  // sends the text back from here.
  if (m_Animation && !m_AnimName.empty() && m_Animation->IsPlaying(m_AnimName)) return;
  ReturnToHost();
}

void BattleText::ReturnToHost() {
  // The cast crosses from the engine object to the interface. It gives null for an object that is
  // no text host, and the text is then only marked as recycled.
  if (auto* host = dynamic_cast<IBattleTextHost*>(m_Host.Get())) host->Recycle(this);
  m_Recycled = true;
}

void BattleText::Pause() {
  if (!m_Animation || !m_Animation->IsPlaying(m_AnimName)) return;
  if (const ClipStatePtr state = m_Animation->GetState(m_AnimName)) state->SetSpeed(0);
}

void BattleText::Resume() {
  if (!m_Animation) return;
  if (const ClipStatePtr state = m_Animation->GetState(m_AnimName)) state->SetSpeed(1);
}

// A prefix saved on the component wins over the one derived from the type. Emptying the cache
// makes each Init look sprites up afresh, remembered misses included.
void BattleArtNumber::OnInit() {
  if (m_SpritePrefix.empty()) m_SpritePrefix = PrefixOf(m_Type);
  m_SpriteCache.clear();
  m_SpriteCache.reserve(kCachedSprites);
}

void BattleArtNumber::OnShow(const std::string& value) {
  BattleText::OnShow(value);
  int64_t number = 0;
  const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The parse must consume the whole string: "-12" passes, while "12a", "+12", " 12" and a number
  // too large for 64 bits are refused.
  if (value.empty() || failure != std::errc() || end != value.data() + value.size()) {
    throw Error("BattleArtNumber: '{}' is not a decimal integer", value);
  }
  const std::string characters = Engine::Utils::ToKMValue(number, GameEnums::ValuePrecision::All);
  size_t index = 0;
  // Digit places take characters in list order. With three characters and five digit places, the
  // first three are shown and the last two hidden; characters beyond the last place are not drawn.
  for (const ArtImage& place : m_Images) {
    if (!place.Image) continue;
    // The Crit place follows the flag from SetCritical, so that must be set before the show. Plus
    // and Dec places are left as they are.
    if (place.Type == ArtImageType::Crit) {
      place.Image->GetGameObject()->SetActive(IsCritical());
    } else if (place.Type == ArtImageType::Digit) {
      const bool shown = index < characters.size();
      place.Image->GetGameObject()->SetActive(shown);
      if (shown) place.Image->SetSprite(SpriteNamed(m_SpritePrefix + characters[index++]));
    }
  }
}

Handle<Sprite> BattleArtNumber::SpriteNamed(const std::string& name) {
  const auto cached = std::ranges::find(m_SpriteCache, name, &std::pair<std::string, Handle<Sprite>>::first);
  if (cached != m_SpriteCache.end()) return cached->second;
  Handle<Sprite> sprite;
  if (!m_Atlas.empty() && GameMain::Atlas) sprite = GameMain::Atlas->GetSprite(m_Atlas, name);
  // A null result is stored too, so a name without a sprite is not looked up again until OnInit
  // clears the list.
  m_SpriteCache.emplace_back(name, sprite);
  return sprite;
}

REFLECT(BattleText, type) {
  type.Saved("m_Type", &BattleText::m_Type);
  type.Saved("m_Text", &BattleText::m_Text);
  type.Saved("m_Image", &BattleText::m_Image);
  type.Property("Type", &BattleText::GetType);
  type.Method("SetCritical", &BattleText::SetCritical);
  // Both overloads are registered under one name and differ only in the type of the last argument.
  type.Method("Show", Overloaded<float, float, float, int>(&BattleText::Show));
  type.Method("Show", Overloaded<float, float, float, std::string>(&BattleText::Show));
  type.Method("ShowImage", &BattleText::ShowImage);
  type.Method("ShowSprite", &BattleText::ShowSprite);
  type.Method("Pause", &BattleText::Pause);
  type.Method("Resume", &BattleText::Resume);
  type.Method("GetInitPrefix", &BattleText::GetInitPrefix);
  type.Method("OnShow", &BattleText::OnShow);
  type.Method("OnHide", &BattleText::OnHide);
}

REFLECT_ENUM(ArtImageType, Digit, Crit, Plus, Dec)

REFLECT(ArtImage, type) {
  type.SavedAndField("Image", &ArtImage::Image);
  type.SavedAndField("Type", &ArtImage::Type);
}

REFLECT(BattleArtNumber, type) {
  type.Saved("m_Atlas", &BattleArtNumber::m_Atlas);
  type.Saved("m_SpritePrefix", &BattleArtNumber::m_SpritePrefix);
  type.Saved("m_Images", &BattleArtNumber::m_Images);
}

REFLECT(BattleLocalizedImage, type) {}

}  // namespace GamePlay
