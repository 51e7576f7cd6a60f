#pragma once

#include "client/foundation/awaiter.h"
#include "client/net/http/http_request.h"
#include "client/net/http/uri_transcoder.h"
#include "runtime/scene/behaviour.h"

// HTTP for the host's own needs, beside the framework's web requests and without their default headers.
namespace Engine::HttpUtil {

inline constexpr float DefaultTimeout = 15;
using UriTranscoder::DefaultEncoding;

struct Outcome {
  int errorCode = HttpResultCode::Success;
  std::string error;
  std::optional<Runtime::Bytes> bytes;
};

// Hosts the routines of all requests, on an object that outlives scenes.
class HttpBehaviour final : public Runtime::Behaviour {};

// Each answers a request that has yet to be sent.
std::shared_ptr<HttpRequest> HttpGet(std::string url, HttpListener listener);
std::shared_ptr<HttpRequest> HttpPost(std::string url, Runtime::Bytes body, HttpListener listener);
std::shared_ptr<HttpRequest> HttpPost(std::string url, std::string_view text, const std::string& encoding,
                                      HttpListener listener);
std::shared_ptr<HttpRequest> HttpPost(std::string url, const Runtime::Http::Form& form, HttpListener listener);

// These send it, once `preRequest` has had its say.
Awaiter<Outcome> HttpGetAsync(std::string url, const Runtime::Callback<void(HttpRequest&)>& preRequest = {});
Awaiter<Outcome> HttpPostAsync(std::string url, Runtime::Bytes body,
                               const Runtime::Callback<void(HttpRequest&)>& preRequest = {});

Runtime::Handle<HttpBehaviour> RequestBehaviour();
// Both abandon the running requests, whose listeners are never called.
void StopAll();
void Shutdown();

// A failure is logged, and answers empty text.
std::string UrlEncode(std::string_view data, const std::string& encoding = DefaultEncoding);
std::string UrlDecode(std::string_view data, const std::string& encoding = DefaultEncoding);
std::string QPEncode(std::string_view data, const std::string& encoding = DefaultEncoding);
std::string QPDecode(std::string_view data, const std::string& encoding = DefaultEncoding);

}  // namespace Engine::HttpUtil
