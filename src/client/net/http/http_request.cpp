#include "client/net/http/http_request.h"

#include "client/net/http/http_util.h"
#include "runtime/core/scoped.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;

void HttpRequest::InitRequest(std::string url, HttpMethod method, HttpListener listener) {
  m_Method = method;
  m_Listener = std::move(listener);
  m_IsDone = false;
  Request = {
      .url = std::move(url),
      .method = method == HttpMethod::POST ? "POST" : "GET",
      .headers = {{"Access-Control-Allow-Origin", "*"}, {"charset", "utf-8"}, {"Content-Type", "application/json"}},
      .timeout = HttpUtil::DefaultTimeout};
  UpdateCookies();
}

HttpRequest& HttpRequest::httpGet(std::string url, HttpListener listener) {
  InitRequest(std::move(url), HttpMethod::GET, std::move(listener));
  return *this;
}

HttpRequest& HttpRequest::httpPost(std::string url, Bytes bytes, HttpListener listener) {
  InitRequest(std::move(url), HttpMethod::POST, std::move(listener));
  Request.body = std::move(bytes);
  return *this;
}

HttpRequest& HttpRequest::httpPost(std::string url, const Http::Form& form, HttpListener listener) {
  httpPost(std::move(url), form.Body(), std::move(listener));
  for (const auto& [name, value] : form.GetHeaders()) SetRequestHeader(name, value);
  return *this;
}

HttpRequest& HttpRequest::SetRequestHeader(std::string name, std::string value) {
  Request.headers.Set(std::move(name), std::move(value));
  return *this;
}

// ---- Cookies ----

HttpRequest& HttpRequest::AddCookie(std::string name, std::string value, std::optional<std::string> domain,
                                    std::string path) {
  if (const auto url = Runtime::Url::Parse(Url()); url && !domain) domain = url->host;
  return AddCookie(Http::Cookie{std::move(name), std::move(value), domain.value_or(""), std::move(path)});
}

HttpRequest& HttpRequest::AddCookie(Http::Cookie cookie) {
  m_Cookie.Add(std::move(cookie));
  return *this;
}

HttpRequest& HttpRequest::SetCookies(std::string_view cookieString) {
  for (const std::string& piece : Split(cookieString, ';')) {
    if (const auto parts = Split(Trim(piece), '='); parts.size() == 2) AddCookie(parts[0], parts[1]);
  }
  return *this;
}

HttpRequest& HttpRequest::UpdateCookies() {
  const auto url = Runtime::Url::Parse(Url());
  const Http::Cookie::TimePoint now(std::chrono::milliseconds{Time::Wall()});
  const std::string header = url ? m_Cookie.HeaderFor(*url, now) : "";
  return header.empty() ? *this : SetRequestHeader("Cookie", header);
}

HttpRequest& HttpRequest::ClearCookies() {
  m_Cookie = {};
  return *this;
}

// ---- Sending ----

void HttpRequest::Send() { HttpUtil::RequestBehaviour()->StartRoutine(SendImpl(shared_from_this())); }

Routine HttpRequest::SendImpl(std::shared_ptr<HttpRequest> self) {
  const ScopeExit release([&] { self->m_Transfer.Abort(); });
  self->Begin();
  do {
    co_await Wait::NextFrame();
  } while (!self->m_Response);

  self->m_IsDone = true;
  const Http::Response response = *std::exchange(self->m_Response, std::nullopt);
  const HttpListener listener = std::exchange(self->m_Listener, {});
  try {
    self->Report(listener, response);
  } catch (const std::exception& error) {
    listener(HttpResultCode::ListenerFailed, fmt::format("{} : {}", self->Url(), error.what()), {}, self->Url(),
             response);
  }
}

void HttpRequest::Begin() {
  try {
    m_Transfer = Http::Transfer(
        Request, {weak_from_this(), [this](Http::Response response) { m_Response = std::move(response); }});
  } catch (const std::exception& error) {
    m_Response = Http::Response{.error = error.what()};
  }
}

void HttpRequest::Report(const HttpListener& listener, const Http::Response& response) const {
  const std::string url = Url();
  if (!response.Succeeded() && response.result != Http::Result::StatusError) {
    return listener(HttpResultCode::NetworkError, fmt::format("{} : {}", url, response.error), {}, url, response);
  }
  const auto bytes = Request.sink ? std::nullopt : std::optional(response.body);
  if (response.Succeeded() && (Request.sink || response.status == 200)) {
    return listener(HttpResultCode::Success, "", bytes, url, response);
  }
  listener(HttpResultCode::BadStatus, fmt::format("{} responseCode : {}", url, response.status), bytes, url, response);
}

}  // namespace Engine
