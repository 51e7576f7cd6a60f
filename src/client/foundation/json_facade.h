#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/reflect/shape.h"

namespace Engine {

// Values and described records to and from JSON text and files. Nothing here throws: a failure is logged and gives a
// neutral result. An untyped object is a shared ValueMap.
class Json {
 public:
  enum class JsonType {
    FullJson,   // anything; null members are left out
    KilnJson,   // records only
    BasicJson,  // plain trees only, never indented
  };
  using enum JsonType;

  static std::string Serialize(const Runtime::Value& value, JsonType jsonType = FullJson, bool prettyPrint = false);
  static std::string ToJson(const Runtime::Value& value, JsonType jsonType = FullJson, bool prettyPrint = false) {
    return Serialize(value, jsonType, prettyPrint);
  }

  static Runtime::Value Deserialize(std::string_view json, JsonType jsonType);
  // Null unless the text is an object.
  static std::shared_ptr<Runtime::ValueMap> Deserialize(std::string_view json) {
    return Deserialize<std::shared_ptr<Runtime::ValueMap>>(json);
  }
  template <class T>
  static T Deserialize(std::string_view json, JsonType jsonType = FullJson) {
    T result{};
    return ReadInto(Runtime::kShapeOf<T>, &result, json, jsonType) ? result : T{};
  }
  template <class T>
  static T FromJson(std::string_view json, JsonType jsonType = FullJson) {
    return Deserialize<T>(json, jsonType);
  }

  // Empty when the file cannot be read, and null when it holds no object.
  static std::shared_ptr<Runtime::ValueMap> FromFile(const std::string& filePath, JsonType jsonType = FullJson);
  template <class T>
  static T ReadFromJsonFile(const std::string& filePath, JsonType jsonType = FullJson) {
    return Deserialize<T>(ReadText(filePath, "Failed to read JSON file: ").value_or(""), jsonType);
  }

  // After any failure the file is as it was.
  static void ToFile(const Runtime::Value& value, const std::string& filePath, JsonType jsonType = FullJson,
                     bool prettyPrint = true);
  static void WriteToJsonFile(const Runtime::Value& value, const std::string& filePath, JsonType jsonType = FullJson,
                              bool prettyPrint = true) {
    ToFile(value, filePath, jsonType, prettyPrint);
  }

 private:
  static bool ReadInto(const Runtime::Shape& shape, void* result, std::string_view json, JsonType jsonType);
  static std::optional<std::string> ReadText(const std::string& filePath, std::string_view failure);
};

}  // namespace Engine
