#pragma once

#include <string>

namespace Backend {

// A fresh key and a certificate that it has signed itself, both in PEM. The key never leaves the process.
struct Certificate {
  std::string certificate;
  std::string key;

  // `names` as in "DNS:localhost,IP:127.0.0.1".
  static Certificate Make(const std::string& names);
};

}  // namespace Backend
