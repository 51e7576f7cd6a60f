#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/os/files.h"

namespace Runtime {

// A read-only set of named files: a folder, a zip, or a part of either. It is shared by whoever reads from it, on any
// thread. Names are relative and "/"-separated; one that would lead outside is never found.
class Archive {
 public:
  // Nothing in a game comes near this; a file that claims more is damaged or hostile.
  static constexpr size_t kLargestFile = size_t{1} << 30;

  // Each is an Error when there is no such folder or no sound zip. `name` stands for the zip in errors.
  static std::shared_ptr<Archive> OpenFolder(Path folder);
  static std::shared_ptr<Archive> OpenZip(const Path& file, std::string name = {});
  static std::shared_ptr<Archive> OpenZipBytes(Bytes bytes, std::string name);
  // What lies in one folder of `archive`, named from there. `prefix` may end in "/".
  static std::shared_ptr<Archive> Under(std::shared_ptr<Archive> archive, std::string prefix);

  virtual ~Archive() = default;

  // Nothing when there is no such file; one that is damaged or cannot be read is an Error.
  virtual std::optional<Bytes> Read(std::string_view name) const = 0;
  virtual bool Contains(std::string_view name) const = 0;
  // The number of bytes that Read would answer with.
  virtual std::optional<uint64_t> SizeOf(std::string_view name) const;
  // The full names that start with `prefix`, sorted.
  virtual std::vector<std::string> List(std::string_view prefix) const = 0;
};

}  // namespace Runtime
