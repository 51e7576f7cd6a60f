/*
 * Answers each setting from the overrides first, then from the loaded document, and last from the
 * caller's fallback. Both sources live in one process-wide store, so loading a document leaves the
 * overrides alone. Override text is parsed when it is asked for, which is why a malformed value
 * throws at the getter and not when it is set.
 */
#include "runtime/os/app_settings.h"

#include <map>

#include "runtime/core/error.h"
#include "runtime/core/numbers.h"
#include "runtime/core/scoped.h"
#include "runtime/core/text.h"

namespace Runtime::AppSettings {
namespace {

struct Store {
  std::optional<JsonNode> document;
  std::map<std::string, std::string, std::less<>> overrides;
};

// Matches the whole dotted key: an override of "hosts" does not affect a lookup of
// "hosts.production". Null means no override, whereas an empty one is still found.
const std::string* FindOverride(std::string_view key) {
  const auto& overrides = Immortal<Store>().overrides;
  const auto found = overrides.find(key);
  return found == overrides.end() ? nullptr : &found->second;
}

std::optional<JsonNode> FindInDocument(std::string_view key) {
  std::optional<JsonNode> node = Immortal<Store>().document;
  // Walks down one member for each part of the key. Once a part is missing the rest are passed
  // over and the result is empty.
  for (const std::string& step : Split(key, '.')) {
    if (node) node = node->Find(step);
  }
  return node;
}

template <class T>
T Scalar(std::string_view key, T fallback, T (JsonNode::*read)() const, std::string_view expected) {
  if (const std::string* text = FindOverride(key)) {
    if (const auto value = Parse<T>(*text)) return *value;
    // A malformed override is an error; it falls back neither to the document nor to `fallback`.
    throw Error("The setting {} must be {}, not '{}'.", key, expected, *text);
  }
  const auto node = FindInDocument(key);
  return node ? (*node.*read)() : fallback;
}

std::optional<uint64_t> ParseByteCount(std::string_view text) {
  constexpr std::pair<std::string_view, int> kUnits[] = {{"KiB", 10}, {"MiB", 20}, {"GiB", 30}};
  int shift = 0;
  for (const auto& [unit, bits] : kUnits) {
    if (text.ends_with(unit)) {
      text.remove_suffix(unit.size());
      shift = bits;
      break;
    }
  }
  const auto count = Parse<uint64_t>(Trim(text));
  // Checked before shifting, as the shift would silently drop high bits. With GiB the largest
  // count is 2^34 - 1; "64MiB" passes and gives 64 << 20 = 67108864.
  if (!count || *count > (UINT64_MAX >> shift)) return std::nullopt;
  return *count << shift;
}

}  // namespace

void Load(JsonNode document) { Immortal<Store>().document = std::move(document); }

void Override(std::string key, std::string value) { Immortal<Store>().overrides[std::move(key)] = std::move(value); }

std::string Text(std::string_view key, std::string fallback) {
  if (const std::string* text = FindOverride(key)) return *text;
  const auto node = FindInDocument(key);
  return node ? node->Text() : fallback;
}

bool Bool(std::string_view key, bool fallback) { return Scalar(key, fallback, &JsonNode::Bool, "true or false"); }

int Int(std::string_view key, int fallback) { return Scalar(key, fallback, &JsonNode::Int, "a whole number"); }

float Float(std::string_view key, float fallback) { return Scalar(key, fallback, &JsonNode::Float, "a number"); }

uint64_t ByteCount(std::string_view key, uint64_t fallback) {
  const std::string* override = FindOverride(key);
  const auto node = override ? std::nullopt : FindInDocument(key);
  if (!override && !node) return fallback;
  // A JSON number becomes text too, so that 1024 and "1KiB" go through the same parser and give
  // the same result.
  const std::string text = override ? *override : node->IsNumber() ? fmt::format("{}", node->Int64()) : node->Text();
  if (const auto count = ParseByteCount(text)) return *count;
  throw Error("The setting {} must be a number of bytes, with KiB, MiB or GiB after it if need be, not '{}'.", key,
              text);
}

std::vector<std::string> List(std::string_view key) {
  // An empty override means an empty list, and so can blank out one in the document.
  if (const std::string* text = FindOverride(key))
    return text->empty() ? std::vector<std::string>{} : Split(*text, ',');
  std::vector<std::string> items;
  if (const auto node = FindInDocument(key)) {
    for (const JsonNode& element : node->Elements()) items.push_back(element.Text());
  }
  return items;
}

}  // namespace Runtime::AppSettings
