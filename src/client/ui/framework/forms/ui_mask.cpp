/*
 * Fades the image's colour with a routine that takes one step each frame. StartGradient replaces a
 * running routine, and closing the form or jumping to black or transparent stops it first, so that
 * no later step writes over the new colour. SetColor alone does not stop it.
 */
#include "client/ui/framework/forms/ui_mask.h"

#include <algorithm>

#include "runtime/reflect/reflect.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/graphics/image.h"

namespace Engine {

using namespace Runtime;

void UIMask::OnInit(const Value& userData) {
  UIFormBase::OnInit(userData);
  if (!m_Image) m_Image = GetComponent<Image>();
  SetColor(Color::Black());
}

void UIMask::OnClose(bool isShutdown, const Value& userData) {
  StopGradient();
  UIFormBase::OnClose(isShutdown, userData);
}

void UIMask::SetColor(Color color) {
  if (m_Image) m_Image->SetColor(color);
}

Color UIMask::GetColor() const { return m_Image ? m_Image->GetColor() : Color(); }

void UIMask::StartGradient(Color color) {
  StopGradient();
  m_EndColor = color;
  m_Gradient = StartRoutine(Gradient(this, color));
}

void UIMask::StopGradient() {
  m_Gradient.Stop();
  m_Gradient = nullptr;
  // A stopped routine does not reach its own last lines, so the flag is cleared here too.
  m_IsGradientActive = false;
}

void UIMask::ResetToBlack() {
  StopGradient();
  SetColor({0, 0, 0, 1});
}

void UIMask::ResetToTransparent() {
  StopGradient();
  SetColor({0, 0, 0, 0});
}

Routine UIMask::Gradient(Handle<UIMask> mask, Color end) {
  mask->m_IsGradientActive = true;
  mask->OnGradientStart();
  // Read after OnGradientStart, so a colour which that action sets is where the fade begins.
  const Color start = mask->GetColor();
  // A duration of zero or less skips the loop: the end colour is set at once and nothing is
  // divided by zero.
  for (float elapsed = 0; elapsed < mask->m_GradientDuration;) {
    elapsed += Time::Delta();
    // A long frame can pass the end: 2.1 of 2 seconds gives 1.05, which is held at 1.
    const float t = std::clamp(elapsed / mask->m_GradientDuration, 0.f, 1.f);
    mask->SetColor(Color(start.ToVector() + (end.ToVector() - start.ToVector()) * t));
    co_await Wait::NextFrame();
  }
  mask->SetColor(end);
  mask->m_Gradient = nullptr;
  mask->OnGradientEnd();
  mask->OnGradientComplete();
  mask->m_IsGradientActive = false;
}

REFLECT(UIMask, type) {
  using Self = UIMask;
  type.Saved("m_Image", &Self::m_Image);
  type.SavedAndField("m_GradientDuration", &Self::m_GradientDuration);
  type.Field("OnGradientStart", &Self::OnGradientStart);
  type.Field("OnGradientEnd", &Self::OnGradientEnd);
  type.Field("OnGradientComplete", &Self::OnGradientComplete);
  type.Property("IsGradientActive", &Self::IsGradientActive);
  type.Method("StartGradient", &Self::StartGradient);
  type.Method("StopGradient", &Self::StopGradient);
  type.Method("SetGradientDuration", &Self::SetGradientDuration);
  type.Method("SetColor", &Self::SetColor);
  type.Method("ResetToBlack", &Self::ResetToBlack);
  type.Method("ResetToTransparent", &Self::ResetToTransparent);
}

}  // namespace Engine
