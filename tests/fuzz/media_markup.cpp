// Any bytes as the emoji table, as a text with inline image tags, and as the text of an emoji label, as bundles and
// scripts bring them to the rich labels.
#include <cstdlib>

#include "client/ui/media/emoji_text.h"
#include "client/ui/media/image_tags.h"
#include "runtime/core/error.h"
#include "runtime/scene/transform.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Engine;

namespace {

// Its links and emoji become its mesh: each link's vertices lie within it, and every byte of the text that went
// through lands within what the generator was given.
void ShowOnALabel(std::string_view text) {
  const auto root = Fuzzing::Spawn(R"({"name": "canvas", "rect": {}, "components": [{"type": "Canvas"}],
      "children": [{"name": "label", "rect": {"m_SizeDelta": [200, 100]},
                    "components": [{"type": "EmojiText", "m_FontSize": 20}]}]})");
  const auto label = root->GetTransform()->Find("label")->GetGameObject()->GetComponent<EmojiText>();
  label->SetText(std::string(text));
  label->RefreshMesh();
  const auto vertices = static_cast<int>(label->GetMesh().vertices.size());
  for (const EmojiText::LinkData& link : label->Links()) {
    Fuzzing::Require(link.StartIndex < 0 || (link.StartIndex <= link.EndIndex && link.EndIndex < vertices));
  }
  const std::string generated = label->GeneratedText();
  for (size_t offset = 0; offset < text.size(); ++offset) {
    const auto at = label->GeneratedOffsetOf(offset);
    Fuzzing::Require(!at || *at < generated.size());
  }
  Fuzzing::Discard(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string_view text(data, size);
  try {
    EmojiText::SetEmojiInfo(text);
  } catch (const Runtime::Error&) {
    // A bad line stops the load; the rows before it stay.
  }
  size_t last = 0;
  for (const ImageTag& tag : ImageTag::Find(text)) {
    if (tag.begin < last || tag.end > size || tag.end <= tag.begin || tag.name.empty()) std::abort();
    last = tag.end;
  }
  ShowOnALabel(text);
  return 0;
}
