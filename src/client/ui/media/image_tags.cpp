/*
 * Scans a text from left to right with one shared pattern and turns each match into byte offsets
 * and parsed attributes.
 */
#include "client/ui/media/image_tags.h"

#include <re2/re2.h>

#include <memory>

#include "runtime/core/numbers.h"

namespace Engine {
namespace {

const RE2& TagPattern() {
  // Compiled on the first call and reused by later ones.
  static const std::unique_ptr<const RE2> s_Pattern = [] {
    RE2::Options options(RE2::Quiet);
    options.set_case_sensitive(false);
    return std::make_unique<const RE2>(
        R"re(<img="([^"]+)"(?:\s+size="([\d.]+)")?(?:\s+offset="([-\d.]+)")?(?:\s+color="([^"]+)")?\s*/?>)re", options);
  }();
  return *s_Pattern;
}

std::optional<float> Number(std::string_view text) { return text.empty() ? std::nullopt : Runtime::Parse<float>(text); }

}  // namespace

std::vector<ImageTag> ImageTag::Find(std::string_view text) {
  std::vector<ImageTag> tags;
  re2::StringPiece pieces[5];
  for (size_t from = 0; from < text.size();) {
    if (!TagPattern().Match(text, from, text.size(), RE2::UNANCHORED, pieces, 5)) break;
    std::string_view groups[5];
    // An attribute that is left out gives an empty group, so its number stays unset and the tint
    // stays white.
    for (int group = 0; group < 5; ++group) groups[group] = {pieces[group].data(), pieces[group].size()};
    ImageTag& tag = tags.emplace_back();
    // The groups point into `text` itself, so subtracting the pointers gives the byte offset.
    tag.begin = static_cast<size_t>(groups[0].data() - text.data());
    tag.end = tag.begin + groups[0].size();
    tag.name = groups[1];
    tag.size = Number(groups[2]);
    tag.offset = Number(groups[3]);
    if (!groups[4].empty()) {
      const std::string color = groups[4].starts_with('#') ? std::string(groups[4]) : "#" + std::string(groups[4]);
      tag.tint = Runtime::Color::Parse(color).value_or(Runtime::Color::White());
    }
    // A match is never empty, so each round moves forward and the loop ends.
    from = tag.end;
  }
  return tags;
}

}  // namespace Engine
