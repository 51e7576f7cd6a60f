#include "client/telemetry/logsdk/server_response.h"

// The log service's verdict on a batch: anything that cannot be read is the illegal response, and whatever was read
// can be written to the log.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Engine::ServerResponse::Parse({data, size}).ToString();
  return 0;
}
