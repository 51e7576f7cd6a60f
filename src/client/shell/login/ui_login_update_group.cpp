/*
 * Shows the progress of the Update stage while a carousel of character cards passes by. OnUpdate
 * drives the LoadingManager and the overall bar, and resource events drive the bar and texts of
 * the current download. Cards change by a timer or by a swipe, and both end in the same slide
 * routines. m_DoingAnimation and m_IsDragging keep the two apart: a slide refuses to start during
 * a drag, and a drag during a slide. m_EllipseIdx selects both the card and its dot.
 */
#include "client/shell/login/ui_login_update_group.h"

#include <algorithm>
#include <cmath>

#include "client/services/localisation/loc.h"
#include "client/shell/game_main.h"
#include "client/shell/loading/loading_manager.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "framework/events/event_component.h"
#include "framework/resources/resource_events.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/image.h"

namespace GamePlay {

using namespace Runtime;
using Self = UILogin_UpdateGroup;
using Engine::Loc;

namespace {

// Ends a slide's state however its routine ends: a sub-form that is hidden during a slide stops the routine, and
// must not come back with a slide that never finishes.
struct SlideState {
  // In the body, `flag` names the reference parameter, so this sets the owner's bool and not the
  // pointer member.
  explicit SlideState(Handle<UILogin_UpdateGroup> owner, bool& flag) : owner(owner), flag(&flag) { flag = true; }
  // A copy would clear the flag when destroyed, while the slide is still running.
  SlideState(const SlideState&) = delete;
  ~SlideState() {
    // The flag lies inside the owner, so it may be written only while the handle still finds the
    // owner alive.
    if (owner) *flag = false;
  }
  Handle<UILogin_UpdateGroup> owner;
  bool* flag;
};

// Cards hold localisation keys, not texts; the key is looked up each time a card is shown.
void SetLocalized(const Handle<Engine::UIText>& label, const std::string& key) {
  if (label) label->SetText(Loc::GetString(key));
}

}  // namespace

// ---- Hooks ----

void UILogin_UpdateGroup::OnInit(const Value& userData) {
  UIFormBase::OnInit(userData);
  GetGameObject()->SetActive(false);
  if (m_CurrentProgress) m_CurrentProgress->SetFillAmount(0);

  const auto canvas = GetGameObject()->GetComponentInParent<Canvas>(true);
  // Falls back to 1 without a canvas, because pixel distances are divided by this factor later.
  m_ScaleFactor = canvas ? canvas->RootCanvas()->ScaleFactor() : 1;
  const auto canvasRect = canvas ? canvas->GetGameObject()->GetRectTransform() : nullptr;
  // A swipe must cover a fifth of the canvas width to change the card: 384 for a width of 1920.
  // Without a canvas it is 0, and the smallest movement is enough.
  m_DragThreshold = canvasRect ? 0.2f * canvasRect->GetRect().width : 0;
  // One screen width in pixels: how far a card travels in a slide, and the limit of a drag.
  m_CharactorOffset = static_cast<float>(Screen::Width());

  for (int index = 0; index < DotCount(); ++index) SetDot(index, index == m_EllipseIdx);
  InitData();
}

void UILogin_UpdateGroup::OnOpen(const Value& userData) {
  UIFormBase::OnOpen(userData);
  // Fills the count before the first event arrives, which may take a while.
  RefreshDownloadCountText();
  GameMain::Event->Subscribe(this, &Self::OnResourceUpdateChanged);
}

void UILogin_UpdateGroup::OnClose(bool isShutdown, const Value& userData) {
  UIFormBase::OnClose(isShutdown, userData);
  // On closing, the event component may be gone or the handler not subscribed, so both are checked
  // first.
  if (const auto events = GameMain::Event.Get(); events && events->Check(this, &Self::OnResourceUpdateChanged)) {
    events->Unsubscribe(this, &Self::OnResourceUpdateChanged);
  }
}

// The manager is updated before its stage is read, so the values shown belong to this frame. In
// any stage but Update, the texts, the bar and the card timer all stand still.
void UILogin_UpdateGroup::OnUpdate(float elapseSeconds, float) {
  const auto& loading = LoadingManager::Instance();
  loading->Update();
  const auto current = loading->GetCurrent();
  if (!current || current->Type != LoadingType::Update) return;

  const float progress = std::clamp(loading->GetCurrentProgress(), 0.0f, 1.0f);
  if (m_UpdateText) m_UpdateText->SetText(fmt::format("{:.1f}%", progress * 100));
  if (m_UpdateProgress) m_UpdateProgress->SetFillAmount(progress);
  // Also true for a stage with no tasks (0 of 0), so the label then appears at once. Nothing here
  // hides it again.
  if (current->CompletedCount >= current->TaskCount && m_DownloadComplete) {
    m_DownloadComplete->GetGameObject()->SetActive(true);
  }
  // Time counts only while the card is at rest. The sum goes back to zero when a card change or a
  // drag begins.
  if (!m_DoingAnimation && !m_IsDragging) m_AutoAnimAccumulation += elapseSeconds;
  if (m_AutoAnimAccumulation >= AutoAnimGap) DoFadeAnim(false, 0);
}

// ---- Progress ----

void UILogin_UpdateGroup::RefreshDownloadCountText() {
  if (!m_SingleLoadingText) return;
  const auto& loading = LoadingManager::Instance();
  // Bytes to mebibytes: 5242880 bytes with 3 of 10 tasks done gives "3/10  [5.0Mb]".
  const float megabytes = static_cast<float>(loading->UpdateTotalCompressedLength()) / (1 << 20);
  m_SingleLoadingText->SetText(
      fmt::format("{}/{}  [{:.1f}Mb]", loading->GetCurrentCompletedCount(), loading->GetCurrentTaskCount(), megabytes));
}

void UILogin_UpdateGroup::OnResourceUpdateChanged(const Framework::ResourceUpdateChangedEventArgs& event) {
  const int compressed = event.compressedLength;
  // An empty resource counts as finished. Returning here also keeps the zero from being divided by
  // below; the texts keep their last values.
  if (compressed == 0) {
    if (m_CurrentProgress) m_CurrentProgress->SetFillAmount(1);
    return;
  }
  // Keeps the share between 0 and 1. With 50 of 200 bytes done, the bar gets 0.25 and the text
  // "25.0%"; a current length of 250 is cut to 200. A negative total gives 0.
  const int done = event.currentLength < 0 ? 0 : std::min(event.currentLength, compressed);
  const auto share = [&](float scale) { return compressed < 0 ? 0 : static_cast<float>(done) * scale / compressed; };
  if (m_CurrentProgress) m_CurrentProgress->SetFillAmount(share(1));
  RefreshDownloadCountText();
  if (m_SingleLoadingPercentText) m_SingleLoadingPercentText->SetText(fmt::format("{:.1f}%", share(100)));
}

// ---- Cards ----

int UILogin_UpdateGroup::DotCount() const { return m_Ellipses ? m_Ellipses->ChildCount() : 0; }

// The range check also covers missing dots, since DotCount is 0 when m_Ellipses is not linked.
void UILogin_UpdateGroup::SetDot(int index, bool selected) const {
  if (index < 0 || index >= DotCount()) return;
  if (const auto dot = m_Ellipses->GetChild(index)->GetGameObject()->GetComponent<Image>()) {
    dot->SetSprite(selected ? m_EllipseSelected : m_EllipseUnselected);
  }
}

void UILogin_UpdateGroup::UpdateSingleCharacter() {
  const auto& cards = m_LoadingRef.UILoadingRefs;
  // The index wraps by the number of dots, not of cards. An index past the last card leaves the
  // previous card's pictures and texts in place, so each dot needs its card.
  if (m_EllipseIdx < 0 || m_EllipseIdx >= std::ssize(cards)) return;
  const SingleUILoadingRef& card = cards[m_EllipseIdx];
  for (const auto& [image, sprite] : {std::pair(m_Charactor, card.Image), std::pair(m_Logo, card.Logo)}) {
    if (!image) continue;
    image->SetSprite(sprite);
    // Sprites differ in size; without this, the new one would be stretched into the old one's
    // frame.
    image->SetNativeSize();
  }
  SetLocalized(m_JPName, card.JapaneseName);
  SetLocalized(m_RoleName, card.RoleName);
  SetLocalized(m_CVName, card.CVName);
  // The names cross here: m_Desc shows the card's SelfIntroduce, and m_DescContent its Desc.
  SetLocalized(m_Desc, card.SelfIntroduce);
  SetLocalized(m_DescContent, card.Desc);
}

// Shows the current card and gathers the images and texts under the card's root for SetAlpha.
// Graphics added under the root later do not fade until this runs again.
void UILogin_UpdateGroup::InitData() {
  UpdateSingleCharacter();
  m_FadeImages.clear();
  m_FadeTexts.clear();
  if (m_CharactorRoot) {
    m_FadeImages = m_CharactorRoot->GetGameObject()->GetComponentsInChildren<Image>();
    m_FadeTexts = m_CharactorRoot->GetGameObject()->GetComponentsInChildren<Engine::UIText>();
  }
  if (m_LoadingRef.UILoadingRefs.empty()) return;
  // These two labels come from the first card only and do not change with the slides.
  const SingleUILoadingRef& first = m_LoadingRef.UILoadingRefs.front();
  SetLocalized(m_DownloadComplete, first.DownloadComplete);
  SetLocalized(m_Etc, first.Etc);
}

// Blends from start to end by t and sets the result on every gathered graphic, keeping its colour:
// (1, 0, 0.25) gives an alpha of 0.75.
void UILogin_UpdateGroup::SetAlpha(float start, float end, float t) {
  const float alpha = std::clamp(start + (end - start) * t, 0.0f, 1.0f);
  for (const auto& image : m_FadeImages) {
    if (!image) continue;
    Color color = image->GetColor();
    color.a = alpha;
    image->SetColor(color);
  }
  for (const auto& text : m_FadeTexts) {
    if (!text) continue;
    Color color = text->GetColor();
    color.a = alpha;
    text->SetColor(color);
  }
}

void UILogin_UpdateGroup::SetCardX(float x) const {
  if (m_CharactorRoot) m_CharactorRoot->SetAnchoredPosition({x, m_CharactorRoot->AnchoredPosition().y});
}

// ---- Slides ----

void UILogin_UpdateGroup::DoFadeAnim(bool toRight, float startProgress) {
  if (m_DoingAnimation || m_IsDragging) return;
  StartAnimation(FadeAnimImpl(this, toRight, startProgress));
}

void UILogin_UpdateGroup::DoFadeInAnim(bool toRight, float startProgress) {
  if (m_DoingAnimation || m_IsDragging) return;
  StartAnimation(FadeInAnimImpl(this, toRight, startProgress));
}

void UILogin_UpdateGroup::StartAnimation(Routine routine) {
  // The earlier routine is stopped before the next one starts, so that two never move the card at
  // once.
  if (m_AnimCo) m_AnimCo.Stop();
  m_AnimCo = StartRoutine(std::move(routine));
}

// Moves on by one card: the old one slides out, the content is swapped, and the new one slides in.
// Going right shows the previous card, going left the next, and the index wraps: with four dots, 3
// goes on to 0, and 0 goes back to 3. No dot is lit until the new card has arrived.
Routine UILogin_UpdateGroup::FadeAnimImpl(Handle<UILogin_UpdateGroup> self, bool toRight, float startProgress) {
  self->m_AutoAnimAccumulation = 0;
  self->SetDot(self->m_EllipseIdx, false);
  const SlideState sliding(self, self->m_DoingAnimation);
  const int last = self->DotCount() - 1;
  self->m_EllipseIdx += toRight ? -1 : 1;
  if (self->m_EllipseIdx < 0) self->m_EllipseIdx = last;
  if (self->m_EllipseIdx > last) self->m_EllipseIdx = 0;
  co_await Slide(self, true, toRight, startProgress);
  // Between the two slides the card has faded out and is off to the side, so the swap is not seen.
  self->UpdateSingleCharacter();
  // Starts from 0 even after a swipe, as the share already dragged counts only for the outgoing
  // card.
  co_await Slide(self, false, toRight, 0);
  self->SetDot(self->m_EllipseIdx, true);
}

// Brings the same card back to its place after a swipe that was too short; index, dot and content
// stay.
Routine UILogin_UpdateGroup::FadeInAnimImpl(Handle<UILogin_UpdateGroup> self, bool toRight, float startProgress) {
  const SlideState sliding(self, self->m_DoingAnimation);
  co_await Slide(self, false, toRight, startProgress);
}

// Out, the card leaves towards `toRight` and fades; in, it comes from the other side.
Routine UILogin_UpdateGroup::Slide(Handle<UILogin_UpdateGroup> self, bool out, bool toRight, float startProgress) {
  const float distance = toRight ? self->m_CharactorOffset : -self->m_CharactorOffset;
  // A start above 0 shortens the slide in proportion; a start of 1 skips the loop, and the card
  // stays where it is.
  float t = startProgress * AnimDuration;
  while (t < AnimDuration) {
    t += Time::Delta();
    // The last frame usually overshoots the duration. Clamping makes the slide end exactly at its
    // target, which is position 0 and full alpha for an incoming card.
    const float q = std::clamp(t / AnimDuration, 0.0f, 1.0f);
    self->SetCardX((out ? q : q - 1) * distance / self->m_ScaleFactor);
    out ? self->SetAlpha(1, 0, q) : self->SetAlpha(0, 1, q);
    co_await Wait::NextFrame();
  }
}

// ---- Swipes ----

float UILogin_UpdateGroup::DragDistance(const PointerEventData& event, float& signedDistance) const {
  const float dx = event.position.x - m_DragStartPos.x;
  const float distance = std::min(std::abs(dx), m_CharactorOffset);
  signedDistance = dx < 0 ? -distance : distance;
  return dx;
}

void UILogin_UpdateGroup::OnBeginDrag(PointerEventData& event) {
  // A drag refused here never sets m_IsDragging, so the rest of the same gesture is ignored too,
  // even if the slide ends meanwhile.
  if (!GetGameObject()->IsActiveInHierarchy() || m_DoingAnimation) return;
  m_DragStartPos = event.position;
  m_IsDragging = true;
  m_AutoAnimAccumulation = 0;
}

void UILogin_UpdateGroup::OnDrag(PointerEventData& event) {
  if (!m_IsDragging || m_DoingAnimation) return;
  float moved = 0;
  DragDistance(event, moved);
  // The pointer moves in pixels and the card in canvas units: at a scale factor of 2, 300 pixels
  // move it by 150.
  SetCardX(moved / m_ScaleFactor);
  SetAlpha(1, 0, std::abs(moved) / m_CharactorOffset);
}

void UILogin_UpdateGroup::OnEndDrag(PointerEventData& event) {
  if (!m_IsDragging) return;
  // Cleared before the slide is asked for, since DoFadeAnim and DoFadeInAnim refuse while a drag
  // is on.
  m_IsDragging = false;
  if (m_DoingAnimation) return;
  float moved = 0;
  const float dx = DragDistance(event, moved);
  const float share = std::abs(moved) / m_CharactorOffset;
  // Pixels against canvas units, as the screen always has compared them.
  if (std::abs(moved) > m_DragThreshold) {
    // The slide takes over where the finger let go: dragged a quarter of the way, it starts at
    // 0.25 with the same position and alpha.
    DoFadeAnim(dx >= 0, share);
  } else {
    // The direction is reversed because an incoming card arrives from the side opposite to
    // toRight. With a limit of 1000 and a drag of 100 to the right, the slide starts at 0.9 going
    // left, which is position 100, and runs back to 0.
    DoFadeInAnim(dx < 0, 1 - share);
  }
}

REFLECT(SingleUILoadingRef, type) {
  using Card = SingleUILoadingRef;
  type.Constructor();
  // The list works because these members share one type; a member of another type needs its own
  // call, as the two sprites below do.
  for (const auto& [name, member] :
       {std::pair("RoleName", &Card::RoleName), std::pair("JapaneseName", &Card::JapaneseName),
        std::pair("CVName", &Card::CVName), std::pair("Desc", &Card::Desc),
        std::pair("SelfIntroduce", &Card::SelfIntroduce), std::pair("DownloadComplete", &Card::DownloadComplete),
        std::pair("Etc", &Card::Etc)}) {
    type.SavedAndField(name, member);
  }
  type.SavedAndField("Image", &Card::Image);
  type.SavedAndField("Logo", &Card::Logo);
}

REFLECT(UILoadingRef, type) {
  type.Constructor();
  type.SavedAndField("UILoadingRefs", &UILoadingRef::UILoadingRefs);
}

REFLECT(UILogin_UpdateGroup, type) {
  type.Saved("m_LoadingRef", &Self::m_LoadingRef);
  type.Saved("m_Ellipses", &Self::m_Ellipses);
  type.Saved("m_EllipseUnselected", &Self::m_EllipseUnselected);
  type.Saved("m_EllipseSelected", &Self::m_EllipseSelected);
  type.Saved("m_CharactorRoot", &Self::m_CharactorRoot);
  type.Saved("m_Charactor", &Self::m_Charactor);
  type.Saved("m_Logo", &Self::m_Logo);
  type.Saved("m_UpdateProgress", &Self::m_UpdateProgress);
  type.Saved("m_CurrentProgress", &Self::m_CurrentProgress);
  type.Saved("m_UpdateText", &Self::m_UpdateText);
  type.Saved("m_SingleLoadingText", &Self::m_SingleLoadingText);
  type.Saved("m_SingleLoadingPercentText", &Self::m_SingleLoadingPercentText);
  type.Saved("m_JPName", &Self::m_JPName);
  type.Saved("m_RoleName", &Self::m_RoleName);
  type.Saved("m_CVName", &Self::m_CVName);
  type.Saved("m_Desc", &Self::m_Desc);
  type.Saved("m_DescContent", &Self::m_DescContent);
  type.Saved("m_DownloadComplete", &Self::m_DownloadComplete);
  type.Saved("m_Etc", &Self::m_Etc);
  type.Method("OnBtnLoadingClicked", &Self::OnBtnLoadingClicked);
  // The default is for startProgress: left out, the slide starts from rest. DoFadeInAnim has no
  // default, so its start must be given.
  type.Method("DoFadeAnim", &Self::DoFadeAnim, Defaults(0.0f));
  type.Method("DoFadeInAnim", &Self::DoFadeInAnim);
  type.Method("RefreshDownloadCountText", &Self::RefreshDownloadCountText);
  type.Method("UpdateSingleCharacter", &Self::UpdateSingleCharacter);
  type.Method("InitData", &Self::InitData);
  type.Method("SetAlpha", &Self::SetAlpha);
  type.Property("CardIndex", &Self::CardIndex);
}

}  // namespace GamePlay
