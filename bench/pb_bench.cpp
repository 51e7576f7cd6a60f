#include "bench/bench.h"
#include "tests/runtime/lua/pb_sample.h"

BENCH(PbDecode) {
  Testing::PbState lua;
  lua.Run(R"(
    pb.load [[syntax = "proto3";
      message Row { int32 id = 1; string name = 2; int64 time = 3; double weight = 4; bool rare = 5; repeated int32 tags = 6; }
      message Rows { repeated Row rows = 1; }]]
    local rows = {}
    for i = 1, 10000 do
      rows[i] = {id = i, name = "item " .. i, time = 1700000000000 + i, weight = i / 4, rare = i % 3 == 0, tags = {1, i, 3}}
    end
    bytes, json = pb.encode("Rows", {rows = rows}), cjson.encode({rows = rows}))");

  Bench::Compare(
      "pb.decode / cjson.decode, 10,000 rows", 1.0, [&] { lua.Run("pb.decode('Rows', bytes)"); },
      [&] { lua.Run("cjson.decode(json)"); });
}
