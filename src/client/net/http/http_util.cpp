#include "client/net/http/http_util.h"

#include "framework/base/log.h"
#include "runtime/scene/game_object.h"

namespace Engine::HttpUtil {

using namespace Runtime;

namespace {

Handle<HttpBehaviour> s_RequestBehaviour;

HttpListener Completing(const Awaiter<Outcome>& awaiter) {
  return [awaiter](int errorCode, const std::string& error, const std::optional<Bytes>& bytes, const std::string&,
                   const Http::Response&) { awaiter.Completed({errorCode, error, bytes}); };
}

void PrepareAndSend(HttpRequest& request, const Callback<void(HttpRequest&)>& preRequest) {
  preRequest(request);
  request.Send();
}

std::string Transcode(std::string_view name, std::string (&transcode)(std::string_view, const std::string&),
                      std::string_view data, const std::string& encoding) {
  try {
    return transcode(data, encoding);
  } catch (const std::exception& error) {
    Framework::Log::Error("{} is error data : {}  {}", name, data, error.what());
    return {};
  }
}

}  // namespace

std::shared_ptr<HttpRequest> HttpGet(std::string url, HttpListener listener) {
  return std::make_shared<HttpRequest>()->httpGet(std::move(url), std::move(listener)).shared_from_this();
}

std::shared_ptr<HttpRequest> HttpPost(std::string url, Bytes body, HttpListener listener) {
  return std::make_shared<HttpRequest>()
      ->httpPost(std::move(url), std::move(body), std::move(listener))
      .shared_from_this();
}

std::shared_ptr<HttpRequest> HttpPost(std::string url, std::string_view text, const std::string& encoding,
                                      HttpListener listener) {
  return HttpPost(std::move(url), UriTranscoder::GetBytes(text, encoding), std::move(listener));
}

std::shared_ptr<HttpRequest> HttpPost(std::string url, const Http::Form& form, HttpListener listener) {
  return std::make_shared<HttpRequest>()->httpPost(std::move(url), form, std::move(listener)).shared_from_this();
}

Awaiter<Outcome> HttpGetAsync(std::string url, const Callback<void(HttpRequest&)>& preRequest) {
  const Awaiter<Outcome> awaiter;
  PrepareAndSend(*HttpGet(std::move(url), Completing(awaiter)), preRequest);
  return awaiter;
}

Awaiter<Outcome> HttpPostAsync(std::string url, Bytes body, const Callback<void(HttpRequest&)>& preRequest) {
  const Awaiter<Outcome> awaiter;
  PrepareAndSend(*HttpPost(std::move(url), std::move(body), Completing(awaiter)), preRequest);
  return awaiter;
}

Handle<HttpBehaviour> RequestBehaviour() {
  if (!s_RequestBehaviour) {
    const auto object = GameObject::Make("____HttpRequest");
    object->SetSurvivesSceneLoad(true);
    s_RequestBehaviour = object->AddComponent<HttpBehaviour>();
  }
  return s_RequestBehaviour;
}

void StopAll() { RequestBehaviour()->StopAllRoutines(); }

void Shutdown() {
  if (const auto runner = std::exchange(s_RequestBehaviour, nullptr)) DestroyImmediate(runner->GetGameObject());
}

std::string UrlEncode(std::string_view data, const std::string& encoding) {
  return Transcode("urlencode", UriTranscoder::URLEncode, data, encoding);
}

std::string UrlDecode(std::string_view data, const std::string& encoding) {
  return Transcode("urldecode", UriTranscoder::URLDecode, data, encoding);
}

std::string QPEncode(std::string_view data, const std::string& encoding) {
  return Transcode("qpencode", UriTranscoder::QPEncode, data, encoding);
}

std::string QPDecode(std::string_view data, const std::string& encoding) {
  return Transcode("qpdecode", UriTranscoder::QPDecode, data, encoding);
}

}  // namespace Engine::HttpUtil
