#pragma once

#include <string>

#include "framework/fablet/ui.h"
#include "runtime/core/maths/color.h"
#include "runtime/core/maths/vector.h"
#include "runtime/motion/tween_runner.h"

namespace Runtime {
class Graphic;
class Image;
class RawImage;
class TextMesh;
class Transform;
}  // namespace Runtime

namespace GamePlay {

// What the effect screens share: showing and hiding start the engine's fade and complete at once, without waiting
// for it; each sequence they run is abandoned when the story ends, so that it cannot act on the next one.
class StoryEffectScreen : public Fablet::CustomUI {
 public:
  Runtime::Task<> ChangeVisibility(bool visible, std::optional<float> duration = std::nullopt,
                                   Fablet::AsyncToken token = {}) override;

 protected:
  // Waits whole milliseconds of game time; false when the sequence was abandoned meanwhile.
  static Runtime::Task<bool> Hold(Runtime::Handle<StoryEffectScreen> self, uint64_t sequence, float seconds);
  bool IsCurrent(uint64_t sequence) const { return m_Sequence == sequence; }
  uint64_t BeginSequence() { return ++m_Sequence; }
  void AbandonSequence() { ++m_Sequence; }

 private:
  uint64_t m_Sequence = 0;
};

// A full-screen image of one tint whose alpha fades: the base of the black-and-white and recall screens.
class FadingScreenUI : public StoryEffectScreen {
 public:
  // Ignored while a fade runs.
  Runtime::Task<> PlayTweenAlpha(float alpha, float duration);
  // In, a hold and out, then hidden. The text is not shown.
  Runtime::Task<> FadeInAndOut(std::string textToShow, float durationIn, float holdDuration, float durationOut);
  bool IsFading() const { return m_IsFading; }

 protected:
  Runtime::Task<> TweenAlpha(float target, float duration);
  void SetAlpha(float alpha) const;

  Runtime::Handle<Runtime::Image> m_BlackScreen;
  bool m_IsFading = false;
  Runtime::TweenRunner<float> m_FadeTweener;

 private:
  REFLECTED(FadingScreenUI);

  static Runtime::Task<> FadeOnce(Runtime::Handle<FadingScreenUI> self, float alpha, float duration);
  static Runtime::Task<> InAndOut(Runtime::Handle<FadingScreenUI> self, float durationIn, float holdDuration,
                                  float durationOut);
};

// Tints the story for the "blackwhite" command.
class BlackWhiteScreenUI final : public FadingScreenUI {
 public:
  using FadingScreenUI::SetParam;
  // The tint with the alpha the fade starts from, or at once the one it ends at. Ignored while fading, and for a tint
  // that is no colour.
  void SetParam(const std::string& tint, float fromAlpha, float toAlpha, float duration);
  void PrepareForStoryExit();

 protected:
  void Awake() override;

 private:
  REFLECTED(BlackWhiteScreenUI);
};

// A flashback: the fading image with one of three pictures.
class RecallUI final : public FadingScreenUI {
 public:
  // 0 or less the first picture, 1 the second, 2 the third; any other value none.
  void SetParam(float param) override;

 private:
  REFLECTED(RecallUI);

  // Pictures of either kind.
  Runtime::Handle<Runtime::Graphic> m_Image;
  Runtime::Handle<Runtime::Graphic> m_ImageNew;
  Runtime::Handle<Runtime::Graphic> m_ImageNewChara;
};

// A title and a line, shown for a while.
class SubheadingUI final : public StoryEffectScreen {
 public:
  void AddMessage(Fablet::LocalizableText title, Fablet::LocalizableText content);
  Runtime::Task<> ShowUI(float duration);

 private:
  REFLECTED(SubheadingUI);

  static Runtime::Task<> ShowFor(Runtime::Handle<SubheadingUI> self, float duration);

  Runtime::Handle<Runtime::TextMesh> m_TitleMessageText;
  Runtime::Handle<Runtime::TextMesh> m_ContentMessageText;
  Fablet::LocalizableText m_Title;
  Fablet::LocalizableText m_Content;
};

// A photo of the story: the viewfinder pans, the background flashes away, the story camera's picture grows out of a
// frame and stays a while, then the screen hides and lets go of the picture.
class ImitationCameraUI final : public StoryEffectScreen {
 public:
  static constexpr float kPanStep = 30;
  static constexpr float kBeforeFlash = 0.5f;
  static constexpr float kFlashSeconds = 0.2f;

  void SetParams(float totalTime, float maskWidth, float maskHeight, float imageWidth, float imageHeight,
                 float fadeDuration, float holdDuration);
  // Ignored while it runs.
  Runtime::Task<> FadeInAndOut();
  void PrepareForStoryExit();
  bool IsFading() const { return m_IsFading; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  REFLECTED(ImitationCameraUI);

  static Runtime::Task<> Run(Runtime::Handle<ImitationCameraUI> self, uint64_t sequence);
  void Init();
  void StopTweens();
  void Release();

  Runtime::Handle<Runtime::Transform> m_TranBg;
  Runtime::Handle<Runtime::Image> m_Bg;
  Runtime::Handle<Runtime::RawImage> m_RawImage;
  Runtime::Handle<Runtime::GameObject> mask;
  float totalTime = 1;
  float m_FadeDuration = 0;
  float m_HoldDuration = 0;
  bool m_IsFading = false;
  Runtime::TweenRunner<Runtime::Color> m_FadeTweener;
  Runtime::TweenRunner<Runtime::Color> m_BgTweener;
  Runtime::TweenRunner<Runtime::Vector3> m_TranBgTweener;
  Runtime::TweenRunner<float> m_AnimaTweener;
};

}  // namespace GamePlay
