/*
 * Drives a native web view that lies over the UI instead of being drawn by it. The first Load
 * creates the view, places it, subscribes to its events and hides it; the finished event then
 * shows it if the widget is still active. Disabling hides the view again, and destruction removes
 * the three handlers.
 */
#include "client/ui/framework/widgets/ui_web_view.h"

#include "client/services/cameras/camera_manager.h"
#include "client/ui/framework/binding/widget_type.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/web/web_view.h"

namespace Engine {

using Runtime::WebViewEdge;

void UIWebView::Load(const std::string& url) {
  // Set up lazily, so a widget that never loads a page creates no view. Later loads keep the frame
  // computed the first time.
  if (!m_WebView) SetUp();
  m_Url = url;
  // Cleared before every load, so Reload does not get the page out of the cache.
  m_WebView->CleanCache();
  m_WebView->Load(url);
}

void UIWebView::ClearCache() {
  if (m_WebView) m_WebView->CleanCache();
}

void UIWebView::SetUp() {
  m_WebView = Runtime::WebView::GetOrAdd(*GetGameObject());
  PlaceOverRect();
  m_WebView->SetBackgroundColor(Runtime::Color::Clear());
  m_WebView->PageFinished.Add({this, &UIWebView::OnPageFinished});
  m_WebView->ShouldClose.Add({this, &UIWebView::OnShouldClose});
  m_WebView->MessageReceived.Add({this, &UIWebView::OnMessageReceived});
  m_WebView->Hide(false, WebViewEdge::None, kTransitionSeconds);
}

// The UI is drawn by the camera of its canvas, which may be stacked on the world's: its corners reach the screen
// through that camera, and straight for an overlay canvas.
void UIWebView::PlaceOverRect() const {
  const auto rect = GetRectTransform();
  if (!rect) return;
  const auto corners = rect->WorldCorners();
  const auto canvas = Runtime::Canvas::At(GetTransform().Get());
  const auto toScreen = [&](Runtime::Vector3 corner) {
    if (canvas) return Runtime::RectUtility::WorldToScreenPoint(canvas->EventCamera(), corner);
    const auto point = CameraManager::Instance()->WorldToScreen(corner);
    return Runtime::Vector2(point.x, point.y);
  };
  // The corners run clockwise from the bottom left, so 1 is the top left and 3 the bottom right.
  const Runtime::Vector2 topLeft = toScreen(corners[1]);
  const Runtime::Vector2 bottomRight = toScreen(corners[3]);
  const Runtime::Vector2 screen = Runtime::Screen::Size();
  const Runtime::Vector2 native = Runtime::WebView::NativeScreenSize().ToFloat();
  const float sx = native.x / screen.x;
  const float sy = native.y / screen.y;
  // Screen points count y from the bottom and the frame counts it from the top, hence the flip.
  // With a 1000 by 500 screen, a 2000 by 1000 native one and corners (100, 400) and (600, 100),
  // the frame is x 200, y 200, width 1000, height 600.
  Runtime::WebView::SetFrame(
      m_WebView->ListenerName(), static_cast<int>(topLeft.x * sx), static_cast<int>((screen.y - topLeft.y) * sy),
      static_cast<int>((bottomRight.x - topLeft.x) * sx), static_cast<int>((topLeft.y - bottomRight.y) * sy));
}

// A page that finishes after the form was disabled or closed stays hidden.
void UIWebView::OnPageFinished(int, const std::string&) {
  if (IsActiveAndEnabled() && m_WebView) m_WebView->Show(false, WebViewEdge::None, kTransitionSeconds);
}

// Refuses each request of the view to close itself, so m_WebView stays usable.
void UIWebView::OnShouldClose(bool& mayClose) { mayClose = false; }

void UIWebView::OnMessageReceived(const std::string&) {}

void UIWebView::OnDisable() {
  if (m_WebView) m_WebView->Hide(false, WebViewEdge::None, kTransitionSeconds);
}

void UIWebView::OnDestroy() {
  if (!m_WebView) return;
  m_WebView->PageFinished.Remove({this, &UIWebView::OnPageFinished});
  m_WebView->ShouldClose.Remove({this, &UIWebView::OnShouldClose});
  m_WebView->MessageReceived.Remove({this, &UIWebView::OnMessageReceived});
}

REFLECT(UIWebView, type) {
  type.Method("Load", &UIWebView::Load);
  type.Method("Reload", &UIWebView::Reload);
}

ZUVI_WIDGET_KIND(UIWidgetType::WebView, UIWebView)

}  // namespace Engine
