#pragma once

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Runtime {

// Keeps the order of its members. Include <nlohmann/json.hpp> to build one; reading needs only JsonNode.
using Json = nlohmann::ordered_json;

// Throws an Error that names `source`, the line and the column. Refuses nesting deep enough to endanger the stack.
Json ParseJson(std::string_view text, std::string_view source);
// On one line unless an indent is given. Invalid UTF-8 becomes U+FFFD.
std::string WriteJson(const Json& json, std::optional<int> indent = std::nullopt);

// A place in a parsed document, which it keeps alive. Every failure is an Error that names the file and the place:
// "lantern.prefab: /children/0/name: expected text, found a number".
class JsonNode {
 public:
  static JsonNode Parse(std::string_view text, std::string source);
  static JsonNode From(Json json, std::string source);

  bool IsNull() const;
  bool IsBool() const;
  bool IsNumber() const;
  bool IsText() const;
  bool IsArray() const;
  bool IsObject() const;

  bool Bool() const;
  int Int() const;
  int64_t Int64() const;
  float Float() const;
  double Double() const;
  const std::string& Text() const;
  std::vector<JsonNode> Elements() const;
  std::vector<std::pair<std::string_view, JsonNode>> Members() const;

  // Of an object: a member that must be there, and one that may be.
  JsonNode operator[](std::string_view key) const;
  std::optional<JsonNode> Find(std::string_view key) const;
  // Fails on any other member, so that a misspelt one is not silently ignored.
  void AllowOnly(std::initializer_list<std::string_view> keys) const;

  [[noreturn]] void Fail(std::string_view problem) const;

  const Json& Raw() const { return *m_Node; }
  const std::string& Source() const;

 private:
  struct Document;

  JsonNode(std::shared_ptr<const Document> document, const Json& node);
  void Expect(bool holds, std::string_view expected) const;

  std::shared_ptr<const Document> m_Document;
  const Json* m_Node;
};

}  // namespace Runtime
