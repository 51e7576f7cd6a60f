/*
 * Runs the effect screens as coroutines that may be overtaken while they wait. Each run draws a
 * number from BeginSequence and goes on after a wait only if the screen still exists and the
 * number is still the current one; a newer run or a story exit raises the number and so retires
 * the old run. The coroutines are static and take a handle, since the screen can be destroyed
 * meanwhile. In the fading and camera screens m_IsFading turns a second run away, so code that
 * abandons a run has to clear that flag itself.
 */
#include "client/story/screens/effect_screens.h"

#include <cmath>

#include "framework/fablet/actors.h"
#include "framework/fablet/photo_render_feature.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/graphics/raw_image.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace GamePlay {

using namespace Runtime;
using Fablet::Engine;

// ---- Every effect screen ----

Task<> StoryEffectScreen::ChangeVisibility(bool visible, std::optional<float> duration, Fablet::AsyncToken token) {
  CustomUI::ChangeVisibility(visible, duration, token).KeepQuiet();
  return Task<>::Completed();
}

Task<bool> StoryEffectScreen::Hold(Handle<StoryEffectScreen> self, uint64_t sequence, float seconds) {
  // Cuts the rest below a millisecond: 0.0005 s becomes 0 and does not wait at all, and neither
  // does a negative time.
  const float milliseconds = std::trunc(seconds * 1000);
  if (milliseconds > 0) co_await Wait::Seconds(milliseconds / 1000);
  // Callers return on false without touching the screen, which may no longer exist.
  co_return self && self->IsCurrent(sequence);
}

// ---- The fading screens ----

void FadingScreenUI::SetAlpha(float alpha) const {
  if (!m_BlackScreen) return;
  Color color = m_BlackScreen->GetColor();
  color.a = alpha;
  m_BlackScreen->SetColor(color);
}

Task<> FadingScreenUI::TweenAlpha(float target, float duration) {
  // Stops the running tween first, so that two of them never write the alpha in turn. A duration
  // of about zero, or a missing image, then finishes without a tween.
  m_FadeTweener.Stop();
  if (!m_BlackScreen || Maths::Approximately(duration, 0)) {
    SetAlpha(target);
    return Task<>::Completed();
  }
  const auto image = m_BlackScreen;
  return m_FadeTweener.Run(image->GetColor().a, target, duration,
                           {image,
                            [image](float alpha) {
                              // The colour is read again at each step, so a tint changed during
                              // the fade is kept and only the alpha is overwritten.
                              Color color = image->GetColor();
                              color.a = alpha;
                              image->SetColor(color);
                            }},
                           IgnoreTimeScale(), image);
}

Task<> FadingScreenUI::PlayTweenAlpha(float alpha, float duration) {
  // The refused caller gets a finished task and does not wait for the fade that is running.
  if (m_IsFading) return Task<>::Completed();
  return FadeOnce(this, alpha, duration);
}

Task<> FadingScreenUI::FadeOnce(Handle<FadingScreenUI> self, float alpha, float duration) {
  const uint64_t sequence = self->BeginSequence();
  self->m_IsFading = true;
  co_await self->TweenAlpha(alpha, duration);
  // Only the current run may clear the flag; a retired one could otherwise clear it under a fade
  // that began later.
  if (self && self->IsCurrent(sequence)) self->m_IsFading = false;
}

Task<> FadingScreenUI::FadeInAndOut(std::string, float durationIn, float holdDuration, float durationOut) {
  if (m_IsFading) return Task<>::Completed();
  return InAndOut(this, durationIn, holdDuration, durationOut);
}

Task<> FadingScreenUI::InAndOut(Handle<FadingScreenUI> self, float durationIn, float holdDuration, float durationOut) {
  const uint64_t sequence = self->BeginSequence();
  self->m_IsFading = true;
  // The fade starts from the alpha the image has now, which need not be 0.
  co_await self->TweenAlpha(1, durationIn);
  // A retired run leaves the flag as it is, because whoever raised the number is responsible for
  // it.
  if (!self || !self->IsCurrent(sequence)) co_return;
  if (!co_await Hold(self, sequence, holdDuration)) co_return;
  co_await self->TweenAlpha(0, durationOut);
  if (!self || !self->IsCurrent(sequence)) co_return;
  self->m_IsFading = false;
  self->Hide();
}

void BlackWhiteScreenUI::Awake() {
  FadingScreenUI::Awake();
  // The image starts fully transparent, so nothing shows before a tint is set.
  if (m_BlackScreen) m_BlackScreen->SetColor(Color(0, 0, 0, 0));
}

void BlackWhiteScreenUI::SetParam(const std::string& tint, float fromAlpha, float toAlpha, float duration) {
  const auto color = Color::Parse(tint);
  if (m_IsFading || !color || !m_BlackScreen) return;
  // With fromAlpha 0 and toAlpha 0.6, a duration of 1 sets alpha 0 for the fade to start from,
  // while a duration of 0 sets 0.6 directly.
  m_BlackScreen->SetColor(Color(color->r, color->g, color->b, duration > 0 ? fromAlpha : toAlpha));
}

void BlackWhiteScreenUI::PrepareForStoryExit() {
  // The number goes up before the tween stops, so a run that wakes up after this finds itself
  // retired.
  AbandonSequence();
  m_FadeTweener.Stop();
  // The retired run will not clear the flag, and a flag left set would refuse each fade of the
  // next story.
  m_IsFading = false;
  if (m_BlackScreen) m_BlackScreen->SetColor(Color(0, 0, 0, 0));
  Hide();
}

void RecallUI::SetParam(float param) {
  // The values 1 and 2 are compared exactly, so 0.5 shows no picture. All three are set on each
  // call, which also turns off the picture shown before.
  const std::pair<Handle<Graphic>, bool> pictures[] = {
      {m_Image, param <= 0}, {m_ImageNew, param == 1}, {m_ImageNewChara, param == 2}};
  for (const auto& [picture, shown] : pictures) {
    if (picture) picture->GetGameObject()->SetActive(shown);
  }
}

// ---- The subheading ----

void SubheadingUI::AddMessage(Fablet::LocalizableText title, Fablet::LocalizableText content) {
  // The old texts are released while the members still hold them, before the new ones are moved
  // in.
  m_Title.Release(this);
  m_Content.Release(this);
  m_Title = std::move(title);
  m_Content = std::move(content);
  if (m_TitleMessageText) m_TitleMessageText->SetText(m_Title.ToString());
  if (m_ContentMessageText) m_ContentMessageText->SetText(m_Content.ToString());
}

Task<> SubheadingUI::ShowUI(float duration) { return ShowFor(this, duration); }

Task<> SubheadingUI::ShowFor(Handle<SubheadingUI> self, float duration) {
  // A second call retires the first, which then returns without hiding: a call for 3 s followed 2
  // s later by another for 3 s hides the screen at 5 s, not at 3.
  const uint64_t sequence = self->BeginSequence();
  self->Show();
  if (!co_await Hold(self, sequence, duration)) co_return;
  self->Hide();
}

// ---- The camera ----

void ImitationCameraUI::Awake() {
  StoryEffectScreen::Awake();
  Init();
}

void ImitationCameraUI::OnDestroy() {
  // No tween may go on writing to the parts of the screen once it is being destroyed.
  StopTweens();
  if (const auto feature = Fablet::PhotoRenderFeature::Instance()) feature->SetActive(false);
  Release();
  StoryEffectScreen::OnDestroy();
}

void ImitationCameraUI::SetParams(float total, float maskWidth, float maskHeight, float imageWidth, float imageHeight,
                                  float fadeDuration, float holdDuration) {
  // The sizes apply at once, but the times are only stored; Run reads each of them when it reaches
  // the step that uses it, so they should be set before FadeInAndOut.
  totalTime = total;
  m_FadeDuration = fadeDuration;
  m_HoldDuration = holdDuration;
  if (m_RawImage) m_RawImage->GetGameObject()->GetRectTransform()->SetSizeDelta({imageWidth, imageHeight});
  if (mask) mask->GetRectTransform()->SetSizeDelta({maskWidth, maskHeight});
}

// Brings back the state a run starts from. It also undoes the last run, which shrinks the
// background to nothing and leaves the frame active.
void ImitationCameraUI::Init() {
  if (m_TranBg) {
    m_TranBg->SetLocalScale(Vector3::One());
    m_TranBg->SetPosition(Vector3());
  }
  if (m_RawImage) m_RawImage->SetColor(Color(0, 0, 0, 0));
  if (mask) mask->SetActive(false);
}

void ImitationCameraUI::StopTweens() {
  m_FadeTweener.Stop();
  m_BgTweener.Stop();
  m_TranBgTweener.Stop();
  m_AnimaTweener.Stop();
}

void ImitationCameraUI::Release() {
  // The image lets go of the texture before the feature releases it, so it is not left showing a
  // released one.
  if (m_RawImage) m_RawImage->SetTexture(nullptr);
  if (const auto feature = Fablet::PhotoRenderFeature::Instance()) {
    feature->SetActive(false);
    feature->settings.targetCamera = nullptr;
    feature->ReleaseRenderTexture();
  }
}

Task<> ImitationCameraUI::FadeInAndOut() {
  if (m_IsFading) return Task<>::Completed();
  return Run(this, BeginSequence());
}

Task<> ImitationCameraUI::Run(Handle<ImitationCameraUI> self, uint64_t sequence) {
  const auto current = [self, sequence] { return self && self->IsCurrent(sequence); };
  self->m_IsFading = true;
  self->Init();
  const bool unscaled = self->IgnoreTimeScale();
  if (const auto background = self->m_TranBg) {
    // With a step of 30 the background goes to (30, 0), (30, 30), (-30, 30) and (0, 30) from its
    // start. Each leg takes a quarter of totalTime, so the third, twice as long, moves twice as
    // fast.
    const Vector3 legs[] = {{kPanStep, 0, 0}, {0, kPanStep, 0}, {-2 * kPanStep, 0, 0}, {kPanStep, 0, 0}};
    for (const Vector3& leg : legs) {
      // Each leg begins where the last one ended, so the offsets add up.
      const Vector3 from = background->LocalPosition();
      co_await self->m_TranBgTweener.Run(from, from + leg, self->totalTime * 0.25f,
                                         {background, [background](Vector3 at) { background->SetLocalPosition(at); }},
                                         unscaled, background);
      if (!current()) co_return;
    }
  }
  if (!co_await Hold(self, sequence, kBeforeFlash)) co_return;
  if (const auto flash = self->m_Bg) {
    co_await self->m_BgTweener.Run(Color::White(), Color(1, 1, 1, 0), kFlashSeconds,
                                   {flash, [flash](Color color) { flash->SetColor(color); }}, unscaled, flash);
    if (!current()) co_return;
  }
  // Hides the background by scaling it to zero; Init gives it its size back.
  if (self->m_TranBg) self->m_TranBg->SetLocalScale(Vector3());

  const auto feature = Fablet::PhotoRenderFeature::Instance();
  const auto cameras = Engine::GetService<Fablet::CameraManager>();
  if (feature && cameras) {
    feature->settings.targetCamera = cameras->Camera();
    feature->SetActive(true);
    // The feature has to stay active across a frame before its texture is taken for the photo.
    co_await Wait::NextFrame();
    if (!current()) co_return;
    if (self->m_RawImage) self->m_RawImage->SetTexture(feature->RenderTexture());
    feature->SetActive(false);
  }

  // The photo starts opaque and black, and the tween to white below brings out its own colours.
  if (self->m_RawImage) self->m_RawImage->SetColor(Color::Black());
  if (self->mask) self->mask->SetActive(true);
  if (const auto frame = self->mask) {
    const auto transform = frame->GetTransform();
    // Not awaited, so the frame grows from 0 to full size while the picture brightens; both take
    // m_FadeDuration.
    self->m_AnimaTweener
        .Run(0, 1, self->m_FadeDuration,
             {transform, [transform](float scale) { transform->SetLocalScale({scale, scale, scale}); }}, unscaled,
             transform)
        .KeepQuiet();
  }
  if (const auto picture = self->m_RawImage) {
    co_await self->m_FadeTweener.Run(Color::Black(), Color::White(), self->m_FadeDuration,
                                     {picture, [picture](Color color) { picture->SetColor(color); }}, unscaled,
                                     picture);
    if (!current()) co_return;
  }
  // Without a picture there is no fade to wait for, and the hold begins at once.
  if (!co_await Hold(self, sequence, self->m_HoldDuration)) co_return;
  self->m_IsFading = false;
  self->Hide();
  self->Release();
}

void ImitationCameraUI::PrepareForStoryExit() {
  // As in the other exit, the number goes up first, so that a run waiting on a tween or a hold
  // cannot carry on into the next story.
  AbandonSequence();
  StopTweens();
  m_IsFading = false;
  Init();
  if (m_RawImage) m_RawImage->SetTexture(nullptr);
  Hide();
}

REFLECT(StoryEffectScreen, type) {}

REFLECT(FadingScreenUI, type) {
  type.Saved("m_BlackScreen", &FadingScreenUI::m_BlackScreen);
  type.Property("IsFading", &FadingScreenUI::IsFading);
}

REFLECT(BlackWhiteScreenUI, type) { type.Method("PrepareForStoryExit", &BlackWhiteScreenUI::PrepareForStoryExit); }

REFLECT(RecallUI, type) {
  type.Saved("m_Image", &RecallUI::m_Image);
  type.Saved("m_ImageNew", &RecallUI::m_ImageNew);
  type.Saved("m_ImageNewChara", &RecallUI::m_ImageNewChara);
}

REFLECT(SubheadingUI, type) {
  type.Saved("m_TitleMessageText", &SubheadingUI::m_TitleMessageText);
  type.Saved("m_ContentMessageText", &SubheadingUI::m_ContentMessageText);
}

REFLECT(ImitationCameraUI, type) {
  type.Saved("m_TranBg", &ImitationCameraUI::m_TranBg);
  type.Saved("m_Bg", &ImitationCameraUI::m_Bg);
  type.Saved("m_RawImage", &ImitationCameraUI::m_RawImage);
  type.Saved("mask", &ImitationCameraUI::mask);
  type.Saved("totalTime", &ImitationCameraUI::totalTime);
  type.Method("PrepareForStoryExit", &ImitationCameraUI::PrepareForStoryExit);
}

}  // namespace GamePlay
