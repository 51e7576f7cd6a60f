#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/event.h"
#include "runtime/core/maths/color.h"
#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {
class Canvas;
class Image;
class Sprite;
class TextMesh;
}  // namespace Runtime

namespace Engine {

// Lets the text-mesh label beside it carry inline images, written as tags: <img="items|coin" size="1.2"/>. A tag
// becomes a blank as wide as the image; its sprite comes from an atlas or, by asset name, from the atlas component's
// whole images, which it counts and gives back when it is destroyed. Once the label has laid the text out, an image is
// made behind each blank, and it follows the layout. A text that something assigns to the label itself is taken up in
// the next frame. It lives on form templates.
class RichTextWithImage final : public Runtime::Behaviour, public Runtime::IPointerClickHandler {
 public:
  struct ImageInfo {
    std::string name;
    float size = 1;
    float offset = 0;
    Runtime::Color tint = Runtime::Color::White();
    Runtime::Handle<Runtime::Sprite> sprite;
  };

  std::string GetText() const;
  // Ignored while the text is being processed, and for the text that it holds already.
  void SetTextProperty(const std::string& text);
  void SetText(const std::string& text);
  Runtime::Handle<Runtime::TextMesh> TextComponent() const { return m_Text; }
  float DefaultImageSize() const { return defaultImageSize; }
  void SetDefaultImageSize(float size) { defaultImageSize = size; }
  // What the label was given.
  const std::string& ProcessedText() const { return m_LastProcessedResult; }
  // The images shown, in the text's order.
  std::vector<Runtime::Handle<Runtime::Image>> InlineImages() const;

  // Clicks on the text stop here.
  void OnPointerClick(Runtime::PointerEventData&) override {}

 private:
  REFLECTED(RichTextWithImage);
  using Info = std::shared_ptr<ImageInfo>;

  struct ImagePlaceholder {
    Info info;
    int textIndex = 0;
    int processedIndex = 0;  // of its markup, in bytes
    int spaceIndex = 0;      // of its space tag, which the label lays out as one character
    float expectedWidth = 0;
    float spaceWidth = 0;
  };
  struct InlineImage {
    Info info;
    Runtime::Handle<Runtime::RectTransform> rectTransform;
    Runtime::Handle<Runtime::Image> image;
    int charIndex = 0;
  };

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnRectSizeChanged() override;
  void LateUpdate() override;

  void Initialize();
  std::string ProcessImageTags(const std::string& text);
  void LoadSpriteForImage(const Info& info);
  void LoadAsync(const std::string& name, const std::string& path, const Info& info);
  void CompleteLoad(const std::string& name, const std::string& path, const Info& info,
                    Runtime::Handle<Runtime::Sprite> sprite);
  void UpdateImageSprite(const std::string& name, Runtime::Handle<Runtime::Sprite> sprite);
  void StartCreation();
  Runtime::Routine CreateLater();
  int CharacterIndexOf(const ImagePlaceholder& placeholder) const;
  int FindPlaceholderInText(const std::string& text, int expectedIndex, int maxCharCount) const;
  void CreateInlineImages();
  void CreateImageAtPosition(const ImagePlaceholder& placeholder, int charIndex);
  Runtime::Vector2 PlaceOf(const ImageInfo& info, int charIndex) const;
  void UpdateImagePositions();
  void ClearInlineImages();
  void DestroyImageChildren();
  void ReleaseAcquiredImages();
  void OnLabelChanged(Runtime::Handle<Runtime::TextMesh> label);

  float defaultImageSize = 1;
  bool autoDetectChanges = true;
  Runtime::Handle<Runtime::TextMesh> m_Text;

  std::map<std::string, Runtime::Handle<Runtime::Sprite>, std::less<>> m_SpriteCache;
  std::map<std::string, int, std::less<>> m_AcquiredImageRefs;
  std::vector<ImagePlaceholder> m_ImagePlaceholders;
  std::vector<InlineImage> m_InlineImages;
  Runtime::Handle<Runtime::Canvas> m_Canvas;
  Runtime::Handle<Runtime::RectTransform> m_RectTransform;
  std::string m_OriginalText;
  std::string m_LastProcessedText;
  std::string m_LastProcessedResult;
  bool m_IsProcessingText = false;
  bool m_ImagePositionsDirty = false;
  std::vector<Info> m_ImageInfoPool;
  Runtime::RoutineHandle m_Creation;
  Runtime::Callback<void(Runtime::Handle<Runtime::TextMesh>)> m_Listener;
};

}  // namespace Engine
