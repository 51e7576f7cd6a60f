#include "client/telemetry/metrics/network_metrics_url_helper.h"

#include <fmt/format.h>

#include "client/shell/builtin_data_component.h"
#include "framework/base/entry.h"
#include "runtime/core/text.h"
#include "runtime/net/url.h"

namespace Engine::NetworkMetricsUrlHelper {

using namespace Runtime;

namespace {

constexpr char kDefaultScheme[] = "https";

std::string_view WithoutLeadingSlashes(std::string_view path) {
  return path.substr(std::min(path.find_first_not_of('/'), path.size()));
}

std::string Authority(std::string_view scheme, std::string_view host, int port) {
  return port <= 0 || IsDefaultPort(scheme, port) ? std::string(host) : fmt::format("{}:{}", host, port);
}

}  // namespace

std::string ResolveWsMetricsHost() {
  const auto builtin = Framework::Entry::GetComponent<GamePlay::BuiltinDataComponent>();
  return builtin ? ExtractHostFromUrl(builtin->GetTcpAddress()) : "";
}

std::string ExtractHostFromUrl(std::string_view url) {
  const auto parsed = Url::Parse(url);
  return parsed ? Authority(parsed->scheme, parsed->host, parsed->port) : "";
}

std::string NormalizeOp(std::string_view routerId, std::string_view actionPath) {
  const std::string path(WithoutLeadingSlashes(Trim(actionPath)));
  if (path.empty()) return std::string(routerId);
  const std::string prefix = fmt::format("{}/", routerId);
  return routerId.empty() || EqualsIgnoreCase(path.substr(0, prefix.size()), prefix) ? path : prefix + path;
}

std::string BuildWsUrl(std::string_view host, std::string_view routerId, std::string_view actionPath) {
  const std::string op = NormalizeOp(routerId, actionPath);
  return host.empty() ? op : fmt::format("{}://{}{}{}", WsMetricsScheme, host, op.empty() ? "" : "/", op);
}

std::string ExtractMetricsUrlFromHttpUri(std::string_view fullUrl) {
  const auto url = Url::Parse(fullUrl);
  return url ? BuildAbsoluteUrl(url->scheme, url->host, url->port, url->PathAndQuery())
             : EnsureAbsoluteUrl(fullUrl, kDefaultScheme);
}

std::string ExtractSchemeFromHttpUri(std::string_view fullUrl) {
  const auto url = Url::Parse(fullUrl);
  return url ? url->scheme : kDefaultScheme;
}

std::string EnsureAbsoluteUrl(std::string_view url, std::string_view defaultScheme) {
  if (url.empty() || Contains(url, "://")) return std::string(url);
  return fmt::format("{}://{}", defaultScheme, WithoutLeadingSlashes(url));
}

std::string BuildAbsoluteUrl(std::string_view scheme, std::string_view host, int port, std::string_view pathAndQuery) {
  if (host.empty()) return {};
  if (scheme.empty()) scheme = kDefaultScheme;
  const std::string_view path = WithoutLeadingSlashes(pathAndQuery);
  return fmt::format("{}://{}{}{}", scheme, Authority(scheme, host, port), path.empty() ? "" : "/", path);
}

bool IsDefaultPort(std::string_view scheme, int port) {
  if (scheme == "https" || scheme == "wss") return port == 443;
  return port == 80 && (scheme == "http" || scheme == "ws" || scheme == "tcp");
}

}  // namespace Engine::NetworkMetricsUrlHelper
