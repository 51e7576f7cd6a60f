/*
 * Converts reflected values to JSON text and back, and moves that text to and from files. Parsing,
 * serializing and file access run inside Attempt, which turns an exception into a log entry and a
 * false result. File reads pass through ReadText before parsing, and file writes serialize
 * completely before the target is touched.
 */
#include "client/foundation/json_facade.h"

#include <nlohmann/json.hpp>

#include "client/foundation/file_util.h"
#include "framework/base/log.h"
#include "runtime/core/error.h"
#include "runtime/os/files.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

constexpr std::string_view kReadFailed = "JSON deserialization failed: ";

// Work may stop halfway, so callers assign their result as its last step or discard it on false.
template <class Work>
bool Attempt(std::string_view failure, Work work) {
  try {
    work();
    return true;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("{}{}", failure, error.what()));
    return false;
  }
}

// Array elements stay even when null, since erasing them would shift the others:
// {"a":null,"b":[null,1]} becomes {"b":[null,1]}. The is_structured test is essential, because a
// scalar iterates over itself and would recurse without end.
void DropNullMembers(Runtime::Json& json) {
  for (auto member = json.begin(); json.is_structured() && member != json.end();) {
    DropNullMembers(*member);
    member = json.is_object() && member->is_null() ? json.erase(member) : std::next(member);
  }
}

std::optional<std::string> TrySerialize(const Value& value, Json::JsonType jsonType, bool prettyPrint) {
  std::optional<std::string> text;
  Attempt("JSON serialization failed: ", [&] {
    Runtime::Json json = Runtime::ToJson(value);
    // Only FullJson loses its null members here.
    if (jsonType != Json::KilnJson && jsonType != Json::BasicJson) DropNullMembers(json);
    text = WriteJson(json, prettyPrint && jsonType != Json::BasicJson ? std::optional(2) : std::nullopt);
  });
  return text;
}

}  // namespace

// A failure reads as the text "null". ToFile calls TrySerialize instead, so that this fallback
// never overwrites a file.
std::string Json::Serialize(const Value& value, JsonType jsonType, bool prettyPrint) {
  return TrySerialize(value, jsonType, prettyPrint).value_or("null");
}

Value Json::Deserialize(std::string_view json, JsonType jsonType) {
  Value tree;
  if (json.empty()) return tree;
  Attempt(kReadFailed, [&] {
    // Thrown inside Attempt, so a wrong type is logged like a parse error and gives the same empty
    // tree.
    if (jsonType == KilnJson) throw Error("KilnJson needs a type to read into.");
    tree = ToValue(ParseJson(json, "JSON"));
  });
  return tree;
}

// A failed read can leave the result partly filled, which is why the typed Deserialize answers a
// fresh T{} on false.
bool Json::ReadInto(const Shape& shape, void* result, std::string_view json, JsonType jsonType) {
  if (json.empty()) return false;
  if (jsonType == BasicJson) Log::Error("JSON deserialization with template type is not supported by BasicJson");
  if (jsonType != FullJson && jsonType != KilnJson) return false;
  ReadContext context;
  context.lenient = true;
  return Attempt(kReadFailed, [&] { shape.read(result, JsonNode::Parse(json, "JSON"), context); });
}

std::optional<std::string> Json::ReadText(const std::string& filePath, std::string_view failure) {
  std::optional<std::string> text;
  if (FileUtil::FileExist(filePath)) {
    Attempt(fmt::format("{}{}, Error: ", failure, filePath), [&] { text = WithoutByteOrderMark(ReadFile(filePath)); });
  } else {
    Log::Warning("File does not exist: " + filePath);
  }
  return text;
}

// An unreadable file gives a new empty map, but an empty file still goes through Deserialize.
std::shared_ptr<ValueMap> Json::FromFile(const std::string& filePath, JsonType jsonType) {
  const auto text = ReadText(filePath, "Failed to read file: ");
  return text ? Deserialize(*text, jsonType).AsShared<ValueMap>() : std::make_shared<ValueMap>();
}

void Json::ToFile(const Value& value, const std::string& filePath, JsonType jsonType, bool prettyPrint) {
  if (value.IsNothing()) return Log::Warning("Serialization object is null");
  if (const auto text = TrySerialize(value, jsonType, prettyPrint)) {
    Attempt(fmt::format("Failed to write file: {}, Error: ", filePath), [&] { ReplaceFile(filePath, *text); });
  }
}

}  // namespace Engine
