#include "client/telemetry/metrics/network_metrics_failure.h"

#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using Kind = NetworkMetricsFailureKind;

namespace {

namespace Code = NetworkMetricsErrorCode;

struct Failure {
  Kind kind;
  std::string_view name;
  std::string_view code;
};

constexpr Failure kFailures[] = {
    {Kind::DnsError, "DnsError", Code::DnsError},
    {Kind::ConnectionRefused, "ConnectionRefused", Code::ConnectionRefused},
    {Kind::ConnectionTimeout, "ConnectionTimeout", Code::ConnectionTimeout},
    {Kind::ReadTimeout, "ReadTimeout", Code::ReadTimeout},
    {Kind::NoNetwork, "NoNetwork", Code::NoNetwork},
    {Kind::CertificateError, "CertificateError", Code::CertificateError},
    {Kind::SslTimeout, "SslTimeout", Code::SslTimeout},
    {Kind::ResourceError, "ResourceError", Code::ResourceError},
    {Kind::Cancelled, "Cancelled", Code::Cancelled},
    {Kind::Other, "Other", Code::Other},
};

}  // namespace

std::string NetworkMetricsFailureKindExtensions::ToErrorCode(Kind kind) {
  const auto failure = std::ranges::find(kFailures, kind, &Failure::kind);
  return std::string(failure == std::end(kFailures) ? Code::Other : failure->code);
}

Kind NetworkMetricsFailureKindExtensions::FromErrorMessage(std::string_view text) {
  const auto says = [text](auto... words) { return (Runtime::ContainsIgnoreCase(text, words) || ...); };
  if (says("timeout", "timed out")) {
    return says("connect") ? Kind::ConnectionTimeout : says("ssl", "tls") ? Kind::SslTimeout : Kind::ReadTimeout;
  }
  if (says("no network", "not reachable", "disconnected")) return Kind::NoNetwork;
  if (says("dns", "resolve", "unknown host")) return Kind::DnsError;
  if (says("refused", "reset")) return Kind::ConnectionRefused;
  if (says("certificate", "ssl", "tls")) return Kind::CertificateError;
  return says("cancel") ? Kind::Cancelled : Kind::Other;
}

REFLECT_OPEN_ENUM(NetworkMetricsFailureKind, DnsError, ConnectionRefused, ConnectionTimeout, ReadTimeout, NoNetwork,
                  CertificateError, SslTimeout, ResourceError, Cancelled, Other)

REFLECT_STATICS("Engine.NetworkMetricsErrorCode", type) {
  for (const Failure& failure : kFailures) type.Constant(failure.name, failure.code);
  type.Constant("DownloadError", Code::DownloadError);
}

}  // namespace Engine
