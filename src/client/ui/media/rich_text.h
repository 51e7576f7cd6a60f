#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/ui/media/emoji_text.h"

namespace Runtime {
class Image;
class Sprite;
}  // namespace Runtime

namespace Engine {

// An emoji label that also shows inline images, written as tags: <img="name" size="1.2" offset="0.1" color="#FF0"/>.
// Each tag becomes a zero-width space; two frames after the text is set, an image is made over each, and they follow
// the layout from then on. Sprites come from the template's named resources, those added at run time, or by
// "atlas|sprite" from the atlas component.
class RichText : public EmojiText {
 public:
  struct ImageInfo {
    std::string name;
    float size = 1;    // side, in font sizes
    float offset = 0;  // upwards, in font sizes
    Runtime::Color tint = Runtime::Color::White();
    Runtime::Handle<Runtime::Sprite> sprite;
  };
  struct ImageResource {
    std::string name;
    Runtime::Handle<Runtime::Sprite> sprite;
  };

  // Shows a text with its image tags replaced; the images follow.
  void SetText(std::string_view text);
  const std::string& OriginalText() const { return m_OriginalText; }
  void AddImageResource(const std::string& name, Runtime::Handle<Runtime::Sprite> sprite);
  void LoadImageFromAtlas(const std::string& atlasName, const std::string& spriteName, const std::string& imageName);
  float DefaultImageSize() const { return defaultImageSize; }
  void SetDefaultImageSize(float size) { defaultImageSize = size; }

  // The images shown, in the text's order.
  std::vector<Runtime::Handle<Runtime::Image>> InlineImages() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  REFLECTED(RichText);

  struct ImagePlaceholder {
    ImageInfo info;
    int textIndex = 0;
    int processedIndex = 0;  // of its zero-width space, in bytes
  };
  struct InlineImage {
    ImageInfo info;
    Runtime::Handle<Runtime::RectTransform> rectTransform;
    Runtime::Handle<Runtime::Image> image;
    int charIndex = 0;
    size_t generatedOffset = 0;  // of its zero-width space, in what the generator was given
  };

  void LateUpdate() override;

  Runtime::Handle<Runtime::Sprite> ResolveSprite(const std::string& name);
  Runtime::Routine CreateLater();
  void StartCreation();
  void CreateImages();
  // Where the image on the placeholder at that byte of the generated text goes, in the label's space; nothing once it
  // is not laid out.
  std::optional<Runtime::Vector2> CentreOf(size_t generatedOffset, const ImageInfo& info) const;
  void DestroyImages();

  std::vector<ImageResource> imageResources;
  float defaultImageSize = 1;
  bool autoLoadFromAtlas = true;

  std::map<std::string, Runtime::Handle<Runtime::Sprite>, std::less<>> m_SpriteCache;
  std::vector<ImagePlaceholder> m_ImagePlaceholders;
  std::vector<InlineImage> m_InlineImages;
  std::string m_OriginalText;
  Runtime::RoutineHandle m_Creation;
};

}  // namespace Engine
