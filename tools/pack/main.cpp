#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "runtime/scene/application.h"
#include "tools/pack/content_check.h"
#include "tools/pack/packer.h"

int main(int argc, char** argv) {
  Pack::Options options;
  CLI::App commandLine("Packs a content folder, and prints what the version check must answer with.");
  commandLine.add_option("content", options.content, "The folder with app.json and bundles.json")->required();
  commandLine.add_option("--package", options.package, "The application package to write");
  commandLine.add_option("--server", options.server, "The content server's folder to write into");
  commandLine.add_flag("!--without-bundles", options.shipBundles, "A smaller package, for updatable mode only");
  commandLine.add_option("--resource-version", options.version, "In place of a number derived from the bundles");
  CLI11_PARSE(commandLine, argc, argv);

  try {
    // The content is loaded as a client started on the folder loads it, with the shaders and scenes it carries.
    Runtime::Application::OpenPackage(options.content);
    Pack::CheckContent(options.content);
    fmt::print("{}", Pack::PackContent(options).VersionInfo());
    return 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "zuvi-pack: {}\n", error.what());
    return 1;
  }
}
