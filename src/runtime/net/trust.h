#pragma once

#include <string>

namespace Runtime {

// The certificate that TLS connections trust beside the system's roots, in PEM, or empty text. The setting
// `trustedCertificate` holds either that text or the path of a file with it. Main thread only.
std::string TrustedCertificate();

}  // namespace Runtime
