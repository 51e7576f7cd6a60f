/*
 * Takes text with image tags, gives the base label a copy in which a zero-width space stands for
 * each tag, and keeps child images over those spaces. SetText resolves sprites and records
 * placeholders; a routine later has CreateImages turn the placeholders that have a sprite into
 * child objects. From then on LateUpdate reads the generator's layout to move and resize them.
 * Byte offsets tie the stages together: original text, processed text, then the text the generator
 * was given.
 */
#include "client/ui/media/rich_text.h"

#include "client/services/images/atlas_component.h"
#include "client/shell/component_manager.h"
#include "client/ui/media/image_tags.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/graphics/image.h"

namespace Engine {

using namespace Runtime;

namespace {

constexpr std::string_view kImagePlaceholder = "\u200B";
constexpr std::string_view kImageName = "InlineImage_";
// Of a character, from its baseline to the middle of its capitals, in font sizes.
constexpr float kMiddleAboveBaseline = 0.35f;

}  // namespace

// Sprites are resolved here, once per text, so a resource added later reaches only a text that is
// set after it.
void RichText::SetText(std::string_view text) {
  m_OriginalText = text;
  DestroyImages();
  m_ImagePlaceholders.clear();
  // A creation that was waiting for the last text would make the images of this one twice.
  if (m_Creation) m_Creation.Stop();

  std::string processed;
  size_t copied = 0;
  for (const ImageTag& tag : ImageTag::Find(text)) {
    // With a 10-byte tag at byte 3, bytes 0 to 2 are copied and processedIndex is 3. The
    // zero-width space takes three bytes in UTF-8, so the text after the tag, from byte 13, lands
    // at byte 6.
    processed.append(text, copied, tag.begin - copied);
    ImageInfo info{.name = tag.name,
                   .size = tag.size.value_or(defaultImageSize),
                   .offset = tag.offset.value_or(0),
                   .tint = tag.tint};
    info.sprite = ResolveSprite(info.name);
    m_ImagePlaceholders.push_back({std::move(info), static_cast<int>(tag.begin), static_cast<int>(processed.size())});
    processed.append(kImagePlaceholder);
    copied = tag.end;
  }
  processed.append(text.substr(copied));
  // The qualified call reaches the base label; an unqualified one would come back to this method.
  Text::SetText(std::move(processed));
  if (IsActiveAndEnabled()) StartCreation();
}

// ResolveSprite reads the cache, while Awake fills the cache from the saved list, so both are
// updated. An empty name or a null sprite changes nothing.
void RichText::AddImageResource(const std::string& name, Handle<Sprite> sprite) {
  if (name.empty() || !sprite) return;
  m_SpriteCache.insert_or_assign(name, sprite);
  const auto found = std::ranges::find(imageResources, name, &ImageResource::name);
  if (found != imageResources.end()) {
    found->sprite = sprite;
  } else {
    imageResources.push_back({name, sprite});
  }
}

void RichText::LoadImageFromAtlas(const std::string& atlasName, const std::string& spriteName,
                                  const std::string& imageName) {
  const auto atlas = ComponentManager::GetAtlasComponent();
  if (!autoLoadFromAtlas || !atlas) return;
  if (const Handle<Sprite> sprite = atlas->GetSprite(atlasName, spriteName)) {
    // Without an imageName the sprite goes by its own name, so a tag can say "coin" instead of
    // "items|coin".
    AddImageResource(imageName.empty() ? spriteName : imageName, sprite);
  }
}

std::vector<Handle<Image>> RichText::InlineImages() const {
  std::vector<Handle<Image>> images;
  for (const InlineImage& image : m_InlineImages) images.push_back(image.image);
  return images;
}

void RichText::Awake() {
  EmojiText::Awake();
  for (const ImageResource& resource : imageResources) {
    if (resource.sprite && !resource.name.empty()) m_SpriteCache.insert_or_assign(resource.name, resource.sprite);
  }
}

// A text set while the label was hidden gets its images once it shows.
void RichText::OnEnable() {
  EmojiText::OnEnable();
  if (!m_ImagePlaceholders.empty() && m_InlineImages.empty()) StartCreation();
}

void RichText::OnDestroy() {
  DestroyImages();
  EmojiText::OnDestroy();
}

Handle<Sprite> RichText::ResolveSprite(const std::string& name) {
  // A cached handle that no longer holds a sprite counts as a miss, and the name is looked up
  // again.
  if (const auto cached = m_SpriteCache.find(name); cached != m_SpriteCache.end() && cached->second) {
    return cached->second;
  }
  const auto atlas = ComponentManager::GetAtlasComponent();
  const std::vector<std::string> parts = Split(name, '|');
  // "items|coin" splits into the two parts the atlas needs; "coin" gives one and ends here. A null
  // result is not cached, so the next text tries again.
  if (!autoLoadFromAtlas || !atlas || parts.size() != 2) return nullptr;
  const Handle<Sprite> sprite = atlas->GetSprite(parts[0], parts[1]);
  if (sprite) m_SpriteCache.insert_or_assign(name, sprite);
  return sprite;
}

void RichText::StartCreation() {
  if (m_Creation) m_Creation.Stop();
  m_Creation = StartRoutine(CreateLater());
}

// The label lays the text out in the frame in which it was set, and the images come once that has settled.
Routine RichText::CreateLater() {
  co_await Wait::NextFrame();
  co_await Wait::NextFrame();
  CreateImages();
}

void RichText::CreateImages() {
  // The offsets and places below come from the generator, so the mesh is refreshed before they are
  // read.
  RefreshMesh();
  for (const ImagePlaceholder& placeholder : m_ImagePlaceholders) {
    if (!placeholder.info.sprite) continue;
    // Links and emoji before it move its space in what the generator is given.
    const std::optional<size_t> generated = GeneratedOffsetOf(static_cast<size_t>(placeholder.processedIndex));
    const std::optional<Vector2> centre = generated ? CentreOf(*generated, placeholder.info) : std::nullopt;
    if (!centre) continue;
    const Handle<GameObject> object = GameObject::MakeRect(
        fmt::format("{}{}_{}", kImageName, placeholder.info.name, placeholder.processedIndex), GetTransform());
    const Handle<RectTransform> rect = object->GetTransform().As<RectTransform>();
    const Handle<Image> image = object->AddComponent<Image>();
    image->SetSprite(placeholder.info.sprite);
    image->SetColor(placeholder.info.tint);
    image->SetRaycastTarget(false);
    // Size 1.2 at font size 20 gives a square of 24.
    const float side = placeholder.info.size * static_cast<float>(FontSize());
    rect->SetSizeDelta({side, side});
    rect->SetLocalPosition({centre->x, centre->y, 0});
    m_InlineImages.push_back({placeholder.info, rect, image, placeholder.processedIndex, *generated});
  }
}

std::optional<Vector2> RichText::CentreOf(size_t generatedOffset, const ImageInfo& info) const {
  const TextGenerator& generator = Generator();
  const auto character = generator.CharacterAtSource(generatedOffset);
  if (!character) return std::nullopt;
  const TextLayout::Character& placed = generator.Layout().characters[*character];
  if (placed.line < 0) return std::nullopt;
  const float fontSize = static_cast<float>(FontSize());
  // With baseline -20, both font sizes 20 and offset 0.1, y is -20 + 7 + 2 = -11. The middle of
  // the capitals scales with the character's own size, the offset with the label's.
  return Vector2((placed.origin + placed.advance) / 2,
                 placed.baseline + kMiddleAboveBaseline * placed.size + fontSize * info.offset);
}

void RichText::LateUpdate() {
  if (m_InlineImages.empty()) return;
  // Runs backwards so that erasing an entry does not shift those still to be visited.
  for (size_t i = m_InlineImages.size(); i-- > 0;) {
    InlineImage& image = m_InlineImages[i];
    if (!image.rectTransform) {
      m_InlineImages.erase(m_InlineImages.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    const std::optional<Vector2> centre = CentreOf(image.generatedOffset, image.info);
    // An image whose character is not laid out at the moment stays where it was.
    if (!centre) continue;
    const float side = image.info.size * static_cast<float>(FontSize());
    image.rectTransform->SetSizeDelta({side, side});
    image.rectTransform->SetLocalPosition({centre->x, centre->y, 0});
  }
}

void RichText::DestroyImages() {
  for (const InlineImage& image : m_InlineImages) {
    if (image.rectTransform) DestroyImmediate(image.rectTransform->GetGameObject());
  }
  m_InlineImages.clear();
}

REFLECT(RichText::ImageResource, type) {
  type.Saved("name", &RichText::ImageResource::name);
  type.Saved("sprite", &RichText::ImageResource::sprite);
}

// The cache, placeholders and images are not saved; Awake and SetText build them from these
// settings.
REFLECT(RichText, type) {
  type.Saved("imageResources", &RichText::imageResources);
  type.Saved("defaultImageSize", &RichText::defaultImageSize);
  type.Saved("autoLoadFromAtlas", &RichText::autoLoadFromAtlas);
}

}  // namespace Engine
