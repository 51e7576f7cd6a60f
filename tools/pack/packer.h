#pragma once

#include <optional>
#include <string>

#include "runtime/assets/bundles/version_list.h"
#include "runtime/os/files.h"

// Turns a content folder into what is deployed. The same input gives the same bytes.
namespace Pack {

struct Options {
  Runtime::Path content;       // app.json, bundles.json, Builtin/ and Assets/
  Runtime::Path package;       // the application package to write; none when empty
  Runtime::Path server;        // the content server's folder to write into; none when empty
  bool shipBundles = true;     // whether the package holds the bundles, which only package mode reads there
  std::optional<int> version;  // of the resources; unless given, a number that changes whenever the bundles do
};

struct Result {
  Runtime::VersionList list;
  Runtime::Fingerprint plainList;
  Runtime::Fingerprint compressedList;

  // The JSON object that the version check answers with, which is also the server folder's version.json.
  std::string VersionInfo() const;
};

// An Error, before anything is written, when the content is at fault.
Result PackContent(const Options& options);

}  // namespace Pack
