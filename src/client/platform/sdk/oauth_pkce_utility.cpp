/*
 * Encodes bytes as base64url and builds the random values and the SHA-256 challenge on that.
 */
#include "client/platform/sdk/oauth_pkce_utility.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include "runtime/core/error.h"
#include "runtime/os/secure_random.h"

namespace Engine::OAuthPkceUtility {

using namespace Runtime;

namespace {

unsigned char* Raw(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }
const unsigned char* Raw(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

}  // namespace

std::string Base64UrlEncode(std::string_view data) {
  // Four characters for each three bytes begun, and one for the terminating null that
  // EVP_EncodeBlock writes. For 32 bytes that is 34 / 3 * 4 + 1 = 45; the resize leaves 44, and
  // without the one '=' 43 remain.
  std::string text((data.size() + 2) / 3 * 4 + 1, '\0');
  text.resize(EVP_EncodeBlock(Raw(text), Raw(data), static_cast<int>(data.size())));
  std::erase(text, '=');
  std::ranges::replace(text, '+', '-');
  std::ranges::replace(text, '/', '_');
  return text;
}

std::string CreateUrlSafeRandom(int byteLen) { return Base64UrlEncode(SecureRandomBytes(byteLen)); }

std::string CreateChallengeS256(std::string_view verifier) {
  if (verifier.empty()) throw Error("verifier is empty (argument 'verifier')");
  Bytes digest(SHA256_DIGEST_LENGTH, '\0');
  if (!SHA256(Raw(verifier), verifier.size(), Raw(digest))) throw Error("SHA-256 is not available.");
  // The raw digest is encoded, not its hexadecimal text, so the challenge has 43 characters
  // whatever the verifier's length.
  return Base64UrlEncode(digest);
}

}  // namespace Engine::OAuthPkceUtility
