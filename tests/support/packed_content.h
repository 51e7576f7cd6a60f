#pragma once

#include <string>

#include "tests/support/temp_folder.h"
#include "tools/pack/packer.h"

namespace Testing {

// A content folder that a test fills and packs, and what the packing tool makes of it.
class PackedContent {
 public:
  PackedContent();

  // Under "Assets/Main/". Answers the asset's name.
  std::string AddAsset(const std::string& path, std::string_view content);
  // Takes the assets whose path under "Assets/Main/" starts with its name.
  void AddBundle(const std::string& name, Runtime::LoadType loadType = Runtime::LoadType::LoadFromFile);
  void UseCipher(std::string cipher) { m_Cipher = std::move(cipher); }

  // Into Server() and Package(), or into Server() and another package or none.
  Pack::Result Pack() { return Pack(Package()); }
  Pack::Result Pack(const Runtime::Path& package);

  Runtime::Path Content() const { return m_Folder / "content"; }
  Runtime::Path Package() const { return m_Folder / "app.zip"; }
  Runtime::Path Server() const { return m_Folder / "server"; }

 private:
  TempFolder m_Folder;
  std::vector<std::string> m_Rules;
  std::string m_Cipher = "xor";
};

// Text that is the same for the same seed, and compresses by about half.
std::string Noise(size_t length, unsigned seed);

}  // namespace Testing
