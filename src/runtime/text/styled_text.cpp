/*
 * Reads a text once from left to right and turns it into characters and the styles they point to.
 * At each offset the parser tries a tag first; what TryTag refuses is added as an ordinary
 * character, so a broken tag stays readable. Open tags wait on one stack per kind, and a new style
 * is put together from these stacks when the next character arrives. Lengths stay split into ems
 * and units, because the font size is not known here.
 */
#include "runtime/text/styled_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "runtime/core/numbers.h"
#include "runtime/core/text.h"

namespace Runtime {
namespace {

// Beyond this a number in a tag is a mistake, and sums of such numbers would leave the range of a float.
constexpr float kLargestNumber = 32767;

enum class Tag { Bold, Italic, Color, Size, Underline, NoBreak, Space, Link };

struct TagRule {
  std::string_view name;
  Tag tag;
  Markup needs;
  bool hasValue;
};

// The parser has one stack per row and finds it by the value of the Tag, so a new Tag needs a row
// here too.
constexpr std::array<TagRule, 8> kTags{{
    {"b", Tag::Bold, Markup::Basic, false},
    {"i", Tag::Italic, Markup::Basic, false},
    {"color", Tag::Color, Markup::Basic, true},
    {"size", Tag::Size, Markup::Basic, true},
    {"u", Tag::Underline, Markup::Full, false},
    {"nobr", Tag::NoBreak, Markup::Full, false},
    {"space", Tag::Space, Markup::Full, true},
    {"link", Tag::Link, Markup::Full, true},
}};

std::string_view Unquoted(std::string_view value) {
  // The size test keeps a lone quotation mark from counting as both the opening and the closing
  // one.
  const bool quoted = value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
  return quoted ? value.substr(1, value.size() - 2) : value;
}

// "12", "12px", "1.5em" or "150%".
std::optional<TextLength> ParseLength(std::string_view text) {
  // The first suffix that matches decides, so the order of the rows counts. "150%" becomes 1.5
  // ems, "12px" becomes 12 units.
  static constexpr std::pair<std::string_view, TextLength> kUnits[] = {
      {"%", {.ems = 0.01f}}, {"em", {.ems = 1}}, {"px", {.units = 1}}, {"", {.units = 1}}};
  const auto& [suffix, unit] = *std::ranges::find_if(kUnits, [&](auto& entry) { return text.ends_with(entry.first); });
  const auto number = Parse<float>(text.substr(0, text.size() - suffix.size()));
  // Written as a negation so that NaN, for which the comparison is false, is refused as well.
  if (!number || !(std::abs(*number) <= kLargestNumber)) return std::nullopt;
  return TextLength{unit.ems * *number, unit.units * *number};
}

// With a sign it is added to the label's own size.
std::optional<TextLength> ParseSize(std::string_view text) {
  auto size = ParseLength(text);
  // "-25%" is read as -0.25 ems and becomes 0.75, which is 15 at a font size of 20.
  if (size && (text.starts_with('+') || text.starts_with('-'))) size->ems += 1;
  return size;
}

class Parser {
 public:
  Parser(Markup markup, FontStyle fontStyle) : m_Markup(markup), m_FontStyle(fontStyle) {}

  StyledText Read(std::string_view text) && {
    m_Result.characters.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
      // Kept before the offset moves on, so that a character, or the gap of a space tag, points at
      // its first byte.
      m_Source = static_cast<int>(offset);
      if (const size_t length = TryTag(text.substr(offset))) {
        offset += length;
      } else {
        Add(NextCodePoint(text, offset));
      }
    }
    return std::move(m_Result);
  }

 private:
  // Answers how much of the text was a tag.
  size_t TryTag(std::string_view text) {
    if (text[0] != '<') return 0;
    // Another '<' ends the attempt: in "<<b>" the first stays text and the second begins the tag.
    const size_t end = text.find_first_of("<>", 1);
    if (end == text.npos || text[end] != '>') return 0;

    std::string_view body = text.substr(1, end - 1);
    const bool closing = body.starts_with('/');
    body.remove_prefix(closing ? 1 : 0);
    const size_t equals = body.find('=');
    const bool hasValue = equals != body.npos;
    const auto rule = std::ranges::find_if(kTags, [name = body.substr(0, equals)](const TagRule& candidate) {
      return EqualsIgnoreCase(candidate.name, name);
    });
    // Relies on the Markup values rising with what they allow. A value must be present exactly
    // when an opening tag of this kind takes one, so "<color>", "<b=1>" and "</color=red>" stay
    // text.
    if (rule == kTags.end() || m_Markup < rule->needs || hasValue != (rule->hasValue && !closing)) return 0;

    const bool taken = closing ? Close(rule->tag) : Open(rule->tag, hasValue ? Unquoted(body.substr(equals + 1)) : "");
    // For a space tag, Add has already cleared the flag. Setting it again gives the character
    // after the gap a style without the gap.
    m_StyleChanged |= taken;
    return taken ? end + 1 : 0;
  }

  bool Open(Tag tag, std::string_view value) {
    StyledText::Style setting;
    if (tag == Tag::Space) return AddGap(ParseLength(value));
    if (tag == Tag::Color) {
      const auto color = Color::Parse(value);
      if (!color) return false;
      setting.color = Color32(*color);
    } else if (tag == Tag::Size) {
      const auto size = ParseSize(value);
      if (!size) return false;
      setting.size = *size;
    } else if (tag == Tag::Link) {
      setting.link = static_cast<int>(m_Result.linkIds.size());
      m_Result.linkIds.emplace_back(value);
    }
    Opened(tag).push_back(setting);
    return true;
  }

  bool Close(Tag tag) {
    // Nothing is open to close, so the tag stays text. This holds for every "</space>", since Open
    // puts no gap on a stack.
    if (Opened(tag).empty()) return false;
    Opened(tag).pop_back();
    return true;
  }

  bool AddGap(std::optional<TextLength> width) {
    if (!width) return false;
    // Forces a style of the gap's own; otherwise the width set below would also apply to the
    // characters before it.
    m_StyleChanged = true;
    Add(StyledText::kGap);
    m_Result.styles.back().gap = width;
    return true;
  }

  void Add(char32_t codePoint) {
    // Styles are made only when a character needs one, so "<b><i>x" makes one style and not two.
    if (std::exchange(m_StyleChanged, false)) m_Result.styles.push_back(CurrentStyle());
    m_Result.characters.push_back({codePoint, m_Source, static_cast<int>(m_Result.styles.size()) - 1});
  }

  StyledText::Style CurrentStyle() {
    const auto innermost = [&](Tag tag) { return Opened(tag).empty() ? StyledText::Style{} : Opened(tag).back(); };
    return {.size = innermost(Tag::Size).size,
            .color = innermost(Tag::Color).color,
            .bold = Has(m_FontStyle, FontStyle::Bold) || !Opened(Tag::Bold).empty(),
            .italic = Has(m_FontStyle, FontStyle::Italic) || !Opened(Tag::Italic).empty(),
            .underline = Has(m_FontStyle, FontStyle::Underline) || !Opened(Tag::Underline).empty(),
            .unbreakable = !Opened(Tag::NoBreak).empty(),
            .link = innermost(Tag::Link).link};
  }

  // Each kind of tag nests by itself, so tags of different kinds may overlap.
  std::vector<StyledText::Style>& Opened(Tag tag) { return m_Opened[static_cast<size_t>(tag)]; }

  Markup m_Markup;
  FontStyle m_FontStyle;
  StyledText m_Result;
  std::array<std::vector<StyledText::Style>, kTags.size()> m_Opened;
  int m_Source = 0;
  // True from the start, so that the first character already has a style to point to.
  bool m_StyleChanged = true;
};

}  // namespace

StyledText StyledText::Parse(std::string_view text, Markup markup, FontStyle fontStyle) {
  return Parser(markup, fontStyle).Read(text);
}

}  // namespace Runtime
