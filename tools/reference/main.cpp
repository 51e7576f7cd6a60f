#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "runtime/core/error.h"
#include "runtime/os/files.h"
#include "tools/reference/reference.h"

// Writes the references into a docs folder, or with --check says whether they are as written.
int main(int argc, char** argv) {
  Runtime::Path docs;
  bool check = false;
  CLI::App commandLine("Writes the scripts' reference and the list of components from the classes' descriptions.");
  commandLine.add_option("docs", docs, "The docs folder")->required();
  commandLine.add_flag("--check", check, "Change nothing; fail when a file differs from what would be written");
  CLI11_PARSE(commandLine, argc, argv);

  try {
    int differing = 0;
    for (const auto& [name, text] :
         {std::pair{"lua-api.md", Reference::LuaApi()}, std::pair{"formats/components.md", Reference::Components()}}) {
      const Runtime::Path path = docs / name;
      if (Runtime::ReadFileIfPresent(path) == text) continue;
      if (check) {
        fmt::print(stderr, "zuvi-reference: {} is out of date: run zuvi-reference {}\n", path.string(), docs.string());
        ++differing;
      } else {
        Runtime::ReplaceFile(path, text);
      }
    }
    return differing > 0 ? 1 : 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "zuvi-reference: {}\n", error.what());
    return 1;
  }
}
