#pragma once

#include <string>
#include <vector>

#include "client/ui/framework/forms/ui_form_base.h"
#include "runtime/toolkit/events/handlers.h"

namespace Engine {
class UIText;
}

namespace Framework {
struct ResourceUpdateChangedEventArgs;
}

namespace Runtime {
class Image;
class Sprite;
}  // namespace Runtime

namespace GamePlay {

// One character card of the download screen: the keys of its texts and its two pictures.
struct SingleUILoadingRef {
  std::string RoleName;
  std::string JapaneseName;
  std::string CVName;
  std::string Desc;
  std::string SelfIntroduce;
  std::string DownloadComplete;
  std::string Etc;
  Runtime::Handle<Runtime::Sprite> Image;
  Runtime::Handle<Runtime::Sprite> Logo;
};

// The cards, in the order of the page dots.
struct UILoadingRef {
  std::vector<SingleUILoadingRef> UILoadingRefs;
};

// The download sub-form of the login screen, shown while the Update stage is current: the overall and the current
// file's progress, and a carousel of character cards that turns by itself every few seconds and follows a swipe.
class UILogin_UpdateGroup final : public Engine::UIFormBase,
                                  public Runtime::IBeginDragHandler,
                                  public Runtime::IDragHandler,
                                  public Runtime::IEndDragHandler {
 public:
  static constexpr float AnimDuration = 0.3f;
  static constexpr float AutoAnimGap = 3;

  void OnInit(const Runtime::Value& userData) override;
  void OnOpen(const Runtime::Value& userData) override;
  void OnClose(bool isShutdown, const Runtime::Value& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

  void OnBeginDrag(Runtime::PointerEventData& event) override;
  void OnDrag(Runtime::PointerEventData& event) override;
  void OnEndDrag(Runtime::PointerEventData& event) override;

  void OnBtnLoadingClicked(bool toRight) { DoFadeAnim(toRight, 0); }
  // To the next card, or with `toRight` to the one before. Refused while a slide or a drag runs.
  void DoFadeAnim(bool toRight, float startProgress = 0);
  // Back into place, from where the finger left it.
  void DoFadeInAnim(bool toRight, float startProgress);
  void RefreshDownloadCountText();
  void UpdateSingleCharacter();
  void InitData();
  void SetAlpha(float start, float end, float t);

  int CardIndex() const { return m_EllipseIdx; }
  bool IsAnimating() const { return m_DoingAnimation; }

 private:
  REFLECTED(UILogin_UpdateGroup);

  static Runtime::Routine FadeAnimImpl(Runtime::Handle<UILogin_UpdateGroup> self, bool toRight, float startProgress);
  static Runtime::Routine FadeInAnimImpl(Runtime::Handle<UILogin_UpdateGroup> self, bool toRight, float startProgress);
  static Runtime::Routine Slide(Runtime::Handle<UILogin_UpdateGroup> self, bool out, bool toRight, float startProgress);
  void StartAnimation(Runtime::Routine routine);
  void OnResourceUpdateChanged(const Framework::ResourceUpdateChangedEventArgs& event);
  void SetDot(int index, bool selected) const;
  int DotCount() const;
  void SetCardX(float x) const;
  float DragDistance(const Runtime::PointerEventData& event, float& signedDistance) const;

  UILoadingRef m_LoadingRef;
  Runtime::Handle<Runtime::Transform> m_Ellipses;
  Runtime::Handle<Runtime::Sprite> m_EllipseUnselected;
  Runtime::Handle<Runtime::Sprite> m_EllipseSelected;
  Runtime::Handle<Runtime::RectTransform> m_CharactorRoot;
  Runtime::Handle<Runtime::Image> m_Charactor;
  Runtime::Handle<Runtime::Image> m_Logo;
  Runtime::Handle<Runtime::Image> m_UpdateProgress;
  Runtime::Handle<Runtime::Image> m_CurrentProgress;
  Runtime::Handle<Engine::UIText> m_UpdateText;
  Runtime::Handle<Engine::UIText> m_SingleLoadingText;
  Runtime::Handle<Engine::UIText> m_SingleLoadingPercentText;
  Runtime::Handle<Engine::UIText> m_JPName;
  Runtime::Handle<Engine::UIText> m_RoleName;
  Runtime::Handle<Engine::UIText> m_CVName;
  Runtime::Handle<Engine::UIText> m_Desc;
  Runtime::Handle<Engine::UIText> m_DescContent;
  Runtime::Handle<Engine::UIText> m_DownloadComplete;
  Runtime::Handle<Engine::UIText> m_Etc;

  bool m_DoingAnimation = false;
  Runtime::RoutineHandle m_AnimCo;
  int m_EllipseIdx = 0;
  float m_AutoAnimAccumulation = 0;
  std::vector<Runtime::Handle<Runtime::Image>> m_FadeImages;
  std::vector<Runtime::Handle<Engine::UIText>> m_FadeTexts;
  float m_CharactorOffset = 0;
  Runtime::Vector2 m_DragStartPos;
  bool m_IsDragging = false;
  float m_ScaleFactor = 1;
  float m_DragThreshold = 0;
};

}  // namespace GamePlay
