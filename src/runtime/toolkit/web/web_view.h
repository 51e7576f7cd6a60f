#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/event.h"
#include "runtime/core/maths/color.h"
#include "runtime/core/maths/vector.h"
#include "runtime/core/threads.h"
#include "runtime/render/bitmap.h"
#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {

class GameObject;
class Image;
namespace Http {
class BlockingClient;
}
class FontCopy;
class ImageTexture;
class RawImage;
class WebDocument;
class WebViewSurface;
struct LaidOutPage;
struct WebPage;

// The side that a view slides in from, or out to.
enum class WebViewEdge { None, Top, Bottom, Left, Right };

// Carries the name by which the screen addresses its web view. It sits on the view's child "WebViewListener".
class WebViewListener final : public Behaviour {
 public:
  const std::string& ListenerName() const { return m_ListenerName; }

 private:
  REFLECTED(WebViewListener);
  friend class WebView;

  std::string m_ListenerName;
};

// A web page shown over the whole game, in a frame of the screen's pixels. It fetches pages over http and https (with
// the certificate and host checks of every request), lays them out and draws them on an overlay canvas of its own:
// nothing of a page runs. Fetching, layout and the first picture of a page are a worker's, so that no frame waits for
// them. Its object owns it; the overlay goes with it.
//
// It is hidden until shown. Hidden, it draws nothing and takes no input; shown, it scrolls by drag and wheel, loads a
// tapped link in place, and asks whether it may close on the back key.
class WebView final : public Behaviour {
 public:
  static constexpr char kListenerChild[] = "WebViewListener";
  // Far above the sorting orders of forms.
  static constexpr int kSortingOrder = 30000;

  static Handle<WebView> GetOrAdd(GameObject& object);
  // Sets the frame of the view whose listener has that name, in the screen's pixels from its top left. An unknown
  // name does nothing.
  static void SetFrame(const std::string& name, int x, int y, int width, int height);
  // The screen's size in pixels, as frames are measured.
  static Vector2Int NativeScreenSize();

  const std::string& ListenerName() const;
  PixelRect Frame() const { return m_Frame; }
  void SetBackgroundColor(Color color);

  // Both take `duration` seconds when they fade or slide, and are done at once when they do neither. The completion
  // is called when the view has come or gone, and not when another show or hide takes over.
  void Show(bool fade, WebViewEdge edge, float duration, Action completion = {});
  void Hide(bool fade, WebViewEdge edge, float duration, Action completion = {});
  bool IsShown() const { return m_Shown; }

  // Forgets the pages that have been fetched, so that the next load asks the server again.
  void CleanCache();
  // Fetches, lays out and shows an http or https page in a later frame, and then raises PageFinished. An empty URL,
  // another scheme and a failed fetch are written to the console as warnings, and raise nothing.
  void Load(const std::string& url);
  const std::string& Url() const { return m_Url; }

  // The page's status and URL, once it has been laid out and drawn, whatever its status.
  Event<int, const std::string&> PageFinished;
  // Raised on the back key while the view is shown. It closes unless a handler sets the answer to false.
  Event<bool&> ShouldClose;
  // What the page says to the game. Pages run no scripts, so nothing here raises it.
  Event<const std::string&> MessageReceived;

  // What the view shows now: its scroll from the page's top, and the page itself.
  float Scroll() const { return m_Scroll; }
  const WebDocument* Document() const { return m_Document.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  REFLECTED(WebView);
  friend class WebViewSurface;
  friend struct WebViewHooks;

  struct Transition {
    bool showing = false;
    bool fade = false;
    WebViewEdge edge = WebViewEdge::None;
    float duration = 0;
    float elapsed = 0;
    Action completion;
  };

  void MakeOverlay();
  void Place();
  void StartTransition(bool show, bool fade, WebViewEdge edge, float duration, Action completion);
  void ApplyTransition(float progress);
  void FinishTransition();
  void Fetch(std::string url);
  void AbortFetch();
  void LayOut(std::shared_ptr<const WebPage> page, bool finishes);
  void OnLaidOut(int serial, bool finishes, Outcome<LaidOutPage> outcome);
  void UploadIncoming();
  void DropIncoming();
  void Redraw();
  void ScrollBy(float pixels);
  void TapAt(Vector2 screenPoint);
  void AskToClose();

  static std::map<std::string, Handle<WebView>>& Registry();

  Handle<WebViewListener> m_Listener;
  Handle<GameObject> m_Overlay;
  Handle<Image> m_Background;
  Handle<RawImage> m_Surface;
  Handle<ImageTexture> m_Texture;
  PixelRect m_Frame;
  Color m_BackgroundColor = Color::White();
  bool m_Shown = false;
  std::optional<Transition> m_Transition;

  std::string m_Url;
  int m_Serial = 0;
  // Whether a worker is fetching or laying out a page for the view.
  bool m_Busy = false;
  // That of the load in flight, which is aborted when another takes its place or the view goes.
  std::shared_ptr<Http::BlockingClient> m_Client;
  std::map<std::string, std::shared_ptr<const WebPage>> m_Cache;
  std::unique_ptr<WebDocument> m_Document;
  // A page whose picture goes up to the GPU a slice a frame, while the one before stays on show.
  std::unique_ptr<LaidOutPage> m_Incoming;
  Handle<ImageTexture> m_IncomingTexture;
  bool m_IncomingFinishes = false;
  float m_Scroll = 0;
  bool m_NeedsDrawing = false;
};

// The overlay's picture: it takes the drags, wheel turns and taps over the frame for its view.
class WebViewSurface final : public Behaviour,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IScrollHandler,
                             public IPointerClickHandler {
 public:
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& event) override;
  void OnScroll(PointerEventData& event) override;
  void OnPointerClick(PointerEventData& event) override;

 private:
  REFLECTED(WebViewSurface);
  friend class WebView;

  Handle<WebView> m_View;
};

}  // namespace Runtime
