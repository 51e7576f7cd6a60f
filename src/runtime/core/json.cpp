/*
 * Turns JSON text into a tree and hands out checked views of it. ParseJson refuses deep nesting
 * and rewords the library's errors; JsonNode::Parse puts the result in a shared Document, and the
 * nodes reached from there share it. The typed readers go through Expect, which ends in Fail, and
 * Fail searches from the root for the path to report. Nodes point into the Document, so its tree
 * must not change or move once From has made it.
 */
#include "runtime/core/json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/core/error.h"

namespace Runtime {
namespace {

constexpr int kDeepestNesting = 200;

// Counts open brackets in one pass without recursion, so the depth it measures costs it no stack.
// Brackets inside strings do not count.
bool IsNestedTooDeeply(std::string_view text) {
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) {
      // Skips the escaped character, so that an escaped quote does not end the string.
      if (c == '\\') ++i;
    } else if (c == '[' || c == '{') {
      // 200 levels pass; the 201st bracket open at the same time does not.
      if (++depth > kDeepestNesting) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Nodes do not know their parents: the way to one is searched for only when there is something to report.
std::optional<std::string> PathTo(const Json& wanted, const Json& from) {
  // Compares addresses, not values, since equal nodes may stand in several places. The wanted node
  // must belong to this very tree; a copy would not be found.
  if (&from == &wanted) return "";
  if (!from.is_structured()) return std::nullopt;
  for (const auto& child : from.items()) {
    // In a list the key is the index, which is how a path such as /children/0/name comes about.
    if (const auto rest = PathTo(wanted, child.value())) return "/" + child.key() + *rest;
  }
  return std::nullopt;
}

std::string_view KindOf(const Json& node) {
  if (node.is_null()) return "null";
  if (node.is_boolean()) return "true or false";
  if (node.is_number()) return "a number";
  if (node.is_string()) return "text";
  return node.is_array() ? "a list" : "an object";
}

}  // namespace

Json ParseJson(std::string_view text, std::string_view source) {
  if (IsNestedTooDeeply(text)) throw Error("{}: nested more than {} levels deep", source, kDeepestNesting);
  try {
    return Json::parse(text);
  } catch (const Json::exception& error) {
    const std::string_view message = error.what();
    // Cuts off the library's own identifier in square brackets and keeps the readable text after
    // it.
    throw Error("{}: {}", source, message.substr(message.find("] ") + 2));
  }
}

std::string WriteJson(const Json& json, std::optional<int> indent) {
  return json.dump(indent.value_or(-1), ' ', false, Json::error_handler_t::replace);
}

struct JsonNode::Document {
  Json root;
  std::string source;
};

JsonNode::JsonNode(std::shared_ptr<const Document> document, const Json& node)
    : m_Document(std::move(document)), m_Node(&node) {}

JsonNode JsonNode::Parse(std::string_view text, std::string source) {
  // The parse only views the source, for its errors; it may be moved from only afterwards.
  Json json = ParseJson(text, source);
  return From(std::move(json), std::move(source));
}

JsonNode JsonNode::From(Json json, std::string source) {
  const auto document = std::make_shared<const Document>(std::move(json), std::move(source));
  return {document, document->root};
}

bool JsonNode::IsNull() const { return m_Node->is_null(); }
bool JsonNode::IsBool() const { return m_Node->is_boolean(); }
bool JsonNode::IsNumber() const { return m_Node->is_number(); }
bool JsonNode::IsText() const { return m_Node->is_string(); }
bool JsonNode::IsArray() const { return m_Node->is_array(); }
bool JsonNode::IsObject() const { return m_Node->is_object(); }

bool JsonNode::Bool() const {
  Expect(IsBool(), "true or false");
  return m_Node->get<bool>();
}

int JsonNode::Int() const {
  const int64_t number = Int64();
  if (!std::in_range<int>(number)) Fail("the number is out of range");
  return static_cast<int>(number);
}

int64_t JsonNode::Int64() const {
  // Goes by how the number is stored, not by its value: 3.0 is refused although it is whole.
  Expect(m_Node->is_number_integer(), "a whole number");
  // The parser stores non-negative whole numbers as unsigned. 9223372036854775808 fits there but
  // is one more than int64_t holds, and the conversion below would turn it negative.
  if (m_Node->is_number_unsigned() && !std::in_range<int64_t>(m_Node->get<uint64_t>())) {
    Fail("the number is out of range");
  }
  return m_Node->get<int64_t>();
}

float JsonNode::Float() const {
  const double number = Double();
  // Must come before the cast: 1e39 is a valid double but lies beyond the largest float, about
  // 3.4e38.
  if (std::abs(number) > std::numeric_limits<float>::max()) Fail("the number is out of range");
  return static_cast<float>(number);
}

double JsonNode::Double() const {
  Expect(IsNumber(), "a number");
  return m_Node->get<double>();
}

// The reference points into the document, so it is good only while some node keeps that alive.
const std::string& JsonNode::Text() const {
  Expect(IsText(), "text");
  return m_Node->get_ref<const std::string&>();
}

std::vector<JsonNode> JsonNode::Elements() const {
  Expect(IsArray(), "a list");
  std::vector<JsonNode> elements;
  elements.reserve(m_Node->size());
  for (const Json& element : *m_Node) elements.push_back({m_Document, element});
  return elements;
}

// The keys are views into the document, under the same condition as Text.
std::vector<std::pair<std::string_view, JsonNode>> JsonNode::Members() const {
  Expect(IsObject(), "an object");
  std::vector<std::pair<std::string_view, JsonNode>> members;
  members.reserve(m_Node->size());
  for (const auto& [key, value] : m_Node->get_ref<const Json::object_t&>()) {
    members.emplace_back(key, JsonNode(m_Document, value));
  }
  return members;
}

JsonNode JsonNode::operator[](std::string_view key) const {
  const auto member = Find(key);
  if (!member) Fail(fmt::format("\"{}\" is missing", key));
  return *member;
}

std::optional<JsonNode> JsonNode::Find(std::string_view key) const {
  Expect(IsObject(), "an object");
  for (const auto& [name, value] : m_Node->get_ref<const Json::object_t&>()) {
    if (name == key) return JsonNode(m_Document, value);
  }
  return std::nullopt;
}

void JsonNode::AllowOnly(std::initializer_list<std::string_view> keys) const {
  for (const auto& [key, member] : Members()) {
    // Fails on the member rather than on the object, so that the reported path ends in the unknown
    // key.
    if (std::ranges::find(keys, key) == keys.end()) member.Fail(fmt::format("unknown field \"{}\"", key));
  }
}

void JsonNode::Fail(std::string_view problem) const {
  // The root's own path is empty and is shown as "/".
  const std::string path = PathTo(*m_Node, m_Document->root).value_or("");
  throw Error("{}: {}: {}", Source(), path.empty() ? "/" : path, problem);
}

const std::string& JsonNode::Source() const { return m_Document->source; }

void JsonNode::Expect(bool holds, std::string_view expected) const {
  if (!holds) Fail(fmt::format("expected {}, found {}", expected, KindOf(*m_Node)));
}

}  // namespace Runtime
