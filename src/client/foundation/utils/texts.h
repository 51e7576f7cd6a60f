#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/foundation/game_enums.h"
#include "runtime/core/maths/vector.h"
#include "runtime/reflect/shape.h"

// The part of Utils that makes and takes apart texts.
namespace Engine {
struct LinkClickData;
}  // namespace Engine

namespace Engine::Utils {

// A random 128-bit identifier, in Base64.
std::string GenerateGUID();
std::string ToUpperStarting(std::string_view name);
std::string ToLowerStarting(std::string_view name);
// 123456 as "123K", or as "123,456".
std::string ToKMValue(int64_t value,
                      GamePlay::GameEnums::ValuePrecision precision = GamePlay::GameEnums::ValuePrecision::All);

namespace String {

using Texts = std::vector<std::string>;

// At any of the characters, or of the texts.
Texts Split(std::string_view text, std::string_view separators = ",");
Texts SplitByString(std::string_view text, const Texts& separators = {","}, bool removeEmpty = false);

// Nothing for an empty text. Separator characters keep empty parts and separator texts drop them. A part that is no
// number gives nothing in the first form, and throws in the others.
std::optional<std::vector<int>> SplitToIntArray(std::string_view text, std::string_view separators = ",");
std::optional<std::vector<int>> SplitToIntArray(std::string_view text, const Texts& separators);
std::optional<std::vector<float>> SplitToFloatArray(std::string_view text, std::string_view separators = ",");
std::optional<std::vector<float>> SplitToFloatArray(std::string_view text, const Texts& separators);
// Zero with fewer than three parts.
Runtime::Vector3 SplitToVector3(std::string_view text, std::string_view separators = ",");

// At most `length` UTF-16 units of it, and then "...". It never cuts a character in half.
std::string GetShortString(std::string_view text, int length);

}  // namespace String

// A field with a JsonPropertyAttribute stands under its JsonKey. Keys are renamed at any depth, and values never are.
// Unlike the facade's, these throw.
namespace Json {

// The attribute's key, or the field's name.
std::string_view KeyOf(const Runtime::SavedField& field);
std::string ToJson(const Runtime::Value& value);
template <class T>
T ToObject(std::string_view json) {
  Runtime::ReadContext context;
  context.lenient = true;
  context.key = &KeyOf;
  return Runtime::FromJson<T>(Runtime::JsonNode::Parse(json, "JSON"), std::move(context));
}
// These two convert nothing.
inline std::shared_ptr<Runtime::ValueMap> ToDictionary(std::string_view) { return nullptr; }
inline std::shared_ptr<Runtime::Value::Array> ToList(std::string_view) { return nullptr; }
// Backslashes, quotes, line breaks and tabs only.
std::string EscapeJson(std::string_view text);

}  // namespace Json

namespace Link {

using GamePlay::GameEnums::ELinkType;

// The first two are for the emoji text, the last for the text mesh.
std::string GetLinkContent(ELinkType type, std::string_view data, std::string_view content);
std::string GetLinkContent(ELinkType type, std::string_view data, std::string_view color, std::string_view content);
std::string GetLinkContent(ELinkType type, std::string_view data, std::string_view color,
                           std::string_view underLineColor, std::string_view content);
// A relic's link opens its tips; the others do nothing.
void LinkClick(std::shared_ptr<LinkClickData> click);
// Opens the address, or copies it.
void LinkClick(ELinkType type, const std::string& data, Runtime::Vector3 position);

}  // namespace Link
}  // namespace Engine::Utils
