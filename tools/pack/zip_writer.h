#pragma once

#include <map>
#include <string>

#include "runtime/core/text.h"

namespace Pack {

// The content of each file, by name.
using Files = std::map<std::string, Runtime::Bytes>;

enum class ZipMethod { Store, Deflate };

// A zip of at least one file. It records no time and no owner, so the same files always give the same bytes.
Runtime::Bytes WriteZip(const Files& files, ZipMethod method);

}  // namespace Pack
