/*
 * Turns numbers, lists, JSON and links into text and back. The list readers share one path:
 * SplitByString cuts the text, and ParseAll turns the parts into numbers or throws at the first
 * that is none. Split breaks its separators into single characters and then joins that path. JSON
 * is written under the names that KeyOf gives, and a click on a link ends in a form, an opened
 * address or the clipboard. Nothing is kept between calls.
 */
#include "client/foundation/utils/texts.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>

#include "client/foundation/field_attributes.h"
#include "client/foundation/file_util.h"
#include "client/foundation/utils/paths.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "client/ui/media/link_click_data.h"
#include "runtime/os/clipboard.h"
#include "runtime/os/url_opener.h"
#include "runtime/reflect/reflect.h"

namespace Engine::Utils {

using namespace Runtime;
using GamePlay::GameEnums::ValuePrecision;
using String::Texts;

namespace {

constexpr char kRelicTips[] = "CommonFunction/battle_card_linkTips";

std::string GroupThousands(int64_t value) {
  std::string text = std::to_string(value);
  // The commas go in from the right, so the places still to come do not shift. A minus sign moves
  // the lower bound to 1, so -123456 becomes -123,456 and gets no comma behind the sign.
  for (ptrdiff_t at = std::ssize(text) - 3; at > (value < 0); at -= 3) text.insert(at, ",");
  return text;
}

template <class Number>
std::vector<Number> ParseAll(const Texts& parts) {
  std::vector<Number> numbers;
  for (const std::string& part : parts) {
    const auto number = Parse<std::conditional_t<std::integral<Number>, int, double>>(part);
    if (!number) throw Error("'{}' is not a number.", part);
    numbers.push_back(static_cast<Number>(*number));
  }
  return numbers;
}

}  // namespace

std::string GenerateGUID() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw Error("There is no source of random numbers.");
  // The version is in the third field, which is stored with its low byte first.
  bytes[7] = (bytes[7] & 0x0F) | 0x40;
  bytes[8] = (bytes[8] & 0x3F) | 0x80;
  unsigned char encoded[25];
  return {encoded, encoded + EVP_EncodeBlock(encoded, bytes, sizeof bytes)};
}

std::string ToUpperStarting(std::string_view name) { return FileUtil::ToOneUpper(name); }

std::string ToLowerStarting(std::string_view name) { return FileUtil::ToOneLower(name); }

std::string ToKMValue(int64_t value, ValuePrecision precision) {
  using enum ValuePrecision;
  if (precision == GroupedByThousands) return GroupThousands(value);
  if (precision == FiveDigit || precision == SixDigit) {
    // From firstK on the value is cut to thousands, and from a hundred times that to millions.
    // With FiveDigit 99999 stays whole, 123999 gives 123K and 12345678 gives 12M. Division drops
    // the fraction toward zero, so negative values shorten in the same way.
    const int64_t firstK = precision == FiveDigit ? 100'000 : 1'000'000;
    if (value / (firstK * 100) != 0) return fmt::format("{}M", value / 1'000'000);
    if (value / firstK != 0) return fmt::format("{}K", value / 1000);
  }
  return std::to_string(value);
}

// ---- String ----

Texts String::Split(std::string_view text, std::string_view separators) {
  Texts characters;
  for (size_t offset = 0; offset < separators.size();)
    AppendCodePoint(characters.emplace_back(), NextCodePoint(separators, offset));
  return SplitByString(text, characters);
}

Texts String::SplitByString(std::string_view text, const Texts& separators, bool removeEmpty) {
  // There is one part from the start, so an empty text gives one empty part and "a," gives two.
  Texts parts(1);
  while (!text.empty()) {
    // The first match in list order wins, so a longer separator must stand before one that it
    // begins with. An empty one is passed over, since it would match everywhere and never shorten
    // the text.
    const auto separator =
        std::ranges::find_if(separators, [&](const auto& each) { return !each.empty() && text.starts_with(each); });
    if (separator == separators.end()) {
      parts.back() += text.front();
      text.remove_prefix(1);
    } else {
      parts.emplace_back();
      text.remove_prefix(separator->size());
    }
  }
  if (removeEmpty) std::erase(parts, "");
  return parts;
}

std::optional<std::vector<int>> String::SplitToIntArray(std::string_view text, std::string_view separators) {
  const Texts parts = Split(text, separators);
  // All parts are tried first, so that ParseAll below cannot throw.
  if (!std::ranges::all_of(parts, [](const std::string& part) { return Parse<int>(part).has_value(); }))
    return std::nullopt;
  return ParseAll<int>(parts);
}

std::optional<std::vector<int>> String::SplitToIntArray(std::string_view text, const Texts& separators) {
  // A text of separators alone, such as ",,", is not empty, so it gives an empty list and not
  // nothing.
  return text.empty() ? std::nullopt : std::optional(ParseAll<int>(SplitByString(text, separators, true)));
}

std::optional<std::vector<float>> String::SplitToFloatArray(std::string_view text, std::string_view separators) {
  return text.empty() ? std::nullopt : std::optional(ParseAll<float>(Split(text, separators)));
}

std::optional<std::vector<float>> String::SplitToFloatArray(std::string_view text, const Texts& separators) {
  return text.empty() ? std::nullopt : std::optional(ParseAll<float>(SplitByString(text, separators, true)));
}

Vector3 String::SplitToVector3(std::string_view text, std::string_view separators) {
  const Texts parts = Split(text, separators);
  if (parts.size() < 3) return {};
  // Parts after the third are never parsed: "1,2,3,x" gives (1, 2, 3).
  const auto numbers = ParseAll<float>({parts.begin(), parts.begin() + 3});
  return {numbers[0], numbers[1], numbers[2]};
}

std::string String::GetShortString(std::string_view text, int length) {
  for (size_t offset = 0, units = 0; offset < text.size();) {
    const size_t start = offset;
    // A character above 0xFFFF takes two units. With a length of 3, a text of two letters and an
    // emoji counts 1, 2, 4 and is cut before the emoji.
    units += NextCodePoint(text, offset) > 0xFFFF ? 2 : 1;
    if (std::cmp_greater(units, length)) return fmt::format("{}...", text.substr(0, start));
  }
  return std::string(text);
}

// ---- Json ----

std::string_view Json::KeyOf(const SavedField& field) {
  const auto* property = field.Find<GamePlay::JsonPropertyAttribute>();
  return property ? std::string_view(property->JsonKey) : field.name;
}

std::string Json::ToJson(const Value& value) { return WriteJson(Runtime::ToJson(value, &KeyOf)); }

std::string Json::EscapeJson(std::string_view text) {
  std::string escaped(text);
  // Backslashes go first. Later they would double the ones that the other replacements have put
  // in.
  for (const auto [from, to] : {std::pair{"\\", "\\\\"}, {"\"", "\\\""}, {"\n", "\\n"}, {"\r", "\\r"}, {"\t", "\\t"}}) {
    escaped = ReplaceAll(escaped, from, to);
  }
  return escaped;
}

// ---- Link ----

std::string Link::GetLinkContent(ELinkType type, std::string_view data, std::string_view content) {
  return fmt::format("<LinData={}-{}-{}>", content, static_cast<int>(type), data);
}

std::string Link::GetLinkContent(ELinkType type, std::string_view data, std::string_view color,
                                 std::string_view content) {
  return GetLinkContent(type, fmt::format("{}-{}", data, color), content);
}

std::string Link::GetLinkContent(ELinkType, std::string_view data, std::string_view color, std::string_view,
                                 std::string_view content) {
  return fmt::format("<color=#{}><u><link={}>{}</link></u></color>", color, data, content);
}

void Link::LinkClick(std::shared_ptr<LinkClickData> click) {
  if (!click || click->linkType != ELinkType::Relic) return;
  GamePlay::ZuviUIManager::Instance()->OpenUIForm(GetUIAsset(kRelicTips), "Normal", Value(std::move(click)), false);
}

void Link::LinkClick(ELinkType type, const std::string& data, Vector3 position) {
  if (type == ELinkType::Announcement) OpenUrl(data);
  if (type == ELinkType::Copy) Clipboard::SetText(data);
  if (const Texts parts = Runtime::Split(data, '~'); type == ELinkType::AnnouncementCopy && parts.size() == 2) {
    // The part after the tilde chooses: 1 opens the part before it, and anything else copies it.
    // The inner call gets one of the two plain types, so it goes no deeper.
    LinkClick(Parse<int>(parts[1]) == 1 ? ELinkType::Announcement : ELinkType::Copy, parts[0], position);
  }
}

REFLECT_STATICS("Engine.Utils", type) {
  type.Static("GenerateGUID", &GenerateGUID);
  type.Static("ToUpperStarting", &ToUpperStarting);
  type.Static("ToLowerStarting", &ToLowerStarting);
  // A function pointer carries no default arguments, so the default is stated again here and must
  // match the header.
  type.Static("ToKMValue", &ToKMValue, Defaults(ValuePrecision::All));
}

}  // namespace Engine::Utils
