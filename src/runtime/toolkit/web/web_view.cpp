#include "runtime/toolkit/web/web_view.h"

#include <algorithm>

#include "runtime/core/console.h"
#include "runtime/core/numbers.h"
#include "runtime/core/threads.h"
#include "runtime/input/input.h"
#include "runtime/net/http_client.h"
#include "runtime/net/url.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/texture.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/events/raycaster.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/graphics/raw_image.h"
#include "runtime/toolkit/web/web_document.h"
#include "runtime/toolkit/web/web_page.h"

namespace Runtime {
namespace {

constexpr float kFetchTimeout = 20;  // real seconds for each file of a page
constexpr double kPageSeconds = 60;  // for the page and all that it names, after which the rest is left out
constexpr float kWheelStep = 48;     // pixels of scroll for each notch of the wheel

bool IsWebScheme(const std::string& url) {
  const auto parsed = Runtime::Url::Parse(url);
  return parsed && (parsed->scheme == "http" || parsed->scheme == "https") && !parsed->host.empty();
}

// Places a child of the overlay over a frame given from the screen's top left.
void PlaceOver(RectTransform& rect, const PixelRect& frame, Vector2 offset) {
  const auto screen = Screen::Size();
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0, 0});
  rect.SetSizeDelta({static_cast<float>(frame.width), static_cast<float>(frame.height)});
  rect.SetAnchoredPosition(Vector2(static_cast<float>(frame.x), screen.y - static_cast<float>(frame.y + frame.height)) +
                           offset);
}

}  // namespace

std::map<std::string, Handle<WebView>>& WebView::Registry() {
  static std::map<std::string, Handle<WebView>> views;
  return views;
}

Handle<WebView> WebView::GetOrAdd(GameObject& object) { return object.GetOrAddComponent<WebView>(); }

void WebView::SetFrame(const std::string& name, int x, int y, int width, int height) {
  const auto found = Registry().find(name);
  if (found == Registry().end() || !found->second) return;
  WebView& view = *found->second;
  const PixelRect frame{x, y, std::max(width, 0), std::max(height, 0)};
  if (frame == view.m_Frame) return;
  const bool resized = frame.width != view.m_Frame.width || frame.height != view.m_Frame.height;
  view.m_Frame = frame;
  view.Place();
  if (resized && view.m_Document) {
    view.ShowPage(std::make_shared<const WebPage>(view.m_Document->Page()));
  } else {
    view.m_NeedsDrawing = true;
  }
}

Vector2Int WebView::NativeScreenSize() { return {Screen::Width(), Screen::Height()}; }

const std::string& WebView::ListenerName() const {
  static const std::string none;
  return m_Listener ? m_Listener->ListenerName() : none;
}

void WebView::Awake() {
  const auto child = GameObject::Make(kListenerChild, GetTransform());
  m_Listener = child->AddComponent<WebViewListener>();
  // Names are never reused, so that a late call for a view that is gone finds nothing.
  static int s_Made = 0;
  m_Listener->m_ListenerName = fmt::format("{}#{}", kListenerChild, ++s_Made);
  Registry()[m_Listener->m_ListenerName] = Handle<WebView>(this);
  m_Frame = {0, 0, Screen::Width(), Screen::Height()};
}

void WebView::OnDestroy() {
  if (m_Listener) Registry().erase(m_Listener->ListenerName());
  ++m_Serial;
  AbortFetch();
  if (m_Overlay) Destroy(m_Overlay);
  m_Document.reset();
}

void WebView::MakeOverlay() {
  if (m_Overlay) return;
  m_Overlay = GameObject::MakeRect("WebView Overlay");
  m_Overlay->SetSurvivesSceneLoad(GetTransform()->Root()->GetGameObject()->SurvivesSceneLoad());
  m_Overlay->SetActive(false);
  const auto canvas = m_Overlay->AddComponent<Canvas>();
  canvas->SetMode(CanvasMode::Overlay);
  canvas->SetSortingOrder(kSortingOrder);
  m_Overlay->AddComponent<GraphicRaycaster>();
  m_Overlay->AddComponent<CanvasGroup>();

  m_Background = GameObject::MakeRect("Background", m_Overlay->GetTransform())->AddComponent<Image>();
  m_Background->SetColor(m_BackgroundColor);
  const auto page = GameObject::MakeRect("Page", m_Overlay->GetTransform());
  m_Surface = page->AddComponent<RawImage>();
  m_Texture = Create<ImageTexture>(1, 1);
  m_Texture->SetFilter(TextureFilter::Point);
  m_Surface->SetTexture(m_Texture);
  page->AddComponent<WebViewSurface>()->m_View = Handle<WebView>(this);
  Place();
}

void WebView::Place() {
  if (m_Overlay) ApplyTransition(m_Transition ? m_Transition->elapsed / m_Transition->duration : 1);
}

void WebView::SetBackgroundColor(Color color) {
  m_BackgroundColor = color;
  if (m_Background) m_Background->SetColor(color);
}

void WebView::Show(bool fade, WebViewEdge edge, float duration, Action completion) {
  StartTransition(true, fade, edge, duration, std::move(completion));
}

void WebView::Hide(bool fade, WebViewEdge edge, float duration, Action completion) {
  StartTransition(false, fade, edge, duration, std::move(completion));
}

void WebView::StartTransition(bool show, bool fade, WebViewEdge edge, float duration, Action completion) {
  MakeOverlay();
  m_Shown = show;
  m_Transition.reset();
  // A view whose object is inactive cannot count the time, so it changes at once.
  if ((!fade && edge == WebViewEdge::None) || duration <= 0 || !IsActiveAndEnabled()) {
    ApplyTransition(1);
    m_Overlay->SetActive(show);
    if (completion) completion();
    return;
  }
  m_Transition = Transition{
      .showing = show, .fade = fade, .edge = edge, .duration = duration, .completion = std::move(completion)};
  m_Overlay->SetActive(true);
  ApplyTransition(0);
}

// `progress` runs from 0 to 1; the view is fully in when a show is done and fully out when a hide is.
void WebView::ApplyTransition(float progress) {
  const float in = !m_Transition ? (m_Shown ? 1.0f : 0.0f) : m_Transition->showing ? progress : 1 - progress;
  const bool fades = m_Transition && m_Transition->fade;
  m_Overlay->GetComponent<CanvasGroup>()->SetAlpha(fades ? in : 1);
  Vector2 offset;
  const auto screen = Screen::Size();
  switch (m_Transition ? m_Transition->edge : WebViewEdge::None) {
    case WebViewEdge::Top:
      offset.y = static_cast<float>(m_Frame.y + m_Frame.height);
      break;
    case WebViewEdge::Bottom:
      offset.y = -(screen.y - static_cast<float>(m_Frame.y));
      break;
    case WebViewEdge::Left:
      offset.x = -static_cast<float>(m_Frame.x + m_Frame.width);
      break;
    case WebViewEdge::Right:
      offset.x = screen.x - static_cast<float>(m_Frame.x);
      break;
    case WebViewEdge::None:
      break;
  }
  for (const auto& rect : {m_Background->GetRectTransform(), m_Surface->GetRectTransform()}) {
    PlaceOver(*rect, m_Frame, offset * (1 - in));
  }
}

void WebView::FinishTransition() {
  auto completion = std::move(m_Transition->completion);
  m_Transition.reset();
  ApplyTransition(1);
  if (!m_Shown) m_Overlay->SetActive(false);
  if (completion) completion();
}

void WebView::Update() {
  if (m_Transition && m_Overlay) {
    m_Transition->elapsed += Time::UnscaledDelta();
    if (m_Transition->elapsed >= m_Transition->duration) {
      FinishTransition();
    } else {
      ApplyTransition(m_Transition->elapsed / m_Transition->duration);
    }
  }
  if (m_Shown && Input::WasKeyPressed(Key::Escape)) AskToClose();
  if (m_NeedsDrawing) Redraw();
}

void WebView::AskToClose() {
  bool mayClose = true;
  ShouldClose.RaiseGuarded(mayClose);
  if (mayClose) Hide(false, WebViewEdge::None, 0);
}

void WebView::CleanCache() { m_Cache.clear(); }

void WebView::Load(const std::string& url) {
  if (url.empty()) {
    Console::Warning("WebView: there is no URL to load.");
    return;
  }
  if (!IsWebScheme(url)) {
    Console::Warning(fmt::format("WebView: '{}' is not loaded: only http and https pages are.", url));
    return;
  }
  m_Url = url;
  const int serial = ++m_Serial;
  AbortFetch();
  if (const auto cached = m_Cache.find(url); cached != m_Cache.end()) {
    MainThread::Post([view = Handle<WebView>(this), serial, page = cached->second] {
      if (view) view->OnFetched(serial, page);
    });
    return;
  }
  Fetch(url);
}

void WebView::AbortFetch() {
  if (const auto client = std::exchange(m_Client, nullptr)) client->Abort();
}

void WebView::Fetch(std::string url) {
  const int serial = m_Serial;
  auto client = m_Client = std::make_shared<Http::BlockingClient>();
  Workers::Compute(
      [client, url] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPageSeconds);
        const WebFetch fetch = [&client, deadline](const std::string& file) {
          if (std::chrono::steady_clock::now() > deadline) {
            return Http::Response{.error = "The page took too long to load."};
          }
          return client->Send({.url = file, .timeout = kFetchTimeout});
        };
        return std::shared_ptr<const WebPage>(std::make_shared<WebPage>(WebPages::Load(url, fetch)));
      },
      {this, [this, serial, url](Outcome<std::shared_ptr<const WebPage>> outcome) {
         if (serial != m_Serial) return;
         m_Client = nullptr;
         if (!outcome.value) {
           Console::Warning(fmt::format("WebView: the page at '{}' could not be loaded: {}", url, outcome.error));
           return;
         }
         OnFetched(serial, *outcome.value);
       }});
}

void WebView::OnFetched(int serial, std::shared_ptr<const WebPage> page) {
  if (serial != m_Serial) return;
  m_Cache[page->url] = page;
  ShowPage(page);
  PageFinished.RaiseGuarded(page->status, page->url);
}

void WebView::ShowPage(std::shared_ptr<const WebPage> page) {
  MakeOverlay();
  try {
    m_Document = std::make_unique<WebDocument>(std::move(page), m_Frame.width, m_Frame.height);
  } catch (const std::exception& error) {
    m_Document.reset();
    Console::Warning(fmt::format("WebView: the page could not be laid out: {}", error.what()));
  }
  m_Scroll = 0;
  Redraw();
}

void WebView::Redraw() {
  m_NeedsDrawing = false;
  if (!m_Texture) return;
  const int width = std::clamp(m_Frame.width, 1, Bitmap::kMaxSide);
  const int height = std::clamp(m_Frame.height, 1, Bitmap::kMaxSide);
  Bitmap pixels(width, height);
  if (m_Document) m_Document->Draw(pixels, RoundToInt(m_Scroll));
  m_Texture->SetPixels(std::move(pixels));
}

void WebView::ScrollBy(float pixels) {
  if (!m_Document) return;
  const float limit = static_cast<float>(std::max(m_Document->Height() - m_Frame.height, 0));
  const float scroll = std::clamp(m_Scroll + pixels, 0.0f, limit);
  if (scroll == m_Scroll) return;
  m_Scroll = scroll;
  m_NeedsDrawing = true;
}

void WebView::TapAt(Vector2 screenPoint) {
  if (!m_Document) return;
  const int x = FloorToInt(screenPoint.x) - m_Frame.x;
  const int y = FloorToInt(Screen::Size().y - screenPoint.y) - m_Frame.y + RoundToInt(m_Scroll);
  const auto link = m_Document->Tap(x, y);
  if (!link) return;
  const auto target = WebPages::Resolve(m_Document->Page().url, *link);
  if (!target) {
    Console::Warning(fmt::format("WebView: the link '{}' is refused: only http and https pages are loaded.", *link));
    return;
  }
  Load(*target);
}

void WebViewSurface::OnDrag(PointerEventData& event) {
  if (m_View) m_View->ScrollBy(event.delta.y);
}

void WebViewSurface::OnScroll(PointerEventData& event) {
  if (m_View) m_View->ScrollBy(-event.scrollDelta.y * kWheelStep);
}

void WebViewSurface::OnPointerClick(PointerEventData& event) {
  if (m_View && !event.dragging) m_View->TapAt(event.position);
}

REFLECT_ENUM(WebViewEdge, None, Top, Bottom, Left, Right)

REFLECT(WebViewListener, type) { type.Property("ListenerName", &WebViewListener::ListenerName); }

REFLECT(WebView, type) {}

REFLECT(WebViewSurface, type) {}

}  // namespace Runtime
