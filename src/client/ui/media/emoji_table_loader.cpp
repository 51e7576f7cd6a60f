/*
 * Fills the shared emoji table from a saved text asset on waking, or leaves that table alone when
 * none is set.
 */
#include "client/ui/media/emoji_table_loader.h"

#include "client/ui/media/emoji_text.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

void EmojiTableLoader::Awake() {
  if (m_Table) EmojiText::SetEmojiInfo(m_Table->Text());
}

REFLECT(EmojiTableLoader, type) { type.Saved("m_Table", &EmojiTableLoader::m_Table); }

}  // namespace Engine
