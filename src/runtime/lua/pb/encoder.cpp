/*
 * Turns a Lua table into protobuf wire bytes by walking the fields of the message type, not the
 * keys of the table, so a key that the type lacks is passed over without an error. WriteMessage
 * looks up each field by name, WriteField chooses by shape and WriteValue by kind, which leads
 * back to WriteMessage for a nested message. They all append to one buffer and read the value on
 * top of the Lua stack, so each step must leave the stack as high as it found it. A failure
 * throws, and the unfinished buffer goes with its encoder.
 */
#include <lua.hpp>

#include <algorithm>
#include <bit>

#include "runtime/core/error.h"
#include "runtime/lua/pb/codec.h"

namespace Runtime::Lua::Pb {
namespace {

// Seven bits to a byte, lowest first, with the top bit set on all but the last: 300 becomes AC 02.
// Zero still takes one byte.
void AppendVarint(Bytes& bytes, uint64_t value) {
  for (; value >= 0x80; value >>= 7) bytes.push_back(static_cast<char>(value | 0x80));
  bytes.push_back(static_cast<char>(value));
}

// Keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3. The right shift yields all
// ones for a negative number and zero otherwise.
uint64_t ToZigZag(int64_t value) { return static_cast<uint64_t>(value) << 1 ^ static_cast<uint64_t>(value >> 63); }

// Every Write... takes the value on top of the stack, and leaves it there.
class Encoder {
 public:
  Encoder(lua_State* lua, int keys, const Schema& schema) : m_Lua(lua), m_Keys(keys), m_Schema(schema) {}

  void WriteMessage(const Message& message) {
    // A table that contains itself would recurse for ever, so this limit is what ends it. The
    // count is not restored on a throw, as the encoder is not used again.
    if (++m_Depth > kMaxDepth) throw Error("{}: the table contains itself or is nested too deeply", message.fullName);
    luaL_checkstack(m_Lua, 8, nullptr);
    // Local to this call, because oneof indexes start from zero in each message type and a nested
    // message must not see the claims of its parent.
    std::vector<int> oneofs;
    for (const Field& field : message.fields) {
      lua_rawgeti(m_Lua, m_Keys, field.key);
      // The key just pushed is replaced by its value, so the table is at -2 for the lookup and
      // again below the value. Metamethods apply here, unlike in the walks over lists and maps.
      if (lua_gettable(m_Lua, -2) != LUA_TNIL) {
        if (field.oneof >= 0) ClaimOneof(oneofs, field);
        WriteField(field);
      }
      lua_pop(m_Lua, 1);
    }
    --m_Depth;
  }

  Bytes TakeBytes() { return std::move(m_Bytes); }

 private:
  static void ClaimOneof(std::vector<int>& claimed, const Field& field) {
    if (std::ranges::count(claimed, field.oneof)) throw Error("{}: another member of its oneof is set", field.fullName);
    claimed.push_back(field.oneof);
  }

  void WriteField(const Field& field) {
    switch (field.shape) {
      case Shape::Plain:
        return WriteUnlessDefault(field);
      case Shape::Optional:
        return WriteTagged(field);
      case Shape::List:
        return ForEachElement(field, [&] { WriteTagged(field); });
      case Shape::PackedList:
        return WritePacked(field);
      case Shape::Map:
        return WriteMap(field);
    }
  }

  // The default of every kind is all zero bytes on the wire, and nothing else is.
  void WriteUnlessDefault(const Field& field) {
    // Writes first and takes back the tag and value if the value is all zeros. An empty string is
    // a single zero length byte and goes; -0.0 has its sign bit set and stays.
    const size_t start = m_Bytes.size();
    WriteTag(field, field.wire);
    const size_t value = m_Bytes.size();
    WriteValue(field);
    if (m_Bytes.find_first_not_of('\0', value) == Bytes::npos) m_Bytes.resize(start);
  }

  void WriteTagged(const Field& field) {
    WriteTag(field, field.wire);
    WriteValue(field);
  }

  void WritePacked(const Field& field) {
    Expect(field, LUA_TTABLE);
    // An empty list must leave nothing behind, not even a tag with a length of zero.
    if (lua_rawlen(m_Lua, -1) == 0) return;
    // The tag says Delimited because field.wire describes a single element, and the elements
    // inside carry no tags.
    WriteTag(field, Wire::Delimited);
    WriteDelimited([&] { ForEachElement(field, [&] { WriteValue(field); }); });
  }

  void WriteMap(const Field& field) {
    Expect(field, LUA_TTABLE);
    for (lua_pushnil(m_Lua); lua_next(m_Lua, -2); lua_pop(m_Lua, 1)) {
      WriteTag(field, Wire::Delimited);
      WriteDelimited([&] {
        // The stack holds the key below the value. The key is copied to the top for writing, then
        // popped to uncover the value, while the original stays for lua_next. Entry fields are
        // sorted by number, so 0 is the key and 1 the value.
        lua_pushvalue(m_Lua, -2);
        WriteTagged(field.message->fields[0]);
        lua_pop(m_Lua, 1);
        WriteTagged(field.message->fields[1]);
      });
    }
  }

  void WriteValue(const Field& field) {
    switch (field.kind) {
      case Kind::Double:
        return WriteFixed(Number(field));
      case Kind::Float:
        return WriteFixed(static_cast<float>(Number(field)));
      case Kind::Int64:
      case Kind::UInt64:
        // Lua integers are signed, so an unsigned number above the signed range is given as the
        // negative one with the same bits: -1 is written as the largest UInt64.
        return AppendVarint(m_Bytes, Integer<int64_t>(field));
      case Kind::Int32:
        // A negative number is sign-extended to 64 bits by the conversion, and so takes ten bytes.
        return AppendVarint(m_Bytes, Integer<int32_t>(field));
      case Kind::UInt32:
        return AppendVarint(m_Bytes, Integer<uint32_t>(field));
      case Kind::SInt32:
        return AppendVarint(m_Bytes, ToZigZag(Integer<int32_t>(field)));
      case Kind::SInt64:
        return AppendVarint(m_Bytes, ToZigZag(Integer<int64_t>(field)));
      case Kind::Fixed32:
        return WriteFixed(Integer<uint32_t>(field));
      case Kind::SFixed32:
        return WriteFixed(Integer<int32_t>(field));
      case Kind::Fixed64:
      case Kind::SFixed64:
        return WriteFixed(Integer<int64_t>(field));
      case Kind::Enum:
        return AppendVarint(m_Bytes, EnumNumber(field));
      case Kind::Bool:
        Expect(field, LUA_TBOOLEAN);
        return AppendVarint(m_Bytes, lua_toboolean(m_Lua, -1));
      case Kind::String:
      case Kind::Bytes:
        return WriteDelimited([&] { m_Bytes += Text(field); });
      case Kind::Message:
        Expect(field, LUA_TTABLE);
        return WriteDelimited([&] { WriteMessage(*field.message); });
    }
  }

  void WriteTag(const Field& field, Wire wire) {
    // The low three bits hold the wire type: field 1 with Delimited gives 0A.
    AppendVarint(m_Bytes, field.number << 3 | static_cast<uint8_t>(wire));
  }

  template <class Number>
  void WriteFixed(Number value) {
    const auto bytes = std::bit_cast<std::array<char, sizeof value>>(value);
    m_Bytes.append(bytes.data(), bytes.size());
  }

  // The length is known only afterwards. Most fit the one byte left for them.
  template <class Body>
  void WriteDelimited(Body body) {
    const size_t start = m_Bytes.size();
    m_Bytes.push_back('\0');
    body();
    Bytes length;
    AppendVarint(length, m_Bytes.size() - start - 1);
    // A body of 300 bytes has a length of two bytes, so the body moves up by one. Nested bodies
    // are finished by then, which makes the outer length right.
    m_Bytes.replace(start, 1, length);
  }

  template <class Visit>
  void ForEachElement(const Field& field, Visit visit) {
    Expect(field, LUA_TTABLE);
    const auto count = static_cast<lua_Integer>(lua_rawlen(m_Lua, -1));
    for (lua_Integer i = 1; i <= count; ++i) {
      lua_rawgeti(m_Lua, -1, i);
      visit();
      lua_pop(m_Lua, 1);
    }
  }

  void Expect(const Field& field, int type) const {
    if (lua_type(m_Lua, -1) == type) return;
    throw Error("{}: expected a {}, found a {}", field.fullName, lua_typename(m_Lua, type), luaL_typename(m_Lua, -1));
  }

  double Number(const Field& field) const {
    Expect(field, LUA_TNUMBER);
    return lua_tonumber(m_Lua, -1);
  }

  template <class Range>
  Range Integer(const Field& field) const {
    Expect(field, LUA_TNUMBER);
    int isWhole = 0;
    const lua_Integer value = lua_tointegerx(m_Lua, -1, &isWhole);
    // 3.0 passes as 3, while 3.5 and numbers outside Range are refused rather than rounded or cut.
    // Expect has already ruled out numeric strings, which lua_tointegerx would convert.
    if (!isWhole || !std::in_range<Range>(value)) throw Error("{}: cannot hold {}", field.fullName, Number(field));
    return static_cast<Range>(value);
  }

  std::string_view Text(const Field& field) const {
    Expect(field, LUA_TSTRING);
    size_t size = 0;
    const char* text = lua_tolstring(m_Lua, -1, &size);
    return {text, size};
  }

  int EnumNumber(const Field& field) const {
    if (lua_type(m_Lua, -1) != LUA_TSTRING) return Integer<int32_t>(field);
    if (const auto number = m_Schema.EnumNumber(field.enumName, Text(field))) return *number;
    throw Error("{}: {} has no value '{}'", field.fullName, field.enumName, Text(field));
  }

  lua_State* m_Lua;
  int m_Keys;
  const Schema& m_Schema;
  Bytes m_Bytes;
  int m_Depth = 0;
};

}  // namespace

Bytes Encode(lua_State* lua, int keys, const Schema& schema, const Message& message) {
  Encoder encoder(lua, keys, schema);
  encoder.WriteMessage(message);
  return encoder.TakeBytes();
}

}  // namespace Runtime::Lua::Pb
