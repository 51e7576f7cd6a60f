/*
 * Decodes the bytes of one fixed protobuf message into Lua tables, as a yardstick for the general
 * decoder. Register makes a Lua closure that carries the field names, and each call walks the
 * rows, giving every row its own read limit. All results are built on the Lua stack, so each
 * helper relies on the table it fills being at a known depth. Fields that the bytes leave out get
 * their defaults at the end of a row.
 */
#pragma once

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>
#include <lua.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>

// Two messages, and a decoder written for them alone with the library's wire reader, which makes the same tables as
// pb.decode: what pb.decode should cost at most.
namespace Testing {

inline constexpr std::string_view kRowsSchema = R"(syntax = "proto3";
  message Row { int32 id = 1; string name = 2; int64 time = 3; double weight = 4; bool rare = 5; repeated int32 tags = 6; }
  message Rows { repeated Row rows = 1; })";

class RowsByHand {
 public:
  // decodeRows(bytes) -> the table of a Rows.
  static void Register(lua_State* lua, const char* global) {
    for (const char* key : kKeys) lua_pushstring(lua, key);
    // Takes the seven strings off the stack as upvalues 1 to 7, in the order they were pushed.
    lua_pushcclosure(lua, DecodeRows, std::size(kKeys));
    lua_setglobal(lua, global);
  }

 private:
  using Input = google::protobuf::io::CodedInputStream;
  using Wire = google::protobuf::internal::WireFormatLite;

  // The keys are the closure's upvalues, interned once.
  static constexpr const char* kKeys[] = {"rows", "id", "name", "time", "weight", "rare", "tags"};
  // These are upvalue positions, not field numbers, and must follow the order of kKeys. They start
  // at 1 as Lua's upvalues do, so kId is 2 although the field's number is 1.
  enum Key { kRows = 1, kId, kName, kTime, kWeight, kRare, kTags };

  // Field 1 with wire type 2, length-delimited, gives 1 << 3 | 2 = 10.
  static constexpr uint32_t Tag(int number, Wire::WireType wire) { return number << 3 | wire; }

  static void PushKey(lua_State* lua, Key key) { lua_pushvalue(lua, lua_upvalueindex(key)); }

  static void Check(lua_State* lua, bool read) {
    // luaL_error does not return, so callers go on without testing for failure.
    if (!read) luaL_error(lua, "the bytes are no Rows");
  }

  // The bytes of a length-delimited field, which must all be there.
  static std::string_view ReadDelimited(lua_State* lua, Input& input) {
    uint32_t length = 0;
    const void* data = nullptr;
    int available = 0;
    Check(lua, input.ReadVarint32(&length));
    // With no bytes left there is no buffer to point to, which is still fine for a length of 0.
    // The bytes are only looked at, not consumed: the caller has to skip them or read them under a
    // limit.
    if (!input.GetDirectBufferPointer(&data, &available)) available = 0;
    Check(lua, length <= static_cast<uint32_t>(available));
    return {static_cast<const char*>(data), length};
  }

  static int DecodeRows(lua_State* lua) {
    size_t size = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(luaL_checklstring(lua, 1, &size));
    Input input(bytes, static_cast<int>(size));
    lua_createtable(lua, 0, 1);
    PushKey(lua, kRows);
    lua_newtable(lua);
    lua_Integer count = 0;
    // A tag of 0 means the end, a limit reached or bad input. ConsumedEntireMessage tells these
    // apart afterwards.
    for (uint32_t tag; (tag = input.ReadTag()) != 0;) {
      if (tag == Tag(1, Wire::WIRETYPE_LENGTH_DELIMITED)) {
        // Only the length has been read by now, so the limit covers exactly the row's bytes and
        // its loop stops there.
        const Input::Limit limit = input.PushLimit(static_cast<int>(ReadDelimited(lua, input).size()));
        PushRow(lua, input);
        Check(lua, input.ConsumedEntireMessage());
        input.PopLimit(limit);
        lua_rawseti(lua, -2, ++count);
      } else {
        Check(lua, Wire::SkipField(&input, tag));
      }
    }
    Check(lua, input.ConsumedEntireMessage());
    // Below the list lie its key and the result table, so this stores the list and leaves the
    // result on top.
    lua_rawset(lua, -3);
    return 1;
  }

  static void PushRow(lua_State* lua, Input& input) {
    lua_createtable(lua, 0, 6);
    // ReadTags goes deepest, with a list, its key and a second reference to the list above the
    // row.
    luaL_checkstack(lua, 4, nullptr);
    unsigned seen = 0;
    // Each value goes in below its key.
    const auto set = [&](Key key) {
      // Expects the row, the key and the value on the stack in that order. A field that occurs
      // twice overwrites its first value, so the last one wins.
      lua_rawset(lua, -3);
      seen |= 1u << key;
    };
    for (uint32_t tag; (tag = input.ReadTag()) != 0;) {
      uint32_t small = 0;
      uint64_t large = 0;
      switch (tag) {
        case Tag(1, Wire::WIRETYPE_VARINT):
          PushKey(lua, kId);
          Check(lua, input.ReadVarint32(&small));
          // A negative int32 is sent as a ten-byte varint, of which the low 32 bits are kept:
          // 0xFFFFFFFF becomes -1.
          lua_pushinteger(lua, static_cast<int32_t>(small));
          set(kId);
          break;
        case Tag(2, Wire::WIRETYPE_LENGTH_DELIMITED):
          PushKey(lua, kName);
          PushText(lua, input);
          set(kName);
          break;
        case Tag(3, Wire::WIRETYPE_VARINT):
          PushKey(lua, kTime);
          Check(lua, input.ReadVarint64(&large));
          lua_pushinteger(lua, static_cast<int64_t>(large));
          set(kTime);
          break;
        case Tag(4, Wire::WIRETYPE_FIXED64):
          PushKey(lua, kWeight);
          Check(lua, input.ReadLittleEndian64(&large));
          lua_pushnumber(lua, std::bit_cast<double>(large));
          set(kWeight);
          break;
        case Tag(5, Wire::WIRETYPE_VARINT):
          PushKey(lua, kRare);
          Check(lua, input.ReadVarint64(&large));
          lua_pushboolean(lua, large != 0);
          set(kRare);
          break;
        case Tag(6, Wire::WIRETYPE_LENGTH_DELIMITED):
        case Tag(6, Wire::WIRETYPE_VARINT):
          ReadTags(lua, input, tag, seen & 1u << kTags);
          seen |= 1u << kTags;
          break;
        default:
          // A known field number with an unexpected wire type lands here too and is skipped, so
          // the field gets its default.
          Check(lua, Wire::SkipField(&input, tag));
      }
    }
    FillDefaults(lua, seen);
  }

  static void PushText(lua_State* lua, Input& input) {
    const std::string_view text = ReadDelimited(lua, input);
    lua_pushlstring(lua, text.data(), text.size());
    // Reading the text did not move the input, so the bytes are stepped over once Lua has its own
    // copy.
    input.Skip(static_cast<int>(text.size()));
  }

  // Packed, or one element at a time; a second run adds to the first. A first packed run is counted beforehand, so
  // that its table has its size from the start.
  static void ReadTags(lua_State* lua, Input& input, uint32_t tag, bool earlier) {
    const bool packed = tag == Tag(6, Wire::WIRETYPE_LENGTH_DELIMITED);
    const std::string_view run = packed ? ReadDelimited(lua, input) : std::string_view();
    if (earlier) {
      PushKey(lua, kTags);
      // Replaces the key by the list that the earlier run stored in the row.
      lua_rawget(lua, -2);
    } else {
      lua_createtable(lua, packed ? CountVarints(run) : 1, 0);
      PushKey(lua, kTags);
      // The row keeps one reference to the list, and the other stays on top for the appending
      // below.
      lua_pushvalue(lua, -2);
      lua_rawset(lua, -4);
    }
    // Appending goes on after the elements already there, so runs of 2 and 3 elements end at index
    // 5.
    auto count = static_cast<lua_Integer>(lua_rawlen(lua, -1));
    const auto append = [&] {
      uint32_t element = 0;
      Check(lua, input.ReadVarint32(&element));
      lua_pushinteger(lua, static_cast<int32_t>(element));
      lua_rawseti(lua, -2, ++count);
    };
    if (packed) {
      // The limit keeps an element from reading past its run into the next field.
      const Input::Limit limit = input.PushLimit(static_cast<int>(run.size()));
      while (input.BytesUntilLimit() > 0) append();
      input.PopLimit(limit);
    } else {
      append();
    }
    lua_pop(lua, 1);
  }

  // Every varint ends in a byte below 0x80.
  static int CountVarints(std::string_view run) {
    // The bytes 96 01 05 hold two varints, 150 and 5, and just two of them are below 0x80. The
    // cast matters because char may be signed, which would make 0x96 negative and so count it.
    return static_cast<int>(std::ranges::count_if(run, [](char byte) { return static_cast<uint8_t>(byte) < 0x80; }));
  }

  static void FillDefaults(lua_State* lua, unsigned seen) {
    for (const Key key : {kId, kName, kTime, kWeight, kRare, kTags}) {
      // The shift binds tighter than the mask: for kId the bit tested is 1 << 2 = 4.
      if (seen & 1u << key) continue;
      PushKey(lua, key);
      switch (key) {
        case kName:
          lua_pushliteral(lua, "");
          break;
        case kWeight:
          lua_pushnumber(lua, 0);
          break;
        case kRare:
          lua_pushboolean(lua, false);
          break;
        case kTags:
          // A new table for each row, so that a script that changes one row's tags leaves the
          // others alone.
          lua_newtable(lua);
          break;
        default:
          lua_pushinteger(lua, 0);
      }
      lua_rawset(lua, -3);
    }
  }
};

}  // namespace Testing
