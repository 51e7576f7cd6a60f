/*
 * Decodes one protobuf message straight into a Lua table, in the order its fields arrive.
 * ReadMessage takes a tag, ReadField pushes key and value and stores them in the table on top of
 * the stack, and FillDefaults then supplies what was not sent. Reader is a shrinking view of the
 * bytes that throws an Error when they are malformed; nested messages and packed runs get a Reader
 * of their own. `keys` must be an absolute stack index, since the stack grows during the work.
 */
#include <lua.hpp>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "runtime/core/error.h"
#include "runtime/lua/pb/codec.h"

namespace Runtime::Lua::Pb {
namespace {

// Fixed copies wire bytes, which are little-endian, straight into a native number.
static_assert(std::endian::native == std::endian::little);

// What is left of the bytes of one message or field, which `place` names in errors.
class Reader {
 public:
  // Both views are kept, not copied, so the bytes and the name must outlive the Reader.
  Reader(std::string_view bytes, std::string_view place) : m_Bytes(bytes), m_Place(place) {}

  bool AtEnd() const { return m_Bytes.empty(); }

  uint64_t Varint() {
    uint64_t value = 0;
    // Seven bits per byte, lowest first: 0xAC 0x02 gives 44 + (2 << 7) = 300. The loop allows ten
    // bytes, and bits of the tenth that lie beyond 64 fall away.
    for (int shift = 0; shift < 64; shift += 7) {
      const auto byte = Fixed<uint8_t>();
      value |= uint64_t{byte & 0x7Fu} << shift;
      if (byte < 0x80) return value;
    }
    Fail("a number is too long");
  }

  template <class Number>
  Number Fixed() {
    Number value;
    std::memcpy(&value, Take(sizeof value).data(), sizeof value);
    return value;
  }

  std::string_view Delimited() { return Take(Varint()); }

  std::pair<uint32_t, Wire> Tag() {
    const uint64_t tag = Varint();
    // Below 8 the field number would be 0. A tag of 18 gives number 2 and wire type 2.
    if (tag < 8 || tag > UINT32_MAX) Fail("a field number is out of range");
    return {tag >> 3, static_cast<Wire>(tag & 7)};
  }

  // How many elements a packed run of this wire type holds.
  size_t CountPacked(Wire wire) const {
    // A remainder is not counted: 10 bytes give 2, and reading the last 2 bytes then throws.
    if (wire == Wire::Fixed32) return m_Bytes.size() / 4;
    if (wire == Wire::Fixed64) return m_Bytes.size() / 8;
    // Every varint ends in a byte below 0x80.
    return std::ranges::count_if(m_Bytes, [](char byte) { return static_cast<uint8_t>(byte) < 0x80; });
  }

  // With the first value of a field next: how many values of it follow one another from here, as far as they can be
  // told apart without reading them. Nothing is thrown; reading them says what is wrong.
  size_t CountRun(uint32_t number, Wire wire) const {
    // Works on a copy, so the reader stays where it is. The count only sizes a new list, so
    // stopping early at bad bytes costs no values.
    Reader ahead = *this;
    size_t count = 0;
    do {
      if (!ahead.TrySkip(wire)) break;
      ++count;
    } while (ahead.TryTakeTag(number, wire));
    return count;
  }

  // Moves past the next tag if it is that one.
  bool TakeTag(uint32_t number, Wire wire) {
    Reader ahead = *this;
    // At the end this is simply false, but a malformed next tag throws from Tag.
    if (AtEnd() || ahead.Tag() != std::pair(number, wire)) return false;
    m_Bytes = ahead.m_Bytes;
    return true;
  }

  void Skip(uint32_t number, Wire wire, int depth) {
    switch (wire) {
      case Wire::Varint:
        Varint();
        break;
      case Wire::Fixed64:
        Take(8);
        break;
      case Wire::Delimited:
        Delimited();
        break;
      case Wire::Fixed32:
        Take(4);
        break;
      case Wire::GroupStart:
        SkipGroup(number, depth + 1);
        break;
      default:
        Fail("a wire type is invalid");
    }
  }

  void CheckDepth(int depth) const {
    if (depth > kMaxDepth) Fail("nested too deeply");
  }

  [[noreturn]] void Fail(std::string_view problem) const { throw Error("{}: {}", m_Place, problem); }

 private:
  std::string_view Take(uint64_t count) {
    // Compared as 64 bits before anything is cut, so a huge length from the wire fails here
    // instead of wrapping.
    if (count > m_Bytes.size()) Fail("the bytes are cut off");
    const std::string_view taken(m_Bytes.data(), count);
    m_Bytes.remove_prefix(count);
    return taken;
  }

  void SkipGroup(uint32_t group, int depth) {
    CheckDepth(depth);
    // If the bytes run out before the closing tag, TakeTag answers false and Tag throws. A closing
    // tag with another number ends in the default case of Skip and fails too; nested groups
    // recurse with a greater depth.
    while (!TakeTag(group, Wire::GroupEnd)) {
      const auto [number, wire] = Tag();
      Skip(number, wire, depth);
    }
  }

  bool TryVarint(uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64 && !m_Bytes.empty(); shift += 7) {
      const auto byte = static_cast<uint8_t>(m_Bytes.front());
      m_Bytes.remove_prefix(1);
      value |= uint64_t{byte & 0x7Fu} << shift;
      if (byte < 0x80) return true;
    }
    return false;
  }

  bool TryTake(uint64_t count) {
    if (count > m_Bytes.size()) return false;
    m_Bytes.remove_prefix(count);
    return true;
  }

  bool TrySkip(Wire wire) {
    uint64_t value = 0;
    switch (wire) {
      case Wire::Varint:
        return TryVarint(value);
      case Wire::Fixed64:
        return TryTake(8);
      case Wire::Fixed32:
        return TryTake(4);
      case Wire::Delimited:
        return TryVarint(value) && TryTake(value);
      default:
        return false;
    }
  }

  bool TryTakeTag(uint32_t number, Wire wire) {
    uint64_t tag = 0;
    return TryVarint(tag) && tag == (uint64_t{number} << 3 | static_cast<uint64_t>(wire));
  }

  std::string_view m_Bytes;
  std::string_view m_Place;
};

template <class Unsigned>
lua_Integer FromZigZag(Unsigned value) {
  // The lowest bit holds the sign, so 0, 1, 2, 3 become 0, -1, 1, -2. For 3, 1 ^ ~0 leaves all
  // bits but the lowest set, which is -2.
  return static_cast<std::make_signed_t<Unsigned>>(value >> 1 ^ -(value & 1));
}

// Which fields of a table being read have a value, as far as that is known without asking Lua.
class Presence {
 public:
  // A new table has no fields yet, so all start as absent. Of a table that is being merged into
  // nothing is known, and both sets start empty.
  explicit Presence(bool isNewTable) : m_Absent(isNewTable ? ~uint64_t{0} : 0) {}

  void Note(size_t index) {
    m_Absent &= ~Bit(index);
    m_Present |= Bit(index);
  }
  bool IsSurelyPresent(size_t index) const { return m_Present & Bit(index); }
  bool IsSurelyAbsent(size_t index) const { return m_Absent & Bit(index); }

 private:
  // Fields from the 65th on have no bit, so both questions answer false for them and FillDefaults
  // looks in the table instead.
  static uint64_t Bit(size_t index) { return index < 64 ? uint64_t{1} << index : 0; }

  uint64_t m_Absent;
  uint64_t m_Present = 0;
};

// Every Read... works on the table on top of the stack, and every Push... adds one value.
class Decoder {
 public:
  Decoder(lua_State* lua, int keys) : m_Lua(lua), m_Keys(keys) {}

  void PushMessage(const Message& message, std::string_view bytes) {
    lua_createtable(m_Lua, 0, static_cast<int>(message.fields.size()));
    ReadMessage(message, bytes, Presence(true));
  }

 private:
  void ReadMessage(const Message& message, std::string_view bytes, Presence presence) {
    Reader reader(bytes, message.fullName);
    // Not lowered again when an Error passes through, as a Decoder serves a single Decode call.
    reader.CheckDepth(++m_Depth);
    // Reserved anew at each level, because the outer tables and keys stay on the stack beneath.
    luaL_checkstack(m_Lua, 12, nullptr);
    while (!reader.AtEnd()) {
      const auto [number, wire] = reader.Tag();
      const Field* field = message.Find(number);
      // A list may arrive packed whatever the schema says, and the other way round. A known field
      // with any other wire type is skipped like an unknown one.
      if (field && (wire == field->wire || (wire == Wire::Delimited && field->IsList()))) {
        if (field->oneof >= 0) ClearRivals(message, *field);
        ReadField(reader, *field, wire);
        presence.Note(field - message.fields.data());
      } else {
        reader.Skip(number, wire, m_Depth);
      }
    }
    FillDefaults(message, presence);
    --m_Depth;
  }

  void ReadField(Reader& reader, const Field& field, Wire wire) {
    PushKey(field);
    if (field.shape == Shape::Map) {
      PushCollection(field);
      ReadMapEntry(*field.message, reader.Delimited());
    } else if (field.IsList()) {
      ReadElements(reader, field, wire);
    } else if (field.message) {
      PushMerged(field, reader.Delimited());
    } else {
      PushValue(reader, field);
    }
    // Each branch must leave exactly one value above the key, or this would store into the wrong
    // slot.
    lua_rawset(m_Lua, -3);
  }

  // A packed run, or as many single elements as follow one another. A new list is made as long as they need.
  void ReadElements(Reader& reader, const Field& field, Wire wire) {
    // A list of strings or messages is Delimited by nature and so equals field.wire; only a packed
    // run of numbers differs.
    const bool isPacked = wire != field.wire;
    // For single elements this is a copy used just for counting. They are read from `reader`
    // itself, which has to move on for ReadMessage.
    Reader run = isPacked ? Reader(reader.Delimited(), field.fullName) : reader;
    lua_Integer count = 0;
    if (PushEarlier(field)) {
      // A list interrupted by other fields goes on where it stopped: with 3 elements there, the
      // next becomes number 4.
      count = static_cast<lua_Integer>(lua_rawlen(m_Lua, -1));
    } else {
      const size_t expected = isPacked ? run.CountPacked(field.wire) : run.CountRun(field.number, wire);
      lua_createtable(m_Lua, static_cast<int>(std::min<size_t>(expected, INT_MAX)), 0);
    }
    const auto append = [&](Reader& source) {
      PushValue(source, field);
      lua_rawseti(m_Lua, -2, ++count);
    };
    if (isPacked) {
      while (!run.AtEnd()) append(run);
    } else {
      // ReadMessage has already taken the first element's tag, so a value comes first and then the
      // tag of the next.
      do {
        append(reader);
      } while (reader.TakeTag(field.number, wire));
    }
  }

  void ReadMapEntry(const Message& entry, std::string_view bytes) {
    PushMessage(entry, bytes);
    // Relies on an entry message listing its key first and its value second.
    const Field& value = entry.fields[1];
    PushKey(entry.fields[0]);
    lua_rawget(m_Lua, -2);
    PushKey(value);
    // FillDefaults passes over an Optional value, and storing nil would drop the key from the map,
    // so a default is made here.
    if (lua_rawget(m_Lua, -3) == LUA_TNIL) {
      lua_pop(m_Lua, 1);
      PushDefault(value);
    }
    // The stack holds map, entry, key, value, which puts the map at -4; the entry is only
    // scaffolding and is popped next.
    lua_rawset(m_Lua, -4);
    lua_pop(m_Lua, 1);
  }

  // Of the members of a oneof, the last on the wire counts.
  void ClearRivals(const Message& message, const Field& winner) {
    for (const Field& field : message.fields) {
      if (field.oneof != winner.oneof || &field == &winner) continue;
      PushKey(field);
      lua_pushnil(m_Lua);
      lua_rawset(m_Lua, -3);
    }
  }

  void FillDefaults(const Message& message, Presence presence) {
    for (size_t i = 0; i < message.fields.size(); ++i) {
      const Field& field = message.fields[i];
      // An Optional field that was not sent stays nil, so a script can tell it from one sent with
      // its default.
      if (field.shape == Shape::Optional || presence.IsSurelyPresent(i)) continue;
      PushKey(field);
      // The table is asked only when Presence does not know. A value found there is stored back as
      // it was, which keeps the stack even in both cases.
      if (presence.IsSurelyAbsent(i) || !PushEarlier(field)) PushDefault(field);
      lua_rawset(m_Lua, -3);
    }
  }

  // With the field's key above its table: pushes what the field holds already, if anything.
  bool PushEarlier(const Field& field) {
    PushKey(field);
    if (lua_rawget(m_Lua, -3) != LUA_TNIL) return true;
    lua_pop(m_Lua, 1);
    return false;
  }

  void PushCollection(const Field& field) {
    if (!PushEarlier(field)) lua_newtable(m_Lua);
  }

  // A message that occurs twice is read on top of its first occurrence.
  void PushMerged(const Field& field, std::string_view bytes) {
    // Either way one table ends on top: the earlier one, changed in place so that fields not sent
    // again keep their values, or a new one.
    PushEarlier(field) ? ReadMessage(*field.message, bytes, Presence(false)) : PushMessage(*field.message, bytes);
  }

  void PushDefault(const Field& field) {
    if (field.IsList() || field.shape == Shape::Map) return lua_newtable(m_Lua);
    // Zero bytes read as the default of every kind.
    static constexpr char kZeros[8] = {};
    // Eight bytes cover the widest fixed number. A single zero is the varint 0 and also the length
    // 0, which gives an empty text or a message made of defaults.
    Reader zeros({kZeros, sizeof kZeros}, field.fullName);
    PushValue(zeros, field);
  }

  void PushValue(Reader& reader, const Field& field) {
    switch (field.kind) {
      case Kind::Double:
        return lua_pushnumber(m_Lua, reader.Fixed<double>());
      case Kind::Float:
        return lua_pushnumber(m_Lua, reader.Fixed<float>());
      case Kind::Int64:
      case Kind::UInt64:
        // Lua integers are signed, so a UInt64 from 2^63 up appears negative with the same bits.
        return lua_pushinteger(m_Lua, static_cast<int64_t>(reader.Varint()));
      case Kind::Int32:
      case Kind::Enum:
        // A negative value is sent extended to 64 bits; keeping the low 32 turns 2^64 - 1 back
        // into -1.
        return lua_pushinteger(m_Lua, static_cast<int32_t>(reader.Varint()));
      case Kind::UInt32:
        return lua_pushinteger(m_Lua, static_cast<uint32_t>(reader.Varint()));
      case Kind::SInt32:
        return lua_pushinteger(m_Lua, FromZigZag(static_cast<uint32_t>(reader.Varint())));
      case Kind::SInt64:
        return lua_pushinteger(m_Lua, FromZigZag(reader.Varint()));
      case Kind::Fixed32:
        return lua_pushinteger(m_Lua, reader.Fixed<uint32_t>());
      case Kind::SFixed32:
        return lua_pushinteger(m_Lua, reader.Fixed<int32_t>());
      case Kind::Fixed64:
      case Kind::SFixed64:
        return lua_pushinteger(m_Lua, reader.Fixed<int64_t>());
      case Kind::Bool:
        return lua_pushboolean(m_Lua, reader.Varint() != 0);
      case Kind::String:
      case Kind::Bytes:
        return PushText(reader.Delimited());
      case Kind::Message:
        return PushMessage(*field.message, reader.Delimited());
    }
  }

  // The length is passed along, so zero bytes inside a text survive.
  void PushText(std::string_view text) { lua_pushlstring(m_Lua, text.data(), text.size()); }
  void PushKey(const Field& field) { lua_rawgeti(m_Lua, m_Keys, field.key); }

  lua_State* m_Lua;
  int m_Keys;
  int m_Depth = 0;
};

}  // namespace

void Decode(lua_State* lua, int keys, const Message& message, std::string_view bytes) {
  // If this throws, half-built tables remain above the caller's values, and it is for the caller
  // to cut the stack back.
  Decoder(lua, keys).PushMessage(message, bytes);
}

}  // namespace Runtime::Lua::Pb
