/*
 * Collects immediate-mode labels and buttons into one mesh each frame and submits it as a single
 * draw. The layout hook runs a pass on the one shared overlay: it empties the mesh, reads the
 * pointer, then raises the pass event, whose listeners call the free functions at the bottom.
 * Those append quads, and buttons compare the press and release found at the start of the pass.
 * Drawing outside the event throws.
 */
#include "runtime/toolkit/text/gui.h"

#include <deque>

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/input/input.h"
#include "runtime/os/screen.h"
#include "runtime/render/drawable.h"
#include "runtime/render/texture.h"
#include "runtime/scene/loop_hook.h"
#include "runtime/text/glyph_atlas.h"

namespace Runtime::Gui {
namespace {

constexpr float kMargin = 8;
constexpr Vector2 kButtonSize{240, 56};
constexpr GuiStyle kButtonStyle{.alignment = TextAnchor::MiddleCenter, .background = {0.1f, 0.1f, 0.12f, 0.85f}};

// What the latest pass drew. Backgrounds come from the solid part of the glyph atlas, so all of it is one draw.
class Overlay final : Drawable {
 public:
  void RunPass() {
    m_Geometry.Clear();
    m_Drawn = 0;
    m_NextButtonY = kMargin;
    FollowPointer();
    {
      const ScopedValue inPass(m_InPass, true);
      onPass.RaiseGuarded();
    }
    SetDrawn(!m_Geometry.IsEmpty());
  }

  // Answers the area in the screen's own coordinates.
  Rect Draw(Rect area, std::string_view text, const GuiStyle& style) {
    if (!m_InPass) throw Error("The immediate-mode GUI can be drawn only in its pass.");
    // Callers measure y down from the top, while the mesh and the pointer measure it up from the
    // bottom. On a screen 1080 high, a button at y 8 with height 56 has YMax 64 and moves to y
    // 1016.
    area.y = static_cast<float>(Screen::Height()) - area.YMax();
    if (style.background.a > 0) {
      const Rect solid = GlyphAtlas::Shared().SolidUv();
      m_Geometry.AddQuad(area, style.background, {solid.x, solid.y, solid.XMax(), solid.YMax()});
    }

    TextSettings settings{.markup = Markup::Basic, .style = style.fontStyle, .box = area};
    settings.format = {.fontSize = static_cast<float>(style.fontSize),
                       .alignment = AnchorPoint(style.alignment),
                       .wraps = style.wordWrap};
    settings.paint.color = style.textColor;
    // The list grows to the largest number of texts that a pass has drawn and keeps its
    // generators. They are matched by order alone, so a text inserted early shifts the later ones
    // to other generators.
    if (m_Drawn == m_Generators.size()) m_Generators.emplace_back();
    TextGenerator& generator = m_Generators[m_Drawn++];
    generator.Populate(text, settings);
    generator.Quads().AppendTo(m_Geometry);
    return area;
  }

  bool WasClicked(Rect area) const { return m_Release && area.Contains(m_Press) && area.Contains(*m_Release); }

  Rect NextButtonArea() {
    // The exchange answers the old y and stores the next: 8, then 8 + 56 + 8 = 72, then 136.
    return Rect::FromSize({kMargin, std::exchange(m_NextButtonY, m_NextButtonY + kButtonSize.y + kMargin)},
                          kButtonSize);
  }

  Event<> onPass;

 private:
  // The first touch takes precedence over the mouse. The press outlives its frame, because the
  // release it is compared with usually comes in a later one, while the release lasts for one
  // pass.
  void FollowPointer() {
    const Touch* finger = Input::Touches().empty() ? nullptr : &Input::Touches().front();
    const Vector2 position = finger ? finger->position : Input::PointerPosition();
    if (finger ? finger->phase == TouchPhase::Began : Input::WasButtonPressed(MouseButton::Left)) m_Press = position;
    const bool released = finger ? finger->phase == TouchPhase::Ended : Input::WasButtonReleased(MouseButton::Left);
    m_Release = released ? std::optional(position) : std::nullopt;
  }

  void Submit(DrawQueue& queue) override {
    if (queue.GetCamera()) return;
    queue.Begin({.order = INT32_MAX});
    queue.Add(m_Geometry, {.texture = GlyphAtlas::Shared().GetTexture()}, Matrix4::Identity());
  }

  Geometry m_Geometry;
  // One for each text, in the order of drawing, so that an unchanged text is not shaped again.
  std::deque<TextGenerator> m_Generators;
  size_t m_Drawn = 0;
  float m_NextButtonY = kMargin;
  Vector2 m_Press;
  std::optional<Vector2> m_Release;
  bool m_InPass = false;
};

// Before the canvases, so that what a button changes shows in the same frame.
const LoopHook kPass(Phase::Layout, [] { Immortal<Overlay>().RunPass(); }, -1);

}  // namespace

Event<>& OnPass() { return Immortal<Overlay>().onPass; }

void Label(Rect area, std::string_view text, const GuiStyle& style) { Immortal<Overlay>().Draw(area, text, style); }

bool Button(Rect area, std::string_view text, const GuiStyle& style) {
  Overlay& overlay = Immortal<Overlay>();
  // The click test needs the flipped rectangle that Draw returns, not the caller's.
  return overlay.WasClicked(overlay.Draw(area, text, style));
}

bool Button(std::string_view text) { return Button(Immortal<Overlay>().NextButtonArea(), text, kButtonStyle); }

}  // namespace Runtime::Gui
