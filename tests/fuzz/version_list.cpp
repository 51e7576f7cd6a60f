#include "runtime/assets/bundles/version_list.h"

#include <cstdlib>
#include <optional>

#include "runtime/core/error.h"
#include "runtime/os/files.h"

using namespace Runtime;

// A list that is accepted names only files inside the resource folder, and reads back as it is written.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  std::optional<VersionList> list;
  try {
    list = VersionList::Parse({data, size});
  } catch (const Error&) {
    return 0;
  }
  for (const BundleInfo& bundle : list->Bundles()) {
    if (!StaysInsideFolder(bundle.FileName())) std::abort();
  }
  const std::string written = list->Write();
  if (VersionList::Parse(written).Write() != written) std::abort();
  return 0;
}
