/*
 * Builds a content folder in a temporary place and runs the packing tool on it. Assets are written
 * at once, while bundle rules are collected as JSON text and reach bundles.json when Pack is
 * called, so a later Pack includes all rules added so far.
 */
#include "tests/support/packed_content.h"

#include <fmt/format.h>

#include <random>

using namespace Runtime;

namespace Testing {

PackedContent::PackedContent() { ReplaceFile(Content() / "app.json", "{}"); }

std::string PackedContent::AddAsset(const std::string& path, std::string_view content) {
  std::string name = "Assets/Main/" + path;
  ReplaceFile(Content() / name, content);
  return name;
}

void PackedContent::AddBundle(const std::string& name, LoadType loadType) {
  m_Rules.push_back(
      fmt::format(R"({{"name": "{0}", "loadType": "{1}", "include": ["Assets/Main/{0}"]}})", name, NameOf(loadType)));
}

Pack::Result PackedContent::Pack(const Path& package) {
  ReplaceFile(Content() / "bundles.json",
              fmt::format(R"({{"cipher": "{}", "bundles": [{}]}})", m_Cipher, Join(m_Rules, ",")));
  return Pack::PackContent({.content = Content(), .package = package, .server = Server()});
}

std::string Noise(size_t length, unsigned seed) {
  // Seeds 0 and 1 would start this generator in the same state, hence the 1 added.
  std::minstd_rand random(seed + 1);
  std::string text(length, ' ');
  // Sixteen letters, 'a' to 'p', carry 4 bits in a byte of 8.
  for (char& letter : text) letter = static_cast<char>('a' + (random() >> 8) % 16);
  return text;
}

}  // namespace Testing
