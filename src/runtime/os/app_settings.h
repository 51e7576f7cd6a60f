#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/json.h"

// The build and deployment settings of app.json, with the overrides of the command line. A key names a nested member
// with dots: "hosts.production". A setting of the wrong kind is an Error that names it. Main thread only.
namespace Runtime::AppSettings {

// Overrides made earlier stay in force.
void Load(JsonNode document);
// An override is text, which is read as whatever its user asks for. A list is written with commas.
void Override(std::string key, std::string value);

std::string Text(std::string_view key, std::string fallback = {});
bool Bool(std::string_view key, bool fallback = false);
int Int(std::string_view key, int fallback = 0);
float Float(std::string_view key, float fallback = 0);
// An amount of memory: a whole number of bytes, or one followed by "KiB", "MiB" or "GiB", as in "64MiB".
uint64_t ByteCount(std::string_view key, uint64_t fallback = 0);
std::vector<std::string> List(std::string_view key);

}  // namespace Runtime::AppSettings
