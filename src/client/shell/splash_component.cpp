/*
 * Shows the canvas and the cover, plays the cover in the asked direction, and reports to the
 * caller when the play has ended.
 */
#include "client/shell/splash_component.h"

#include "client/ui/framework/widgets/ui_splash_screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/canvas.h"

namespace Engine {

using namespace Runtime;

void SplashComponent::Play(bool forward, Action callback) {
  if (!m_Splash) {
    if (callback) callback();
    return;
  }
  if (m_Canvas) m_Canvas->GetGameObject()->SetActive(true);
  m_Splash->GetGameObject()->SetActive(true);
  // The lambda keeps its own copies of the direction and the callback, since the play may end
  // after this call has returned.
  m_Splash->PlaySplash(forward, {this, [this, forward, callback] { OnPlayed(forward, callback); }});
}

void SplashComponent::OnPlayed(bool forward, const Action& callback) const {
  if (!forward) {
    if (m_Splash) m_Splash->GetGameObject()->SetActive(false);
    if (m_Canvas) m_Canvas->GetGameObject()->SetActive(false);
  }
  // Comes last, so that a callback that starts another play does not have its cover hidden again.
  if (callback) callback();
}

REFLECT(SplashComponent, type) {
  type.Saved("m_Splash", &SplashComponent::m_Splash);
  type.Saved("m_Canvas", &SplashComponent::m_Canvas);
  type.Method("Play", &SplashComponent::Play);
}

}  // namespace Engine
