#pragma once

#include <string>

// The text that tells the servers the language, zone, version and platform of this client. It is a default header of
// web requests and the user data of gateway requests, and belongs to the process.
namespace GamePlay::ClientContextProvider {

inline constexpr char HttpHeaderKey[] = "X-Client-Context";

// Runs by itself as the process starts.
void Bootstrap();
// Empty until the platform and the session data are there; after that it changes only when invalidated.
const std::string& GetValue();
void Invalidate();

}  // namespace GamePlay::ClientContextProvider
