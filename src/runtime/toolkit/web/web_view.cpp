/*
 * Shows web pages in an overlay canvas, with fetching, layout and the first drawing done on
 * workers. Load hands a page to Fetch, or to LayOut when it is cached; the result returns through
 * OnLaidOut, waits in m_Incoming while its picture goes to the GPU over several frames, and then
 * replaces m_Document and m_Texture in UploadIncoming. Until then the earlier page stays up.
 * m_Serial tells a current result from a stale one, and m_Busy holds from the start of a job until
 * its picture is up or it has failed. Update moves transitions along and redraws the visible part
 * of the page after a scroll or a change of frame.
 */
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
#include "runtime/scene/loop_hook.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"
#include "runtime/text/font.h"
#include "runtime/text/font_copy.h"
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
// Of a page's picture, sent to the GPU in a frame: a whole one at once would stall it.
constexpr size_t kUploadBytesPerFrame = 256 << 10;

// Takes a whole URL, and also wants a host: one that parses with an empty host is refused.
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
  // Frames count down from the top, anchored positions up from the bottom. On a screen 1080 high,
  // a frame at y 100 and 200 high has its lower edge at 1080 - 300 = 780.
  rect.SetAnchoredPosition(Vector2(static_cast<float>(frame.x), screen.y - static_cast<float>(frame.y + frame.height)) +
                           offset);
}

// The application's font, whose face a worker reopens to lay pages out with. Without one, pages show nothing.
std::shared_ptr<const FontFace> DefaultFace() {
  try {
    return Font::Default()->Face();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The clamp keeps a frame of zero width or height at one pixel, so UploadIncoming never divides by
// an empty row. Without a document nothing is drawn over the new bitmap.
Bitmap Picture(const WebDocument* document, const PixelRect& frame, int scroll) {
  Bitmap pixels(std::clamp(frame.width, 1, Bitmap::kMaxSide), std::clamp(frame.height, 1, Bitmap::kMaxSide));
  if (document) document->Draw(pixels, scroll);
  return pixels;
}

}  // namespace

// A page as a worker hands it over: laid out to the size of a frame and drawn from its top, or with the reason why it
// could not be laid out.
struct LaidOutPage {
  std::shared_ptr<const WebPage> page;
  PixelRect frame;
  // Null when `error` is set; `page` and `picture` are filled in either case.
  std::unique_ptr<WebDocument> document;
  std::string error;
  Bitmap picture;
};

namespace {

// On a worker.
LaidOutPage LayOutPage(std::shared_ptr<const WebPage> page, PixelRect frame, std::shared_ptr<const FontFace> face) {
  // `page` is copied here because the next step moves it away, and OnLaidOut needs it even when
  // the layout fails.
  LaidOutPage laidOut{.page = page, .frame = frame};
  try {
    laidOut.document = std::make_unique<WebDocument>(std::move(page), frame.width, frame.height,
                                                     face ? std::make_unique<FontCopy>(std::move(face)) : nullptr);
  } catch (const std::exception& error) {
    laidOut.error = error.what();
  }
  // Drawn from scroll 0, which matches the m_Scroll that UploadIncoming sets when this picture is
  // shown.
  laidOut.picture = Picture(laidOut.document.get(), frame, 0);
  return laidOut;
}

// A laid-out page takes a while to take apart, and nothing on the main thread needs it any more: a worker does that.
void Retire(std::unique_ptr<WebDocument> document) {
  // A lambda that holds a unique_ptr cannot be copied, hence the shared one. The reset inside the
  // job takes the document apart there, not wherever the job object itself ends.
  if (document)
    Workers::Run([document = std::shared_ptr<WebDocument>(std::move(document))]() mutable { document.reset(); });
}

void Retire(Outcome<LaidOutPage> outcome) {
  if (outcome.value) Retire(std::move(outcome.value->document));
}

}  // namespace

// Maps listener names to views, so that SetFrame can find a view by name. Awake adds an entry and
// OnDestroy removes it.
std::map<std::string, Handle<WebView>>& WebView::Registry() {
  static std::map<std::string, Handle<WebView>> views;
  return views;
}

Handle<WebView> WebView::GetOrAdd(GameObject& object) { return object.GetOrAddComponent<WebView>(); }

// The frame is in pixels from the screen's top left. An unknown name is ignored, and negative
// sizes become zero.
void WebView::SetFrame(const std::string& name, int x, int y, int width, int height) {
  const auto found = Registry().find(name);
  if (found == Registry().end() || !found->second) return;
  WebView& view = *found->second;
  const PixelRect frame{x, y, std::max(width, 0), std::max(height, 0)};
  if (frame == view.m_Frame) return;
  // A new position needs no new layout, as a page depends on the frame's width and height alone.
  const bool resized = frame.width != view.m_Frame.width || frame.height != view.m_Frame.height;
  view.m_Frame = frame;
  view.Place();
  // A page on a worker is laid out again when it comes at another size, and one on its way to the GPU at once.
  if (resized && view.m_Incoming) {
    // Taken out first, because DropIncoming clears m_Incoming. Passing on `finishes` lets a load
    // that has not been announced yet still raise PageFinished.
    auto page = view.m_Incoming->page;
    const bool finishes = view.m_IncomingFinishes;
    view.DropIncoming();
    view.LayOut(std::move(page), finishes);
  } else if (resized && view.m_Document && !view.m_Busy) {
    // Not done while busy: this LayOut raises m_Serial, which would throw away the load under way.
    // OnLaidOut compares the sizes in that case.
    view.LayOut(view.m_Document->SharedPage(), false);
  } else {
    view.m_NeedsDrawing = true;
  }
}

Vector2Int WebView::NativeScreenSize() { return {Screen::Width(), Screen::Height()}; }

// Returns a reference, so the empty name has to be a static that outlives the call.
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
  // A result that still comes from a worker no longer matches, so it cannot bring the overlay
  // back.
  ++m_Serial;
  AbortFetch();
  if (m_Overlay) Destroy(m_Overlay);
  DropIncoming();
  Retire(std::move(m_Document));
}

// Runs at the first show or hide, or when the first page arrives, whichever is earlier. The
// overlay starts inactive, so a page that loads before Show stays out of sight.
void WebView::MakeOverlay() {
  if (m_Overlay) return;
  m_Overlay = GameObject::MakeRect("WebView Overlay");
  // The overlay is made without a parent, so it does not share the view's root and has to be given
  // the same survival across scene loads.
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
  // A single pixel stands in until a page's picture is swapped in or Redraw sets one.
  m_Texture = Create<ImageTexture>(1, 1);
  m_Texture->SetFilter(TextureFilter::Point);
  m_Texture->SetSurvivesSceneLoad(m_Overlay->SurvivesSceneLoad());
  m_Surface->SetTexture(m_Texture);
  page->AddComponent<WebViewSurface>()->m_View = Handle<WebView>(this);
  Place();
}

// Puts the overlay at the current frame, in the middle of a transition too. The division is sound
// because StartTransition makes a Transition only for a duration above zero.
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

// Replaces a transition still under way, whose completion is then not called. m_Shown is set
// first, since ApplyTransition reads it when there is no transition.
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
  // Sets the starting offset and alpha at once, so the overlay does not appear at rest before the
  // first Update.
  ApplyTransition(0);
}

// `progress` runs from 0 to 1; the view is fully in when a show is done and fully out when a hide is.
void WebView::ApplyTransition(float progress) {
  // `in` is how far the view is in: a hide at progress 0.25 gives 0.75, and so a quarter of the
  // full offset below.
  const float in = !m_Transition ? (m_Shown ? 1.0f : 0.0f) : m_Transition->showing ? progress : 1 - progress;
  const bool fades = m_Transition && m_Transition->fade;
  m_Overlay->GetComponent<CanvasGroup>()->SetAlpha(fades ? in : 1);
  Vector2 offset;
  const auto screen = Screen::Size();
  switch (m_Transition ? m_Transition->edge : WebViewEdge::None) {
    case WebViewEdge::Top:
      // Each offset is just enough to push the frame past its edge. For Top, a frame at y 100 and
      // 200 high moves up by 300, which brings its lower edge to the top of the screen.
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

// The completion is moved out before the reset destroys it, and called last, as it may start
// another transition. With m_Transition gone, ApplyTransition restores full alpha and no offset
// even after a hide, so it is SetActive that hides the overlay.
void WebView::FinishTransition() {
  auto completion = std::move(m_Transition->completion);
  m_Transition.reset();
  ApplyTransition(1);
  if (!m_Shown) m_Overlay->SetActive(false);
  if (completion) completion();
}

void WebView::Update() {
  if (m_Transition && m_Overlay) {
    // Unscaled time keeps the transition running while the game's time is slowed or stopped.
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

// Handlers of ShouldClose can set `mayClose` to false to keep the view open; with no handlers it
// closes.
void WebView::AskToClose() {
  bool mayClose = true;
  ShouldClose.RaiseGuarded(mayClose);
  if (mayClose) Hide(false, WebViewEdge::None, 0);
}

// Pages in use are shared, so the one on show stays valid; the next Load of its URL fetches it
// again.
void WebView::CleanCache() { m_Cache.clear(); }

// A refused URL returns before anything changes, so a load already under way goes on.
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
  // Raised before the abort, so that whatever the aborted job still delivers is dropped without a
  // warning.
  ++m_Serial;
  AbortFetch();
  DropIncoming();
  if (const auto cached = m_Cache.find(url); cached != m_Cache.end()) {
    LayOut(cached->second, true);
  } else {
    Fetch(url);
  }
}

// The worker's job holds the client as well, so it stays alive there after m_Client is emptied.
void WebView::AbortFetch() {
  if (const auto client = std::exchange(m_Client, nullptr)) client->Abort();
}

// The job gets copies of the URL, frame and font face and does not touch the view, which may be
// destroyed meanwhile.
void WebView::Fetch(std::string url) {
  const int serial = m_Serial;
  const PixelRect frame = m_Frame;
  m_Busy = true;
  auto client = m_Client = std::make_shared<Http::BlockingClient>();
  Workers::Compute(
      [client, url, frame, face = DefaultFace()] {
        // Counted from when the worker starts. A file begun just before the deadline still has its
        // own timeout, so a load can last about 60 + 20 = 80 seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPageSeconds);
        const WebFetch fetch = [&client, deadline](const std::string& file) {
          if (std::chrono::steady_clock::now() > deadline) {
            return Http::Response{.error = "The page took too long to load."};
          }
          return client->Send({.url = file, .timeout = kFetchTimeout});
        };
        auto page = std::make_shared<const WebPage>(WebPages::Load(url, fetch));
        return LayOutPage(std::move(page), frame, face);
      },
      [view = Handle<WebView>(this), serial](Outcome<LaidOutPage> outcome) {
        if (!view) return Retire(std::move(outcome));
        view->OnLaidOut(serial, true, std::move(outcome));
      });
}

void WebView::LayOut(std::shared_ptr<const WebPage> page, bool finishes) {
  // A load has already raised m_Serial in Load, so its layout keeps that number. A mere new layout
  // takes a fresh one, which makes earlier results stale.
  const int serial = finishes ? m_Serial : ++m_Serial;
  m_Busy = true;
  Workers::Compute(
      [page = std::move(page), frame = m_Frame, face = DefaultFace()] { return LayOutPage(page, frame, face); },
      [view = Handle<WebView>(this), serial, finishes](Outcome<LaidOutPage> outcome) {
        if (!view) return Retire(std::move(outcome));
        view->OnLaidOut(serial, finishes, std::move(outcome));
      });
}

void WebView::OnLaidOut(int serial, bool finishes, Outcome<LaidOutPage> outcome) {
  // m_Busy and m_Client are left alone here, as they may belong to a newer job.
  if (serial != m_Serial) return Retire(std::move(outcome));
  m_Client = nullptr;
  if (!outcome.value) {
    m_Busy = false;
    Console::Warning(fmt::format("WebView: the page at '{}' could not be loaded: {}", m_Url, outcome.error));
    return;
  }
  LaidOutPage& laidOut = *outcome.value;
  // Stored before the size check, so the page is kept even if this layout is discarded. The key is
  // the URL given to Load, which looks it up by the same text.
  if (finishes) m_Cache[laidOut.page->url] = laidOut.page;
  // The frame has changed size since the worker began: the page is laid out again before it shows.
  if (laidOut.frame.width != m_Frame.width || laidOut.frame.height != m_Frame.height) {
    // This moves out the page alone; the document is still in the outcome for Retire.
    LayOut(std::move(laidOut.page), finishes);
    return Retire(std::move(outcome));
  }
  // A failed layout still goes on: the picture is shown without a page drawn in it, m_Document
  // becomes null, and PageFinished is raised for a load.
  if (!laidOut.error.empty()) {
    Console::Warning(fmt::format("WebView: the page could not be laid out: {}", laidOut.error));
  }
  MakeOverlay();
  // The picture moves into the texture before the rest moves into m_Incoming. m_Busy stays set
  // until UploadIncoming has sent the last part.
  m_IncomingTexture = Create<ImageTexture>(std::move(laidOut.picture));
  m_IncomingTexture->SetFilter(TextureFilter::Point);
  m_IncomingTexture->SetSurvivesSceneLoad(m_Overlay->SurvivesSceneLoad());
  m_Incoming = std::make_unique<LaidOutPage>(std::move(laidOut));
  m_IncomingFinishes = finishes;
}

void WebView::UploadIncoming() {
  const size_t rowBytes = m_IncomingTexture->Pixels().Row(0).size();
  // With rows of 4000 bytes this sends 262144 / 4000 = 65 rows a frame, so a picture 1000 rows
  // high takes 16 frames. At least one row goes up even if a row exceeds the budget.
  if (m_IncomingTexture->UploadPart(static_cast<int>(std::max<size_t>(kUploadBytesPerFrame / rowBytes, 1)))) return;
  const auto incoming = std::exchange(m_Incoming, nullptr);
  m_Busy = false;
  Retire(std::exchange(m_Document, std::move(incoming->document)));
  Destroy(m_Texture);
  m_Texture = std::exchange(m_IncomingTexture, {});
  if (m_Surface) m_Surface->SetTexture(m_Texture);
  m_Scroll = 0;
  // The new picture already shows the top of the new page, so a redraw asked for earlier has
  // nothing left to do.
  m_NeedsDrawing = false;
  // Comes last, when the view's state is settled, since a handler may load another page or destroy
  // the view. The local `incoming` keeps the page alive for the arguments.
  if (m_IncomingFinishes) PageFinished.RaiseGuarded(incoming->page->status, incoming->page->url);
}

// Pictures go up whether or not their views are active, as a page finishes loading in any case.
struct WebViewHooks {
  static void SendPictures() {
    // Handles are gathered first because a handler that makes or destroys a view changes the
    // Registry, which must not happen in the middle of a loop over it.
    std::vector<Handle<WebView>> sending;
    for (const auto& [name, view] : WebView::Registry()) {
      if (view && view->m_Incoming) sending.push_back(view);
    }
    // Each may raise PageFinished, whose handlers may load, make or destroy views.
    for (const Handle<WebView>& view : sending) {
      if (view && view->m_Incoming) view->UploadIncoming();
    }
  }
};

const LoopHook kSendPictures(Phase::Layout, &WebViewHooks::SendPictures);

// Leaves m_Busy as it is: the callers either start a new job, which sets it, or are destroying the
// view.
void WebView::DropIncoming() {
  if (!m_Incoming) return;
  Retire(std::move(std::exchange(m_Incoming, nullptr)->document));
  Destroy(std::exchange(m_IncomingTexture, {}));
}

void WebView::Redraw() {
  m_NeedsDrawing = false;
  // Draws the visible part anew at the frame's current size and replaces all the pixels in one go,
  // unlike the upload of a new page.
  if (m_Texture) m_Texture->SetPixels(Picture(m_Document.get(), m_Frame, RoundToInt(m_Scroll)));
}

void WebView::ScrollBy(float pixels) {
  if (!m_Document) return;
  // A page 3000 high in a frame of 800 scrolls to 2200 at most; one shorter than its frame does
  // not scroll. m_Scroll keeps its fraction, so small drags add up.
  const float limit = static_cast<float>(std::max(m_Document->Height() - m_Frame.height, 0));
  const float scroll = std::clamp(m_Scroll + pixels, 0.0f, limit);
  if (scroll == m_Scroll) return;
  m_Scroll = scroll;
  m_NeedsDrawing = true;
}

void WebView::TapAt(Vector2 screenPoint) {
  if (!m_Document) return;
  const int x = FloorToInt(screenPoint.x) - m_Frame.x;
  // Screen points count up from the bottom. On a screen 1080 high, a tap at y 780 is 300 from the
  // top; with the frame at 100 and a scroll of 500 it hits the page at 700. The scroll is rounded
  // as in Redraw, so the tap matches what is seen.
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
  // The page follows the pointer pixel for pixel: a drag upwards moves further down the page.
  if (m_View) m_View->ScrollBy(event.delta.y);
}

void WebViewSurface::OnScroll(PointerEventData& event) {
  // The sign is turned round, so a scrollDelta.y of -1 moves 48 pixels down the page.
  if (m_View) m_View->ScrollBy(-event.scrollDelta.y * kWheelStep);
}

void WebViewSurface::OnPointerClick(PointerEventData& event) {
  // A click that ends a drag was meant to scroll, so it opens no link.
  if (m_View && !event.dragging) m_View->TapAt(event.position);
}

REFLECT_ENUM(WebViewEdge, None, Top, Bottom, Left, Right)

REFLECT(WebViewListener, type) { type.Property("ListenerName", &WebViewListener::ListenerName); }

REFLECT(WebView, type) {}

REFLECT(WebViewSurface, type) {}

}  // namespace Runtime
