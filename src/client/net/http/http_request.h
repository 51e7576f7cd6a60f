#pragma once

#include <memory>
#include <optional>

#include "runtime/net/cookie_jar.h"
#include "runtime/net/http_client.h"
#include "runtime/net/http_form.h"
#include "runtime/scene/routine.h"

namespace Engine {

enum class HttpMethod { GET, POST };

namespace HttpResultCode {
inline constexpr int ListenerFailed = -1;
inline constexpr int Success = 0;
inline constexpr int NetworkError = 1;
inline constexpr int BadStatus = 2;  // any but 200
}  // namespace HttpResultCode

// Called once with the outcome, and once more with ListenerFailed if it throws.
using HttpListener =
    Runtime::Callback<void(int errorCode, const std::string& error, const std::optional<Runtime::Bytes>& bytes,
                           const std::string& url, const Runtime::Http::Response& response)>;

// One request with its fixed headers and its own cookies. HttpUtil builds it; once sent it keeps itself alive. Every
// TLS connection that it makes is verified, however the URL is spelt and wherever it is redirected.
class HttpRequest final : public std::enable_shared_from_this<HttpRequest> {
 public:
  HttpRequest& httpGet(std::string url, HttpListener listener);
  HttpRequest& httpPost(std::string url, Runtime::Bytes bytes, HttpListener listener);
  HttpRequest& httpPost(std::string url, const Runtime::Http::Form& form, HttpListener listener);

  // Throws for a name or value that could forge further headers.
  HttpRequest& SetRequestHeader(std::string name, std::string value);

  // Without a domain, it is for the host of the URL.
  HttpRequest& AddCookie(std::string name, std::string value, std::optional<std::string> domain = {},
                         std::string path = "/");
  HttpRequest& AddCookie(Runtime::Http::Cookie cookie);
  // "a=1; b=2". A piece without exactly one "=" is skipped.
  HttpRequest& SetCookies(std::string_view cookieString);
  // Only this turns the cookies into a header, which ClearCookies does not take away.
  HttpRequest& UpdateCookies();
  HttpRequest& ClearCookies();

  void Send();

  const std::string& Url() const { return Request.url; }
  HttpMethod Method() const { return m_Method; }
  bool IsDone() const { return m_IsDone; }
  float DownloadProgress() const { return m_IsDone ? 1 : m_Transfer.Progress(); }
  int64_t DownloadedBytes() const { return m_IsDone ? -1 : static_cast<int64_t>(m_Transfer.ReceivedBytes()); }

  // Before Send, for another time-out or a sink in place of the buffer.
  Runtime::Http::Request Request;

 private:
  static Runtime::Routine SendImpl(std::shared_ptr<HttpRequest> self);

  void InitRequest(std::string url, HttpMethod method, HttpListener listener);
  void Begin();
  void Report(const HttpListener& listener, const Runtime::Http::Response& response) const;

  HttpMethod m_Method = HttpMethod::GET;
  HttpListener m_Listener;
  Runtime::Http::CookieJar m_Cookie;
  Runtime::Http::Transfer m_Transfer;
  std::optional<Runtime::Http::Response> m_Response;
  bool m_IsDone = false;
};

}  // namespace Engine
