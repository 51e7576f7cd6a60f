#pragma once

#include <string>
#include <string_view>

// Why a request got no reply, and the codes under which the metrics report that.
namespace Engine {

enum class NetworkMetricsFailureKind {
  DnsError = 1,
  ConnectionRefused,
  ConnectionTimeout,
  ReadTimeout,
  NoNetwork,
  CertificateError,
  SslTimeout,
  ResourceError,
  Cancelled,
  Other,
};

namespace NetworkMetricsErrorCode {
inline constexpr std::string_view DnsError = "100000";
inline constexpr std::string_view ConnectionRefused = "101000";
inline constexpr std::string_view ConnectionTimeout = "102000";
inline constexpr std::string_view ReadTimeout = "103000";
inline constexpr std::string_view NoNetwork = "104000";
inline constexpr std::string_view CertificateError = "105000";
inline constexpr std::string_view SslTimeout = "106000";
inline constexpr std::string_view ResourceError = "107000";
inline constexpr std::string_view DownloadError = "108000";  // of no kind
inline constexpr std::string_view Cancelled = "109000";
inline constexpr std::string_view Other = "199000";
}  // namespace NetworkMetricsErrorCode

namespace NetworkMetricsFailureKindExtensions {
std::string ToErrorCode(NetworkMetricsFailureKind kind);
// A guess from the words of the message.
NetworkMetricsFailureKind FromErrorMessage(std::string_view text);
}  // namespace NetworkMetricsFailureKindExtensions

}  // namespace Engine
