#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Runtime::Lua::Pb {

// As deep as the Protocol Buffers library itself reads.
inline constexpr int kMaxDepth = 100;

enum class Wire : uint8_t { Varint = 0, Fixed64 = 1, Delimited = 2, GroupStart = 3, GroupEnd = 4, Fixed32 = 5 };

// Numbered as descriptors number them.
enum class Kind : uint8_t {
  Double = 1,
  Float,
  Int64,
  UInt64,
  Int32,
  Fixed64,
  Fixed32,
  Bool,
  String,
  Message = 11,
  Bytes,
  UInt32,
  Enum,
  SFixed32,
  SFixed64,
  SInt32,
  SInt64,
};

enum class Shape : uint8_t {
  Plain,     // absent means the default
  Optional,  // absent means nil: a message, a member of a oneof, a field marked optional
  List,
  PackedList,
  Map,  // `message` is its entry, whose fields are the key and the value
};

struct Message;

struct Field {
  uint32_t number = 0;
  Kind kind{};
  Wire wire{};
  Shape shape{};
  int oneof = -1;
  int key = 0;  // where Schema::Keys has its name, counted from 1
  const Message* message = nullptr;
  std::string_view fullName;
  std::string_view enumName;

  bool IsList() const { return shape == Shape::List || shape == Shape::PackedList; }
};

// What the codec needs of one message type.
struct Message {
  std::string_view fullName;
  std::vector<Field> fields;  // by number

  const Field* Find(uint32_t number) const;
};

// The types loaded into one "pb" module, which owns this. What it has handed out stays valid through later loads.
class Schema {
 public:
  Schema();
  ~Schema();

  // Adds all of the text's types or none. It may use those of earlier texts; `source` names it in errors.
  void Load(std::string_view text, std::string_view source);

  // These throw for a type that is not loaded.
  const Message& GetMessage(std::string_view name);
  std::optional<int> EnumNumber(std::string_view type, std::string_view name) const;
  std::optional<std::string_view> EnumName(std::string_view type, int64_t number) const;

  // The field names of the messages handed out so far. It only grows.
  const std::vector<std::string_view>& Keys() const;

 private:
  struct State;
  std::unique_ptr<State> m_State;
};

}  // namespace Runtime::Lua::Pb
