/*
 * Holds the Lua module pb to what protoc writes and reads, to a decoder written by hand, and to
 * literal bytes and tables with the errors they must raise. The tests pass Lua source to the
 * fixture's interpreter, where the global function contains compares the tables. Comparing with
 * protoc needs that program on the path and a shell that understands single quotes.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/core/scoped.h"
#include "tests/runtime/lua/pb_rows_by_hand.h"
#include "tests/runtime/lua/pb_sample.h"

namespace Testing {
namespace {

using namespace std::string_literals;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

class PbTest : public ::testing::Test {
 protected:
  PbTest() {
    // The check runs one way: it walks the keys of expected, so further fields in actual pass
    // unless they change the length of a list. Comparing math.type as well keeps 1 and 1.0 apart.
    // Being global, the function outlives this chunk and serves the later ones.
    lua.Run(R"(
      function contains(actual, expected, path)
        if type(expected) ~= "table" then
          assert(actual == expected and math.type(actual) == math.type(expected), path .. " is " .. tostring(actual))
        else
          assert(#actual == #expected, path .. " has another length")
          for key, value in pairs(expected) do contains(actual[key], value, path .. "." .. key) end
        end
      end)");
  }

  // What the reference compiler makes of `input` with --encode or --decode.
  static std::string Protoc(const std::string& direction, const std::string& input) {
    // The process id keeps test processes that run at the same time out of each other's files.
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("zuvi-pb-{}", getpid());
    std::filesystem::create_directories(folder);
    // Removes the folder on every way out. The returned string is built before the guard is
    // destroyed, so the output is still there when it is read.
    const Runtime::ScopeExit cleanUp([&] { std::filesystem::remove_all(folder); });
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before protoc starts.
    std::ofstream(folder / "sample.proto") << kSampleSchema;
    std::ofstream(folder / "in") << input;
    const auto command =
        fmt::format("cd '{}' && protoc --{}=sample.All sample.proto <in >out", folder.string(), direction);
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream output(folder / "out");
    return {std::istreambuf_iterator<char>(output), {}};
  }

  // The table is spliced into the chunk as Lua source, while the bytes travel as its argument,
  // since they may hold quotes and zeros.
  void ExpectDecodes(const std::string& bytes, const std::string& table) {
    EXPECT_NO_THROW(lua.Run("contains(pb.decode('sample.All', ...), " + table + ", 'result')", bytes));
  }

  // The message need only contain the given part, and the chunk is printed when the check fails.
  void ExpectError(const std::string& code, const std::string& message, const std::string& argument = "") {
    EXPECT_THAT([&] { lua.Run(code, argument); }, ThrowsMessage<Runtime::Error>(HasSubstr(message))) << code;
  }

  PbState lua;
};

TEST_F(PbTest, AgreesWithProtocInBothDirections) {
  // Each pair is one message, in protobuf's text format and as a Lua table. Lua's integers are
  // signed, so the largest u64 appears as -1. The x64 value is 2^53 + 1, which a double cannot
  // hold, so a detour through floating point would show.
  const std::pair<std::string, std::string> cases[] = {
      {"d: 0.1 f: -1.5 flag: true text: '灯' raw: '\\000\\377' mood: SOUR far: 7",
       "{d = 0.1, f = -1.5, flag = true, text = '灯', raw = '\\0\\255', mood = -2, far = 7}"},
      {"i32: -2147483648 s32: -2147483648 sx32: -2147483648 i64: -9223372036854775808 s64: -9223372036854775808",
       "{i32 = -2147483648, s32 = -2147483648, sx32 = -2147483648, i64 = math.mininteger, s64 = math.mininteger}"},
      {"u32: 4294967295 x32: 4294967295 u64: 18446744073709551615 x64: 9007199254740993 sx64: -3 s64: 5",
       "{u32 = 4294967295, x32 = 4294967295, u64 = -1, x64 = 9007199254740993, sx64 = -3, s64 = 5}"},
      {"", "{d = 0.0, i32 = 0, flag = false, text = '', mood = 0, packed = {}, counts = {}}"},
      {"maybe: 0 number: 0 leaf {}", "{maybe = 0, number = 0, leaf = {id = 0, name = '', tags = {}}}"},
      {"packed: [0, -1, 300] loose: [1, 0] names: ['', 'b'] leaves {} leaves { id: 1 tags: [2] }",
       "{packed = {0, -1, 300}, loose = {1.0, 0.0}, names = {'', 'b'}, leaves = {{}, {id = 1, tags = {2}}}}"},
      {"counts { key: '' value: 0 } byId { key: -4 value { name: 'x' } }",
       "{counts = {[''] = 0}, byId = {[-4] = {name = 'x'}}}"},
      {"next { next { text: '" + std::string(20000, 'a') + "' } }", "{next = {next = {text = ('a'):rep(20000)}}}"},
  };
  for (const auto& [text, table] : cases) {
    SCOPED_TRACE(table);
    const std::string theirs = Protoc("encode", text);
    ExpectDecodes(theirs, table);
    // Equal bytes are asked for, not just equal meaning: the table of plain defaults must encode
    // to nothing, while maybe and number are written even as 0 because their presence counts.
    EXPECT_EQ(lua.Run("return pb.encode('sample.All', " + table + ")"), theirs);
  }
  // A leading dot in the message name, an enum value given by name and the undeclared key x are
  // all accepted, and x leaves no trace in the output.
  EXPECT_EQ(
      Protoc("decode", lua.Run("return pb.encode('.sample.All', {mood = 'GLAD', counts = {b = 2, a = 1}, x = 1})")),
      "mood: GLAD\ncounts {\n  key: \"a\"\n  value: 1\n}\ncounts {\n  key: \"b\"\n  value: 2\n}\n");
}

TEST_F(PbTest, ReadsWhatOtherWritersMayProduce) {
  // Two encodings end to end form one message, whose second half merges into the first: i32
  // becomes 2, leaf keeps its id and gains a name, the lists join, and number displaces word.
  const std::string twice = Protoc("encode", "i32: 1 leaf { id: 1 tags: 1 } packed: 1 word: 'a'") +
                            Protoc("encode", "i32: 2 leaf { name: 'n' tags: 2 } packed: 2 number: 3");
  ExpectDecodes(twice, "{i32 = 2, leaf = {id = 1, name = 'n', tags = {1, 2}}, packed = {1, 2}, number = 3}");
  // Absence needs its own assertion, because contains passes over keys that it was not told to
  // expect.
  lua.Run("local all = pb.decode('sample.All', ...) assert(not (all.word or all.twig or all.next or all.maybe))",
          twice);

  // A list may arrive in either form, whatever the schema says: packed comes as single elements
  // here, and loose as one block. The sint32 values are in zigzag form, where 2 stands for 1 and 4
  // for 2.
  ExpectDecodes("\xA0\x01\x02\xA0\x01\x04", "{packed = {1, 2}}");
  ExpectDecodes("\xAA\x01\x04\0\0\x80\x3F"s, "{loose = {1.0}}");
  // A map entry with neither key nor value takes the defaults of both, here key 0 and an empty
  // Leaf.
  ExpectDecodes("\xCA\x01\0"s, "{byId = {[0] = {id = 0}}}");
  // Unknown fields of every wire type, and a known one of the wrong type.
  ExpectDecodes(
      "\xF8\x03\x01\xF9\x03"
      "12345678\xFA\x03\x01x\xFB\x03\x08\x01\xFC\x03\xFD\x03"
      "1234\x70\x01\x18\x09",
      "{i32 = 9, text = ''}");
}

TEST_F(PbTest, MessagesWithManyFieldsKeepValuesAndDefaultsApart) {
  // The two values lie on either side of the 64th field, and so do the two defaults that are
  // checked, f5 and f66.
  lua.Run(R"(
    local fields = {}
    for i = 1, 70 do fields[i] = ("int32 f%d = %d;"):format(i, i) end
    pb.load('syntax = "proto3"; message Wide {' .. table.concat(fields) .. '}')
    contains(pb.decode("Wide", pb.encode("Wide", {f2 = 2, f69 = 69})), {f2 = 2, f5 = 0, f66 = 0, f69 = 69}, "wide"))");
}

// The benchmark holds pb.decode to this decoder, so the two must agree.
TEST_F(PbTest, TheRowsDecoderWrittenByHandMakesTheSameTables) {
  RowsByHand::Register(lua.State(), "decodeRows");
  // Comparing in both directions makes up for the one-way check in contains, so neither decoder
  // may add a field. Doubled bytes must give the three rows twice over, and empty input still a
  // table.
  lua.Run(R"(
    pb.load(...)
    local rows = {{}, {id = -7, name = "灯", time = -(1 << 40), weight = 0.25, rare = true, tags = {-1, 0, 1 << 20}},
                  {id = 3, weight = 8.0, tags = {5}}}
    local bytes = pb.encode("Rows", {rows = rows})
    for _, input in ipairs {bytes, bytes .. bytes, ""} do
      local ours, byHand = pb.decode("Rows", input), decodeRows(input)
      contains(ours, byHand, "pb.decode")
      contains(byHand, ours, "by hand")
    end
    assert(not pcall(decodeRows, bytes:sub(1, -2))))",
          kRowsSchema);
}

TEST_F(PbTest, DamagedBytesAreAnError) {
  // The second case announces a text of 2^64 - 1 bytes, a length that would wrap round if it were
  // added to a position. In the fourth, a block of three bytes cannot hold a whole four-byte
  // float.
  const std::pair<std::string, std::string> cases[] = {
      {"\x18", "pb.decode: sample.All: the bytes are cut off"},
      {"\x72\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01", "cut off"},
      {"\x8A\x01\x01\x12\x01x", "sample.Leaf: the bytes are cut off"},
      {"\xAA\x01\x03xyz", "sample.All.loose: the bytes are cut off"},
      {"\x18" + std::string(10, '\x80') + "\x01", "a number is too long"},
      {"\0\0"s, "a field number is out of range"},
      {"\x0F", "a wire type is invalid"},
      {std::string(100000, '\x0B'), "nested too deeply"},
  };
  for (const auto& [bytes, message] : cases) ExpectError("pb.decode('sample.All', ...)", message, bytes);
  // Each turn wraps the bytes so far in one more message, with its length in two groups of seven
  // bits, the lower first. A length of 200 gives 72 | 128 = 200 and then 1. The last turn wraps
  // 796 bytes, well within the 16383 that two groups can hold.
  ExpectError(R"(local bytes = ""
                 for i = 1, 200 do bytes = "\x92\x01" .. string.char(#bytes & 127 | 128, #bytes >> 7) .. bytes end
                 pb.decode("sample.All", bytes))",
              "nested too deeply");
}

TEST_F(PbTest, WrongTablesAreAnError) {
  // 1 << 31 is one more than an int32 holds. The table that contains itself must end in an error
  // instead of endless recursion, and an error raised by a metamethod must come through with its
  // own text.
  const std::pair<std::string, std::string> cases[] = {
      {"{i32 = '1'}", "pb.encode: sample.All.i32: expected a number, found a string"},
      {"{i32 = 1.5}", "sample.All.i32: cannot hold 1.5"},
      {"{i32 = 1 << 31}", "cannot hold 2147483648"},
      {"{u32 = -1}", "cannot hold -1"},
      {"{leaves = {{name = true}}}", "sample.Leaf.name: expected a string"},
      {"{packed = 1}", "expected a table"},
      {"{counts = {1}}", "key: expected a string"},
      {"{mood = 'GRIM'}", "sample.Mood has no value 'GRIM'"},
      {"{number = 1, word = 'a'}", "another member of its oneof"},
      {"(function(t) t.next = t return t end)({})", "contains itself"},
      {"setmetatable({}, {__index = function() error('from the script') end})", "from the script"},
      {"nil", "table expected"},
  };
  for (const auto& [table, message] : cases) ExpectError("pb.encode('sample.All', " + table + ")", message);
  // Messages are found by their full name, so leaving out the package finds nothing.
  ExpectError("pb.decode('All', '')", "no message 'All' is loaded");
}

TEST_F(PbTest, LaterSchemasBuildOnEarlierOnesAndABrokenOneAddsNothing) {
  ExpectError("pb.load(..., 'bag.proto')", "bag.proto:2:24: Expected \";\"",
              "syntax = 'proto3';\nmessage A { bool b = 1 }");
  ExpectError("pb.load(...)", "schema:2:15: \"Gone\" is not defined",
              "syntax = 'proto3';\nmessage Bag { Gone g = 1; }");
  ExpectError("pb.load(...)", "already defined", "syntax = 'proto3'; package sample; message Leaf {}");
  ExpectError("pb.load(...)", "must be \"proto3\"", "syntax = 'proto2';");
  ExpectError("pb.load('syntax = \"proto3\";' .. ('message A {'):rep(100000))", "Nested too deeply");

  // Loading the very same schema again is no error, unlike the differing Leaf above.
  lua.Run("pb.load(...)", kSampleSchema);
  // Bag can be defined here although a schema that declared it failed above, so the failed load
  // left nothing behind. 1 << 32 would become 0, and so CALM, if it were cut to 32 bits; the
  // answer must be nil.
  lua.Run(R"(
    pb.load [[syntax = "proto3"; import "sample.proto"; import "google/protobuf/timestamp.proto";
              message Bag { sample.Leaf leaf = 1; google.protobuf.Timestamp at = 2; }]]
    local bag = {leaf = {id = 3}, at = {seconds = 4}}
    contains(pb.decode("Bag", pb.encode("Bag", bag)), bag, "bag")
    assert(pb.enum("sample.Mood", "SOUR") == -2 and pb.enum("sample.Mood", 1) == "GLAD")
    assert(pb.enum("sample.Mood", "GRIM") == nil and pb.enum("sample.Mood", 1 << 32) == nil))");
  // Schemas belong to one Lua state, so a fresh one knows no Bag.
  EXPECT_THROW(PbState().Run("pb.encode('Bag', {})"), Runtime::Error);
}

}  // namespace
}  // namespace Testing
