#pragma once

#include <string>
#include <string_view>

// The values of a proof key for code exchange (RFC 7636), all in the base64url alphabet without padding.
namespace Engine::OAuthPkceUtility {

std::string Base64UrlEncode(std::string_view data);
std::string CreateUrlSafeRandom(int byteLen);

inline std::string CreateState() { return CreateUrlSafeRandom(32); }
inline std::string CreateVerifier() { return CreateUrlSafeRandom(64); }
// Throws for an empty verifier.
std::string CreateChallengeS256(std::string_view verifier);

}  // namespace Engine::OAuthPkceUtility
