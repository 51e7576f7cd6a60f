#pragma once

#include "client/ui/framework/forms/ui_form_base.h"
#include "runtime/core/maths/color.h"

namespace Engine {

// The logic of the screen's fade mask: a timed colour change of the full-screen image on the form's root.
class UIMask final : public UIFormBase {
 public:
  void OnInit(const Runtime::Value& userData) override;
  void OnClose(bool isShutdown, const Runtime::Value& userData) override;

  // Stops a change that runs, and goes from the image's colour to this one.
  void StartGradient(Runtime::Color color);
  void StopGradient();
  void SetGradientDuration(float duration) { m_GradientDuration = duration; }
  float GradientDuration() const { return m_GradientDuration; }
  void SetColor(Runtime::Color color);
  Runtime::Color GetColor() const;
  void ResetToBlack();
  void ResetToTransparent();
  bool IsGradientActive() const { return m_IsGradientActive; }

  Runtime::Action OnGradientStart;
  Runtime::Action OnGradientEnd;
  Runtime::Action OnGradientComplete;

 private:
  REFLECTED(UIMask);

  static Runtime::Routine Gradient(Runtime::Handle<UIMask> mask, Runtime::Color end);

  Runtime::Handle<Runtime::Image> m_Image;
  float m_GradientDuration = 2;
  Runtime::RoutineHandle m_Gradient;
  bool m_IsGradientActive = false;
  Runtime::Color m_EndColor;
};

}  // namespace Engine
