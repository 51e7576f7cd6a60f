/*
 * Times a library decode of ten thousand encoded rows against a hand-written decoder, both reading
 * the one byte string that the Lua set-up leaves in a global, so encoding stays outside the
 * timing.
 */
#include "bench/bench.h"
#include "tests/runtime/lua/pb_rows_by_hand.h"
#include "tests/runtime/lua/pb_sample.h"

BENCH(PbDecode) {
  Testing::PbState lua;
  Testing::RowsByHand::Register(lua.State(), "decodeRows");
  lua.Run(R"(
    pb.load(...)
    local rows = {}
    for i = 1, 10000 do
      rows[i] = {id = i, name = "item " .. i, time = 1700000000000 + i, weight = i / 4, rare = i % 3 == 0, tags = {1, i, 3}}
    end
    bytes = pb.encode("Rows", {rows = rows}))",
          Testing::kRowsSchema);

  Bench::Compare(
      "pb.decode / a decoder written by hand for its two messages, 10,000 rows", 1.2,
      [&] { lua.Run("pb.decode('Rows', bytes)"); }, [&] { lua.Run("decodeRows(bytes)"); });
}
