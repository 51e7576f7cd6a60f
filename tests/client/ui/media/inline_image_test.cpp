/*
 * Tests pictures set inside text by img tags, for two kinds of label: RichText, and a TextMesh
 * with a RichTextWithImage beside it. The tests set a text, step the application by frames, then
 * compare the label's list of images with the characters laid out in its text. The frame counts
 * are part of what is tested, because a tag is replaced by its blank before its picture exists.
 * Pictures come from an atlas preloaded by the fixture or from a loose file, which a test has to
 * wait for.
 */
#include <gmock/gmock.h>

#include "client/ui/media/rich_text.h"
#include "client/ui/media/rich_text_with_image.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/services/images_fixture.h"

namespace Engine {
namespace {

using namespace Runtime;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InlineImageTest : public Testing::ImagesFixture {
 protected:
  InlineImageTest() {
    WriteItemsAtlas();
    // Four pixels wide and eight tall, so that width and height can be told apart in the sizes a
    // label works out for it.
    app.Folder().Write("Assets/Main/Sprite/tall.png", Picture({0, 255, 0}, 4, 8));
    (void)ImageAt({0, 0, 1, 1});
    // With the atlas loaded before a test body runs, the frames counted there measure the label's
    // own work and no loading.
    atlas->PreloadAtlas("items");
    app.StepUntilIdle();
  }

  // The argument is pasted between the brackets of a JSON array, so it may hold several components
  // parted by commas. T has to be one of them.
  template <class T>
  Handle<T> Spawn(std::string_view components) {
    return app
        .Spawn(fmt::format(R"({{"name": "label", "rect": {{"m_SizeDelta": [180, 100]}}, "components": [{}]}})",
                           components),
               canvas->GetTransform())
        ->template GetComponent<T>();
  }
  // An image destroyed behind the list's back reads as "gone", so a comparison fails with a clear
  // text instead of following a dead handle.
  std::vector<std::string> Names(const std::vector<Handle<Image>>& images) const {
    std::vector<std::string> names;
    for (const auto& image : images) names.push_back(image ? image->GetGameObject()->Name() : "gone");
    return names;
  }
  bool Warned(std::string_view piece) const {
    return app.Logged(std::string("[RichTextWithImage] ") + std::string(piece));
  }
};

// A name ends in the byte offset of its placeholder in the text. A zero-width space takes three
// bytes in UTF-8, so the placeholders start at 4, 11 and 15, and the flag ends in 15 although it
// is character 11.
TEST_F(InlineImageTest, ALabelShowsItsImagesTwoFramesLaterOnTheirPlaceholders) {
  const auto label = Spawn<RichText>(R"({"type": "RichText", "m_FontSize": 20})");
  label->SetText(
      R"(Buy <img="items|coin" size="2"/> or <img="none"/> <IMG="items|flag" offset="0.5" color="00FF00">.)");
  EXPECT_EQ(label->GetText(), "Buy \u200B or \u200B \u200B.");
  // One frame is too early for images. The second makes them.
  app.Step();
  EXPECT_THAT(label->InlineImages(), IsEmpty());
  app.Step();
  // The image that resolved to nothing keeps its place, and gets no picture.
  ASSERT_THAT(Names(label->InlineImages()), ElementsAre("InlineImage_items|coin_4", "InlineImage_items|flag_15"));
  const auto coin = label->InlineImages()[0];
  // The size attribute multiplies the font size: 2 x 20 = 40.
  EXPECT_EQ(coin->GetRectTransform()->SizeDelta(), Vector2(40, 40));
  // Byte 4 is the first placeholder, found through the source offset because the layout is indexed
  // by character.
  const auto& space = label->Generator().Layout().characters[*label->Generator().CharacterAtSource(4)];
  EXPECT_NEAR(coin->GetTransform()->LocalPosition().x, space.origin, 1e-3);
  const auto flag = label->InlineImages()[1];
  EXPECT_EQ(flag->GetColor(), Color(0, 1, 0));
  // The offset is a share of the font size too: 0.5 x 20 lifts the flag 10 units above the coin,
  // which has no offset.
  EXPECT_NEAR(flag->GetTransform()->LocalPosition().y - coin->GetTransform()->LocalPosition().y, 10, 1e-3);

  // The images follow the layout.
  label->SetFontSize(10);
  // Images that exist already are resized within one frame, to 2 x 10 = 20.
  app.Step();
  EXPECT_EQ(coin->GetRectTransform()->SizeDelta(), Vector2(20, 20));
}

// Emoji and links are rewritten into other text, which shifts whatever follows. An image placed by
// its offset in the unprocessed text would land on the wrong character.
TEST_F(InlineImageTest, ImagesAfterEmojiAndLinksSitOnTheirOwnPlaceholder) {
  EmojiText::SetEmojiInfo("key\tname\tframes\tx\ty\tsize\n[smile]\tsmile\t1\t0\t0\t0.25\n");
  for (const char* text : {R"([smile] ab<img="items|coin"/>)", R"(<LinData=ab-1-x-FF0000FF> cd<img="items|coin"/>)"}) {
    SCOPED_TRACE(text);
    const auto label = Spawn<RichText>(R"({"type": "RichText", "m_FontSize": 20})");
    label->SetText(text);
    app.Step(2);
    ASSERT_EQ(label->InlineImages().size(), 1u);
    const TextGenerator& generator = label->Generator();
    // The search runs over the generated text, since its offsets are the ones the generator's
    // layout knows.
    const auto space = generator.CharacterAtSource(label->GeneratedText().find("\u200B"));
    ASSERT_TRUE(space);
    EXPECT_NEAR(label->InlineImages()[0]->GetTransform()->LocalPosition().x,
                generator.Layout().characters[*space].origin, 1e-3);
    DestroyImmediate(label->GetGameObject());
  }
}

// The second text arrives in the frame between the first text and its images, so the first must
// not leave a picture behind.
TEST_F(InlineImageTest, EachTextMakesItsImagesOnceAndAHiddenOneMakesThemWhenShown) {
  const auto label = Spawn<RichText>(R"({"type": "RichText"})");
  label->SetText(R"(a<img="items|coin"/>)");
  app.Step();
  label->SetText(R"(b<img="items|coin"/>)");
  app.Step(3);
  EXPECT_EQ(label->InlineImages().size(), 1u);
  // The list could be right while a stray object stayed in the scene, so the children are counted
  // as well.
  EXPECT_EQ(label->GetTransform()->ChildCount(), 1);

  label->GetGameObject()->SetActive(false);
  label->SetText(R"(c<img="items|flag"/>)");
  app.Step(3);
  // Nothing is made while the label is inactive, and the coin of the text before is no longer
  // listed.
  EXPECT_THAT(label->InlineImages(), IsEmpty());
  label->GetGameObject()->SetActive(true);
  app.Step(2);
  EXPECT_THAT(Names(label->InlineImages()), ElementsAre("InlineImage_items|flag_1"));
}

// A name registered on the label is used in a tag without the "atlas|" prefix. Registering "gold"
// twice keeps the later sprite, so the first image shows the flag.
TEST_F(InlineImageTest, ResourcesAreNamedByTheTemplateOrAtRunTime) {
  const auto label = Spawn<RichText>(R"({"type": "RichText", "m_FontSize": 20})");
  const Handle<Sprite> coin = atlas->GetSprite("items", "coin");
  const Handle<Sprite> flag = atlas->GetSprite("items", "flag");
  label->AddImageResource("gold", coin);
  label->AddImageResource("gold", flag);  // replaces
  label->LoadImageFromAtlas("items", "coin", "");
  label->SetText(R"(<img="gold"/><img="coin"/>)");
  app.Step(2);
  ASSERT_EQ(label->InlineImages().size(), 2u);
  EXPECT_EQ(label->InlineImages()[0]->GetSprite(), flag);
  EXPECT_EQ(label->InlineImages()[1]->GetSprite(), coin);
}

// The same atlas, with the component that serves a TextMesh. The font size of 36 is the unit for
// the widths and heights expected below.
class TextMeshImageTest : public InlineImageTest {
 protected:
  Handle<RichTextWithImage> images =
      Spawn<RichTextWithImage>(R"({"type": "TextMesh", "m_FontSize": 36}, {"type": "RichTextWithImage"})");
  // Declared after the component it is read from, since members are initialised in order of
  // declaration.
  Handle<TextMesh> text = images->TextComponent();
};

// The blank is written into the text at once, before the picture is made, so the line already has
// its final width when the image appears.
TEST_F(TextMeshImageTest, ATagBecomesABlankAsWideAsItsImage) {
  images->SetText(R"(<img="items|coin"/>)");
  EXPECT_EQ(text->GetText(), "<space=36.00>");
  EXPECT_EQ(text->LineSpacing(), 36);
  app.Step(2);
  ASSERT_EQ(images->InlineImages().size(), 1u);
  EXPECT_EQ(images->InlineImages()[0]->GetRectTransform()->SizeDelta(), Vector2(36, 36));
  EXPECT_EQ(images->GetTransform()->GetChild(0)->GetGameObject()->Name(), "InlineImage_items|coin_0");

  // Between two words, it covers neither.
  for (const float size : {1.0f, 2.0f}) {
    SCOPED_TRACE(size);
    // Characters 0 to 2 are a, b and a space, so the blank starts at 3, while character 5 belongs
    // to the second word.
    images->SetText(fmt::format(R"(ab <img="items|flag" size="{}"/> cd)", size));
    app.Step(2);
    ASSERT_EQ(images->InlineImages().size(), 1u);
    const Handle<RectTransform> image = images->InlineImages()[0]->GetRectTransform();
    // The position is the image's middle here, so half the width leads to each edge. With size 2
    // the image is 72 wide and reaches 36 to either side.
    const float left = image->LocalPosition().x - image->SizeDelta().x / 2;
    const float right = image->LocalPosition().x + image->SizeDelta().x / 2;
    EXPECT_EQ(image->SizeDelta().x, 36 * size);
    EXPECT_NEAR(left, text->GetCharacterInfo(3).origin, 1e-3);
    EXPECT_GE(left, text->GetCharacterInfo(1).advance);
    EXPECT_LE(right, text->GetCharacterInfo(5).origin);
    // And it stands on the middle of the line's text, not on its baseline.
    EXPECT_GT(image->LocalPosition().y, text->LineBaseline(0) + 36 * 0.25f);
  }
  EXPECT_FALSE(Warned("Width mismatch"));

  // A picture taller than the text raises its line, once its size is known.
  images->SetText(R"(<img="tall"/>)");
  // This picture is not in the preloaded atlas, so the wait is for its load and not for a fixed
  // number of frames.
  app.StepUntil([&] { return !images->InlineImages().empty(); });
  images->SetText(R"(x<img="tall" size="2"/>)");
  // With the proportions known, the width is 2 x 36 = 72 and the height 72 x 8 / 4 = 144. The
  // larger font size around the blank is what raises the line.
  EXPECT_EQ(text->GetText(), "x<size=144.00><space=72.00></size>");
}

TEST_F(TextMeshImageTest, ImagesSitOnTheirOwnBlankWhateverMarkupComesBefore) {
  // The bare ">" counts as text and the bold tags do not: "HP > 50 now" fills characters 0 to 10,
  // which puts the blank at 11.
  images->SetText(R"(HP > 50 <b>now</b><img="items|coin"/> and <img="items|coin"/> <img="a|b|c"/>)");
  app.Step(2);
  ASSERT_EQ(images->InlineImages().size(), 1u);  // one of a name for each text
  EXPECT_EQ(images->InlineImages()[0]->GetGameObject()->Name(), "InlineImage_items|coin_11");
  EXPECT_EQ(text->GetCharacterInfo(10).codePoint, U'w');
  EXPECT_TRUE(Warned("Image already exists at charIndex"));
  // A name with two bars gives no picture, yet is not reported as a sprite that failed to load
  // from an atlas.
  EXPECT_FALSE(Warned("Failed to load sprite from atlas: a|b|c"));
}

TEST_F(TextMeshImageTest, ATextSetWhileHiddenGetsItsImagesOnceShown) {
  images->GetGameObject()->SetActive(false);
  images->SetText(R"(<img="items|flag"/>)");
  app.Step(3);
  EXPECT_THAT(images->InlineImages(), IsEmpty());
  images->GetGameObject()->SetActive(true);
  app.Step(2);
  EXPECT_EQ(images->InlineImages().size(), 1u);
}

// Here the text bypasses SetText of the image component. One frame goes to noticing it and
// replacing the tag, and the usual two follow for the image.
TEST_F(TextMeshImageTest, ATextGivenToTheLabelIsTakenUpInTheNextFrame) {
  text->SetText(R"(<img="items|flag"/>)");
  app.Step();
  EXPECT_EQ(text->GetText(), "<space=36.00>");
  app.Step(2);
  EXPECT_EQ(images->InlineImages().size(), 1u);
}

// Two texts in turn use the same picture, but it is held once. Destroying the component gives it
// back within the call, with no frame in between.
TEST_F(TextMeshImageTest, CountedPicturesAreGivenBackOnceEachWhenItGoes) {
  images->SetText(R"(<img="tall"/>)");
  app.StepUntil([&] { return !images->InlineImages().empty(); });
  images->SetText(R"(<img="tall"/> again)");
  app.Step(2);
  EXPECT_EQ(atlas->LoadedImages().ActiveCount(), 1);
  DestroyImmediate(images->GetGameObject());
  EXPECT_EQ(atlas->LoadedImages().ActiveCount(), 0);

  // A load that ends after its component is gone takes nothing.
  const auto late = Spawn<RichTextWithImage>(R"({"type": "TextMesh"}, {"type": "RichTextWithImage"})");
  app.Folder().Write("Assets/Main/Sprite/late.png", Picture({0, 0, 255}));
  late->SetText(R"(<img="late"/>)");
  // No frame has passed since the text was set, so the load can only end after its owner is gone.
  // Stepping until idle lets it end before the count is read.
  DestroyImmediate(late->GetGameObject());
  app.StepUntilIdle();
  EXPECT_EQ(atlas->LoadedImages().ActiveCount(), 0);
}

}  // namespace
}  // namespace Engine
