#pragma once

#include <optional>
#include <string>

#include "framework/web/web_request_queue.h"
#include "runtime/lua/reference.h"

// The headers of every web request that the framework sends: defaults, and overrides above them. They belong to the
// process. Names are compared exactly, and an empty value keeps its header off the wire.
namespace GamePlay::HttpHeaders {

// Asked for each request.
using Provider = Runtime::Callback<std::optional<std::string>()>;

// A missing value or provider removes the name.
void SetDefault(const std::string& name, std::optional<std::string> value);
void SetDefault(const std::string& name, Provider provider);
bool RemoveDefault(const std::string& name);

// The same for the overrides.
void Set(const std::string& name, std::optional<std::string> value);
void Set(const std::string& name, Provider provider);
bool Remove(const std::string& name);
void Clear();

void ClearAll();
std::optional<std::string> Get(const std::string& name);
// For the headers of a single request. Nothing when no entry has both a name and a value.
std::optional<Framework::HeaderMap> FromLuaTable(const Runtime::Lua::Table& table);

// Null when there is no header. Good until the next call.
const Framework::HeaderMap* BuildSnapshot();
// Runs by itself as the process starts.
void Bootstrap();

}  // namespace GamePlay::HttpHeaders
