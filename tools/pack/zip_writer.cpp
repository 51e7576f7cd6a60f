#include "tools/pack/zip_writer.h"

#include <zip.h>

#include <memory>

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"

using namespace Runtime;

namespace Pack {
namespace {

// The first day that a zip can name: 1 January 1980.
constexpr zip_uint16_t kEpoch = 1 << 5 | 1;

bool Add(zip_t* zip, const std::string& name, const Bytes& content, ZipMethod method) {
  zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
  const zip_int64_t index = source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
  if (index < 0) {
    zip_source_free(source);
    return false;
  }
  return zip_set_file_compression(zip, index, method == ZipMethod::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) == 0 &&
         zip_file_set_dostime(zip, index, 0, kEpoch, 0) == 0;
}

void WriteInto(zip_source_t* buffer, const Files& files, ZipMethod method) {
  std::unique_ptr<zip_t, void (*)(zip_t*)> zip(zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr), zip_discard);
  if (!zip) throw Error("Cannot start a zip.");
  zip_source_keep(buffer);  // the archive takes one reference with it

  for (const auto& [name, content] : files) {
    if (!Add(zip.get(), name, content, method)) throw Error("Cannot zip '{}': {}", name, zip_strerror(zip.get()));
  }
  if (zip_close(zip.get()) != 0) throw Error("Cannot write a zip: {}", zip_strerror(zip.get()));
  std::ignore = zip.release();
}

Bytes ReadBack(zip_source_t* buffer) {
  zip_stat_t status;
  if (zip_source_stat(buffer, &status) != 0 || zip_source_open(buffer) != 0) throw Error("Cannot read a zip back.");
  const ScopeExit closing([buffer] { zip_source_close(buffer); });
  Bytes bytes(status.size, '\0');
  if (zip_source_read(buffer, bytes.data(), bytes.size()) != std::ssize(bytes)) throw Error("Cannot read a zip back.");
  return bytes;
}

}  // namespace

Bytes WriteZip(const Files& files, ZipMethod method) {
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
  const ScopeExit releasing([buffer] { zip_source_free(buffer); });
  WriteInto(buffer, files, method);
  return ReadBack(buffer);
}

}  // namespace Pack
