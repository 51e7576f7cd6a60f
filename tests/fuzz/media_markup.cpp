// Any bytes as the emoji table and as a text with inline image tags, as bundles bring them to the rich labels.
#include <cstdlib>

#include "client/ui/media/emoji_text.h"
#include "client/ui/media/image_tags.h"
#include "runtime/core/error.h"

using namespace Engine;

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
  return 0;
}
