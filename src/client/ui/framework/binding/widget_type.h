#pragma once

#include <string_view>

namespace Runtime {
class Type;
}

namespace Engine {

// The kinds of named widget that a form's binder hands to its script. The values are stored in saved templates.
enum class UIWidgetType {
  Unknown,
  Transform,
  Image,
  Text,
  Input,
  Button,
  RawImage,
  Group,
  CanvasGroup,
  UIRoot,
  Layout,
  Dropdown,
  Slider,
  MeshText,
  TableView,
  TabBar,
  Icon,
  CircularList,
  ChapterCtl,
  UIPanel,
  UIToggle,
  UIItemScrollView,
  ItemSelector,
  ScrollView,
  Spine,
  Live2D,
  Animation,
  WebView,
  GuideMask,
  FoldableView,
  UIBanner,
  Grid,
  UIParticle,
  UIRoundImage,
  UITimeline,
  UIEffectPreview,
  ChapterMainType,
};

// The component that each kind stands for. The toolkit's kinds are entered here; a widget class enters its own kind
// from its source file, so that the vocabulary needs no change when a widget arrives:
//
//   ZUVI_WIDGET_KIND(UIWidgetType::Button, UIButton)
//
// `Unknown`, and a kind whose widget is not part of this build, stand for no component.
class UIWidgetTypeMap {
 public:
  static const Runtime::Type* Find(UIWidgetType kind);
  static bool Enter(UIWidgetType kind, const Runtime::Type& component);
};

// The name prefix of each kind's objects on saved templates. Nothing checks them at run time.
namespace UIWidgetPrefix {
inline constexpr std::string_view Transform = "go";
inline constexpr std::string_view Image = "img";
inline constexpr std::string_view Text = "txt";
inline constexpr std::string_view Input = "ipt";
inline constexpr std::string_view Button = "btn";
inline constexpr std::string_view RawImage = "raw";
inline constexpr std::string_view Group = "grp";
inline constexpr std::string_view CanvasGroup = "cgp";
inline constexpr std::string_view UIRoot = "root";
inline constexpr std::string_view Layout = "lyt";
inline constexpr std::string_view Dropdown = "drp";
inline constexpr std::string_view Slider = "sld";
inline constexpr std::string_view MeshText = "mtx";
inline constexpr std::string_view TableView = "tbl";
inline constexpr std::string_view TabBar = "tbr";
inline constexpr std::string_view Icon = "icn";
inline constexpr std::string_view CircularList = "ccl";
inline constexpr std::string_view ChapterCtl = "cpl";
inline constexpr std::string_view ItemPanel = "panel";
inline constexpr std::string_view UIToggle = "tgl";
inline constexpr std::string_view UIItemScrollView = "uisv";
inline constexpr std::string_view ItemSelector = "is";
inline constexpr std::string_view ScrollView = "scv";
inline constexpr std::string_view Spine = "spn";
inline constexpr std::string_view Live2D = "l2d";
inline constexpr std::string_view Animation = "ani";
inline constexpr std::string_view WebView = "web";
inline constexpr std::string_view GuideMask = "msk";
inline constexpr std::string_view FoldableView = "fv";
inline constexpr std::string_view UIBanner = "bnr";
inline constexpr std::string_view Grid = "grd";
inline constexpr std::string_view UIParticle = "ptc";
inline constexpr std::string_view UIRoundImage = "rmg";
inline constexpr std::string_view UITimeline = "tln";
inline constexpr std::string_view UIEffectPreview = "efp";
inline constexpr std::string_view ChapterMainType = "cmt";
}  // namespace UIWidgetPrefix

}  // namespace Engine

#define ZUVI_WIDGET_KIND(kind, Component) \
  static const bool ZUVI_UNIQUE(kWidgetKind) = ::Engine::UIWidgetTypeMap::Enter(kind, ::Runtime::TypeOf<Component>());
