/*
 * Rewrites image tags as blanks in the markup of a text-mesh label and keeps a child image at each
 * blank. SetText produces the markup and the placeholders, taking sprites from the cache, an atlas
 * or an asynchronous load. A routine then waits for the layout, and CreateInlineImages matches
 * placeholders to laid-out characters. Later changes of label or rectangle just set
 * m_ImagePositionsDirty, and LateUpdate does the moving. A load that ends late fills the cache and
 * the placeholder, then updates the image or starts creation again. Whole images taken from the
 * atlas component are counted by path until OnDestroy releases them.
 */
#include "client/ui/media/rich_text_with_image.h"

#include <cmath>

#include "client/foundation/utils/paths.h"
#include "client/services/images/atlas_component.h"
#include "client/shell/component_manager.h"
#include "client/ui/media/image_tags.h"
#include "framework/base/log.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

constexpr std::string_view kImageName = "InlineImage_";
// Does not begin with kImageName, so DestroyImageChildren leaves the object of a running load
// alone.
constexpr std::string_view kLoaderName = "TempImageLoader";
constexpr std::string_view kFallbackPlaceholder = "\u2588";
// Of a line, from its baseline to the middle of its capitals, in font sizes.
constexpr float kMiddleAboveBaseline = 0.35f;

// The name prefix is the sole mark of an inline image, so any other child whose name begins with
// it would be destroyed along with them.
bool IsImageObject(const Transform& child) { return child.GetGameObject()->Name().starts_with(kImageName); }

}  // namespace

std::string RichTextWithImage::GetText() const { return m_Text ? m_Text->GetText() : std::string(); }

// The comparison is with the source text, tags included. SetText has no such check and rebuilds
// everything even for an equal text.
void RichTextWithImage::SetTextProperty(const std::string& text) {
  if (!m_Text || m_IsProcessingText || text == m_LastProcessedText) return;
  SetText(text);
}

// The old images and placeholders go before the new text is processed, so that their records can
// be reused for its tags. Without a label the text is dropped, not kept for later.
void RichTextWithImage::SetText(const std::string& text) {
  if (!m_Text) return;
  m_OriginalText = m_LastProcessedText = text;
  ClearInlineImages();
  for (ImagePlaceholder& placeholder : m_ImagePlaceholders) {
    // A load still running may share this record. Emptying the name tells CompleteLoad that the
    // record no longer belongs to it.
    placeholder.info->sprite = nullptr;
    placeholder.info->name.clear();
    m_ImageInfoPool.push_back(placeholder.info);
  }
  m_ImagePlaceholders.clear();
  // While this is set, SetTextProperty and LateUpdate do not start another pass.
  m_IsProcessingText = true;
  m_LastProcessedResult = ProcessImageTags(text);
  m_IsProcessingText = false;
  // The result is stored before the label gets it, because LateUpdate takes a label text that
  // differs from it for one assigned from outside. The images are gone by now, so a change event
  // raised here finds none to move.
  m_Text->SetText(m_LastProcessedResult);
  m_Text->ForceMeshUpdate();
  m_ImagePositionsDirty = true;
  if (IsActiveAndEnabled()) StartCreation();
}

std::vector<Handle<Image>> RichTextWithImage::InlineImages() const {
  std::vector<Handle<Image>> images;
  for (const InlineImage& image : m_InlineImages) images.push_back(image.image);
  return images;
}

// Each tag becomes a blank as wide as its image: the label lays a space tag out as wide as it says, with no character
// or word spacing of its own around it. A picture that is taller than a line raises its line by its own size.
std::string RichTextWithImage::ProcessImageTags(const std::string& text) {
  if (text.empty()) return text;
  std::string processed;
  processed.reserve(256);
  size_t copied = 0;
  const float fontSize = m_Text->FontSize();
  for (const ImageTag& tag : ImageTag::Find(text)) {
    processed.append(text, copied, tag.begin - copied);
    copied = tag.end;
    Info info;
    // A reused record is overwritten whole: the sprite is left out of the initializer and so
    // becomes null, and nothing of the former tag stays.
    if (!m_ImageInfoPool.empty()) {
      info = std::move(m_ImageInfoPool.back());
      m_ImageInfoPool.pop_back();
    } else {
      info = std::make_shared<ImageInfo>();
    }
    *info = {.name = tag.name,
             .size = tag.size.value_or(defaultImageSize),
             .offset = tag.offset.value_or(0),
             .tint = tag.tint};
    // At font size 20 an image of size 1.5 needs 30, so a spacing of 24 is raised to 30. A smaller
    // image after it leaves the 30 as it is.
    if (m_Text->LineSpacing() < fontSize * info->size) m_Text->SetLineSpacing(fontSize * info->size);
    // Comes before the height is worked out, which needs the sprite's proportions. While the
    // sprite is still loading, the image counts as square.
    LoadSpriteForImage(info);

    const float width = fontSize * info->size;
    const Vector2 sprite = info->sprite ? info->sprite->GetRect().Size() : Vector2(1, 1);
    // The width is fixed by the tag and the height follows the sprite: width 20 with a sprite of
    // 40 by 80 gives 20 / 0.5 = 40. A side of zero would spoil the division, so such a sprite
    // counts as square too.
    const float height = info->sprite && sprite.x > 0 && sprite.y > 0 ? width / (sprite.x / sprite.y) : width;
    const float space = width;

    ImagePlaceholder placeholder{info, static_cast<int>(tag.begin), static_cast<int>(processed.size())};
    // Font size 20 and height 40 give a ratio of 2, so the space tag is wrapped in a size tag of
    // 40.00. That opening tag is 12 bytes long, which puts spaceIndex 12 past processedIndex. At a
    // ratio of 1 or less there is no wrapper and the two are equal.
    if (height / fontSize > 1) {
      processed += fmt::format("<size={:.2f}>", height);
      placeholder.spaceIndex = static_cast<int>(processed.size());
      processed += fmt::format("<space={:.2f}></size>", space);
    } else {
      placeholder.spaceIndex = placeholder.processedIndex;
      processed += fmt::format("<space={:.2f}>", space);
    }
    placeholder.expectedWidth = width;
    placeholder.spaceWidth = space;
    m_ImagePlaceholders.push_back(std::move(placeholder));
  }
  processed.append(text, copied);
  return processed;
}

// Reports through info->sprite, which is still null on return if the lookup failed or a load has
// only been started. The cache is asked first, then an atlas for names with a bar, then the whole
// images already in memory, and last a load.
void RichTextWithImage::LoadSpriteForImage(const Info& info) {
  const std::string& name = info->name;
  if (name.empty()) return Log::Warning("[RichTextWithImage] Image name is empty");
  // A cached handle whose sprite is gone does not count, and the lookup goes on.
  if (const auto cached = m_SpriteCache.find(name); cached != m_SpriteCache.end() && cached->second) {
    info->sprite = cached->second;
    return;
  }
  const auto atlas = ComponentManager::GetAtlasComponent();
  if (!atlas) return Log::Warning("[RichTextWithImage] AtlasComponent is null, cannot load sprite");
  // A name with a bar never falls through to the whole images: "items|coin" is looked up in its
  // atlas or stays without a sprite.
  if (Contains(name, "|")) {
    const std::vector<std::string> parts = Split(name, '|');
    if (parts.size() != 2) return;
    if (const Handle<Sprite> sprite = atlas->GetSprite(parts[0], parts[1])) {
      m_SpriteCache.insert_or_assign(name, sprite);
      info->sprite = sprite;
    } else {
      Log::Warning("[RichTextWithImage] Failed to load sprite from atlas: {}|{}", parts[0], parts[1]);
    }
    return;
  }
  const std::string path = Utils::GetSpriteAsset(name);
  if (const auto [found, sprite] = atlas->TryAcquireCachedImage(path); found && sprite) {
    // One count per acquisition, so that ReleaseAcquiredImages gives back as many as were taken.
    // Sprites from an atlas are not counted.
    ++m_AcquiredImageRefs[path];
    m_SpriteCache.insert_or_assign(name, sprite);
    info->sprite = sprite;
    return;
  }
  Log::Warning("[RichTextWithImage] Sprite not found: {}. Loading asynchronously...", name);
  LoadAsync(name, path, info);
}

// A load that ends after the component is gone is not its owner's any more: the atlas takes no reference for it, and
// nothing runs.
void RichTextWithImage::LoadAsync(const std::string& name, const std::string& path, const Info& info) {
  // Not checked for null here: LoadSpriteForImage, the one caller, has done that.
  const auto atlas = ComponentManager::GetAtlasComponent();
  // LoadImage delivers into an Image component, so an inactive child carries one until the
  // callback has taken the sprite from it.
  const Handle<GameObject> loader = GameObject::MakeRect(std::string(kLoaderName), GetTransform());
  loader->SetActive(false);
  const Handle<Image> image = loader->AddComponent<Image>();
  atlas->LoadImage(path, image, false, {},
                   {this,
                    [this, name, path, info, loader, image](bool success) {
                      // Read before the loader is destroyed, because the Image goes with it. The
                      // loader may itself be gone by now, hence the checks on both handles.
                      const Handle<Sprite> sprite = success && image ? image->GetSprite() : nullptr;
                      if (loader) DestroyImmediate(loader);
                      // Counted for each successful load, even when the text has moved on: two
                      // loads of one path make two references to release.
                      if (success) ++m_AcquiredImageRefs[path];
                      CompleteLoad(name, path, info, sprite);
                    }},
                   {this, [] { return true; }});
}

void RichTextWithImage::CompleteLoad(const std::string& name, const std::string& path, const Info& info,
                                     Handle<Sprite> sprite) {
  // A failed load ends here without another creation pass, so it does not set off a retry by
  // itself.
  if (!sprite) return Log::Warning("[RichTextWithImage] Failed to load sprite from resources: {}", path);
  m_SpriteCache.insert_or_assign(name, sprite);
  // The record may have gone back to the pool and been given to another tag since the load began.
  // Writing without this check could put a coin's sprite on a tag that asks for a gem.
  if (info->name == name) info->sprite = sprite;
  UpdateImageSprite(name, sprite);
}

// The image of a text that has changed since only fills the cache, and any placeholder of the new text of that name.
void RichTextWithImage::UpdateImageSprite(const std::string& name, Handle<Sprite> sprite) {
  const auto placeholder =
      std::ranges::find_if(m_ImagePlaceholders, [&](const auto& p) { return p.info->name == name; });
  if (placeholder == m_ImagePlaceholders.end()) {
    return Log::Warning("[RichTextWithImage] Placeholder not found for image: {}", name);
  }
  placeholder->info->sprite = sprite;
  for (InlineImage& image : m_InlineImages) {
    if (image.info->name == name && image.image) {
      image.image->SetSprite(sprite);
      return;
    }
  }
  // No image of that name exists yet, since CreateInlineImages passes over placeholders without a
  // sprite. Now that this one has its sprite, a new pass can make it.
  if (GetGameObject()->IsActiveInHierarchy()) StartCreation();
}

// Stopping the pending routine leaves one pass at a time: three loads that end in the same frame
// lead to a single creation.
void RichTextWithImage::StartCreation() {
  if (m_Creation) m_Creation.Stop();
  m_Creation = StartRoutine(CreateLater());
}

// The label can be destroyed during either wait, so it is checked again after each. The mesh is
// rebuilt between the two, so that the character records are current when the images are made.
Routine RichTextWithImage::CreateLater() {
  co_await Wait::NextFrame();
  if (m_Text) m_Text->ForceMeshUpdate();
  co_await Wait::NextFrame();
  if (m_Text) CreateInlineImages();
}

// The label's own record of where each tag began: its space tag is one character.
int RichTextWithImage::CharacterIndexOf(const ImagePlaceholder& placeholder) const {
  // Looks up spaceIndex rather than processedIndex, which for a tall image points at the size tag
  // in front of the space.
  const auto character = m_Text->Generator().CharacterAtSource(static_cast<size_t>(placeholder.spaceIndex));
  return character ? static_cast<int>(*character) : -1;
}

int RichTextWithImage::FindPlaceholderInText(const std::string& text, int expectedIndex, int maxCharCount) const {
  const int count = m_Text->CharacterCount();
  for (int i = 0; i < std::min(count, maxCharCount); ++i) {
    std::string glyph;
    AppendCodePoint(glyph, m_Text->GetCharacterInfo(i).codePoint);
    if (glyph == kFallbackPlaceholder) return i;
  }
  int counted = 0;
  bool inMarkup = false;
  for (size_t offset = 0; offset < text.size() && counted < expectedIndex;) {
    const size_t start = offset;
    const char32_t codePoint = NextCodePoint(text, offset);
    // The flag goes up before the count and comes down after it, so neither bracket is counted:
    // "ab", a bold tag and "c" count as 3.
    if (codePoint == '<') inMarkup = true;
    if (!inMarkup && text.compare(start, offset - start, kFallbackPlaceholder) != 0) ++counted;
    if (codePoint == '>') inMarkup = false;
  }
  return counted < maxCharCount ? counted : -1;
}

void RichTextWithImage::CreateInlineImages() {
  const int count = m_Text->CharacterCount();
  const std::string& text = m_Text->GetText();
  if (m_ImagePlaceholders.empty()) {
    Log::Warning("[RichTextWithImage] No image placeholders found");
    return ClearInlineImages();
  }
  // Destroying the children first turns the handles in their records null, which is what the next
  // line goes by to drop those records.
  DestroyImageChildren();
  std::erase_if(m_InlineImages, [](const InlineImage& image) { return !image.rectTransform; });
  const bool covered = std::ranges::all_of(m_ImagePlaceholders, [&](const ImagePlaceholder& placeholder) {
    return std::ranges::any_of(m_InlineImages, [&](const InlineImage& image) {
      return image.info == placeholder.info && image.charIndex >= 0 && image.charIndex < count;
    });
  });
  if (covered && !m_InlineImages.empty()) return;

  std::vector<int> indices;
  for (const ImagePlaceholder& placeholder : m_ImagePlaceholders) {
    const int index = CharacterIndexOf(placeholder);
    if (index >= 0 && index < count) indices.push_back(index);
  }
  if (indices.empty()) Log::Warning("[RichTextWithImage] No placeholders found! Dumping first 20 characters:");
  if (indices.size() != m_ImagePlaceholders.size()) {
    Log::Warning("[RichTextWithImage] Expected {} placeholders, found {}", m_ImagePlaceholders.size(), indices.size());
  }
  const size_t before = m_InlineImages.size();
  for (size_t i = 0; i < m_ImagePlaceholders.size(); ++i) {
    const ImagePlaceholder& placeholder = m_ImagePlaceholders[i];
    const std::string& name = placeholder.info->name;
    if (!placeholder.info->sprite) {
      Log::Warning("[RichTextWithImage] Sprite is null for image: {}, attempting to reload...", name);
      // The sprite may have reached the cache since the text was set. If not, this can start a
      // load, and the image is skipped in this pass while its blank stays in the text.
      LoadSpriteForImage(placeholder.info);
      if (!placeholder.info->sprite) {
        Log::Warning(
            "[RichTextWithImage] Sprite is still null for image: {}, may be loading asynchronously. Will create "
            "placeholder or wait for async load.",
            name);
        continue;
      }
    }
    const int index = i < indices.size() ? indices[i] : FindPlaceholderInText(text, placeholder.processedIndex, count);
    if (index < 0 || index >= count) {
      Log::Warning(
          "[RichTextWithImage] Character index {} out of range (max: {}) for image: {}. Processed index: {}, "
          "Placeholder index: {}",
          index, count - 1, name, placeholder.processedIndex, i);
      continue;
    }
    const auto existing = std::find_if(m_InlineImages.begin() + static_cast<ptrdiff_t>(before), m_InlineImages.end(),
                                       [&](const InlineImage& image) {
                                         return image.charIndex == index || (image.info->name == name && image.image);
                                       });
    if (existing != m_InlineImages.end()) {
      Log::Warning(
          "[RichTextWithImage] Image already exists at charIndex {} for '{}', skipping duplicate creation. Existing "
          "charIndex: {}",
          index, name, existing->charIndex);
      continue;
    }
    const TextMesh::CharacterInfo character = m_Text->GetCharacterInfo(index);
    const float measured = character.advance - character.origin;
    // A difference is only logged and the image is still made. With 24 expected, a measured 24.5
    // passes and 26 is reported.
    if (std::abs(measured - placeholder.expectedWidth) > 1) {
      Log::Warning("[RichTextWithImage] Width mismatch for '{}': Expected {}, Got {}, Diff: {}. SpaceWidth was {}",
                   name, placeholder.expectedWidth, measured, measured - placeholder.expectedWidth,
                   placeholder.spaceWidth);
    }
    CreateImageAtPosition(placeholder, index);
  }
  // Has LateUpdate place the new images once more against the layout of that moment.
  m_ImagePositionsDirty = true;
}

void RichTextWithImage::CreateImageAtPosition(const ImagePlaceholder& placeholder, int charIndex) {
  const ImageInfo& info = *placeholder.info;
  const float width = m_Text->FontSize() * info.size;
  const Vector2 sprite = info.sprite ? info.sprite->GetRect().Size() : Vector2(1, 1);
  const float height = info.sprite && sprite.x > 0 ? width * sprite.y / sprite.x : width;

  const Handle<GameObject> object =
      GameObject::MakeRect(fmt::format("{}{}_{}", kImageName, info.name, charIndex), GetTransform());
  const Handle<RectTransform> rect = object->GetTransform().As<RectTransform>();
  const Handle<Image> image = object->AddComponent<Image>();
  image->SetSprite(info.sprite);
  image->SetColor(info.tint);
  image->SetRaycastTarget(false);
  rect->SetSizeDelta({width, height});
  const Vector2 place = PlaceOf(info, charIndex);
  rect->SetLocalPosition({place.x, place.y, 0});
  // First among the siblings, so that the label's other children are drawn over the image. The
  // order in m_InlineImages is not affected.
  rect->SetAsFirstSibling();

  const TextMesh::CharacterInfo character = m_Text->GetCharacterInfo(charIndex);
  // A drawn character owns four vertices in a row, for example 8 to 11 when vertexIndex is 8.
  // Making them transparent hides the glyph where the image stands.
  if (character.visible && character.vertexIndex >= 0) {
    for (int corner = 0; corner < 4; ++corner) m_Text->SetVertexColor(character.vertexIndex + corner, {0, 0, 0, 0});
  }
  m_InlineImages.push_back({placeholder.info, rect, image, charIndex});
}

// Centred on its blank, which is as wide as the image, and on the middle of the text of its line.
Vector2 RichTextWithImage::PlaceOf(const ImageInfo& info, int charIndex) const {
  const TextMesh::CharacterInfo character = m_Text->GetCharacterInfo(charIndex);
  const float fontSize = m_Text->FontSize();
  // Origin 100 and advance 124 put the centre at 112.
  const float x = (character.origin + character.advance) / 2;
  // The starting value, kept when the character is not drawn and has no valid line. A drawn
  // character uses the middle of its own box instead, any other the baseline of its line. With
  // baseline -20, font size 20 and offset 0.1, y is -20 + 7 + 2 = -11.
  float y = character.baseline + kMiddleAboveBaseline * fontSize;
  if (character.visible && character.vertexIndex >= 0) {
    y = (character.top + character.bottom) / 2;
  } else if (character.line >= 0 && character.line < m_Text->LineCount()) {
    y = m_Text->LineBaseline(character.line) + kMiddleAboveBaseline * fontSize;
  }
  return {x, fontSize * info.offset + y};
}

void RichTextWithImage::UpdateImagePositions() {
  const int count = m_Text->CharacterCount();
  for (size_t i = m_InlineImages.size(); i-- > 0;) {
    InlineImage& image = m_InlineImages[i];
    if (!image.rectTransform) {
      m_InlineImages.erase(m_InlineImages.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    // The character is beyond the end of the present layout, so the image keeps its last place.
    if (image.charIndex >= count) continue;
    // The size is worked out again as well, since the font size or the sprite may have changed
    // after the image was made.
    const float width = m_Text->FontSize() * image.info->size;
    const Vector2 sprite = image.info->sprite ? image.info->sprite->GetRect().Size() : Vector2(1, 1);
    image.rectTransform->SetSizeDelta(
        {width, image.info->sprite && sprite.x > 0 ? width * sprite.y / sprite.x : width});
    const Vector2 place = PlaceOf(*image.info, image.charIndex);
    image.rectTransform->SetLocalPosition({place.x, place.y, 0});
  }
}

void RichTextWithImage::ClearInlineImages() {
  for (const InlineImage& image : m_InlineImages) {
    if (image.rectTransform && !image.rectTransform->IsDying()) DestroyImmediate(image.rectTransform->GetGameObject());
  }
  m_InlineImages.clear();
  // The sweep by name also catches image children that have no record in the list.
  DestroyImageChildren();
}

void RichTextWithImage::DestroyImageChildren() {
  const Handle<Transform> own = GetTransform();
  // Counts down because DestroyImmediate removes the child at once and moves the later ones up.
  for (int child = own->ChildCount(); child-- > 0;) {
    const Handle<Transform> image = own->GetChild(child);
    if (IsImageObject(*image) && !image->IsDying()) DestroyImmediate(image->GetGameObject());
  }
}

// A path counted twice is released twice. Clearing the counts afterwards makes a second call
// release nothing.
void RichTextWithImage::ReleaseAcquiredImages() {
  if (const auto atlas = ComponentManager::GetAtlasComponent()) {
    for (const auto& [path, count] : m_AcquiredImageRefs) {
      for (int i = 0; i < count; ++i) atlas->ReleaseImage(path);
    }
  }
  m_AcquiredImageRefs.clear();
}

// Fills only handles that are still empty, so a label chosen in the template is kept and the one
// beside the component is the fallback.
void RichTextWithImage::Initialize() {
  if (!m_Text) m_Text = GetComponent<TextMesh>();
  if (!m_RectTransform) m_RectTransform = GetRectTransform();
  if (!m_Canvas) m_Canvas = GetComponentInParent<Canvas>();
}

void RichTextWithImage::Awake() { Initialize(); }

void RichTextWithImage::OnEnable() {
  // Kept in a member because OnDisable has to remove the same listener that was added here.
  m_Listener = {this, [this](Handle<TextMesh> label) { OnLabelChanged(label); }};
  TextMesh::OnTextChanged().Add(m_Listener);
  // A text set while the component was hidden gets its images once it shows.
  if (!m_ImagePlaceholders.empty() && m_InlineImages.empty()) StartCreation();
}

void RichTextWithImage::OnDisable() { TextMesh::OnTextChanged().Remove(m_Listener); }

void RichTextWithImage::OnDestroy() {
  ReleaseAcquiredImages();
  ClearInlineImages();
}

void RichTextWithImage::OnRectSizeChanged() {
  if (!m_InlineImages.empty()) m_ImagePositionsDirty = true;
}

// The event is shared by all text-mesh labels, so those of other labels are filtered out here.
void RichTextWithImage::OnLabelChanged(Handle<TextMesh> label) {
  if (label == m_Text && !m_InlineImages.empty()) m_ImagePositionsDirty = true;
}

void RichTextWithImage::LateUpdate() {
  // Also takes up the text a template's label starts with, as m_LastProcessedResult is empty until
  // the first SetText. SetText then stores what it gave the label, so the next frame finds the two
  // equal and does not process the text again.
  if (autoDetectChanges && m_Text && !m_IsProcessingText && m_Text->GetText() != m_LastProcessedResult) {
    SetText(m_Text->GetText());
  }
  // The flag stays set while there are no images, so those made later are still placed.
  if (m_ImagePositionsDirty && m_Text && !m_InlineImages.empty()) {
    UpdateImagePositions();
    m_ImagePositionsDirty = false;
  }
}

REFLECT(RichTextWithImage, type) {
  type.Saved("defaultImageSize", &RichTextWithImage::defaultImageSize);
  type.Saved("autoDetectChanges", &RichTextWithImage::autoDetectChanges);
  type.Saved("m_Text", &RichTextWithImage::m_Text);
}

}  // namespace Engine
