#pragma once

#include <string>
#include <string_view>

// The addresses under which requests appear in the metrics. A default port is left out; a query is kept.
namespace Engine::NetworkMetricsUrlHelper {

inline constexpr char WsMetricsScheme[] = "tcp";

// Of the gateway; empty when the scene has no built-in data.
std::string ResolveWsMetricsHost();
std::string ExtractHostFromUrl(std::string_view url);
// "router/action", whether or not the action's path begins with the router.
std::string NormalizeOp(std::string_view routerId, std::string_view actionPath);
std::string BuildWsUrl(std::string_view host, std::string_view routerId, std::string_view actionPath);

// What is not an absolute URL is taken to be one of "https".
std::string ExtractMetricsUrlFromHttpUri(std::string_view fullUrl);
std::string ExtractSchemeFromHttpUri(std::string_view fullUrl);
std::string EnsureAbsoluteUrl(std::string_view url, std::string_view defaultScheme);
std::string BuildAbsoluteUrl(std::string_view scheme, std::string_view host, int port, std::string_view pathAndQuery);
bool IsDefaultPort(std::string_view scheme, int port);

}  // namespace Engine::NetworkMetricsUrlHelper
