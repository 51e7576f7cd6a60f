#include "tests/runtime/lua/pb_sample.h"

// Any bytes either fail to decode, or give a table that encodes to bytes that decode.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static Testing::PbState s_State;
  s_State.Run(R"(
    local ok, result = pcall(pb.decode, "sample.All", ...)
    if not ok then return assert(result:find("^pb.decode: sample"), result) end
    pb.decode("sample.All", pb.encode("sample.All", result)))",
              {data, size});
  return 0;
}
