#include "tools/backend/server.h"

#include <nlohmann/json.hpp>

#include "runtime/render/bitmap.h"
#include "tools/backend/replies.h"

namespace Backend {
namespace {

using namespace Runtime;

constexpr std::string_view kContentPrefix = "/assets/";

Reply AnswerVersionCheck(const Request& request, const Path& folder, const std::string& contentUrl) {
  if (request.method != "POST") return {.status = 405};
  try {
    const JsonNode asked = JsonNode::Parse(request.body, "the request");
    asked["version"].Text();
    asked["platform"].Text();
  } catch (const std::exception& error) {
    return {.status = 400, .body = error.what()};
  }
  const Json versionInfo = ParseJson(ReadFile(folder / "version.json"), "version.json");
  return JsonReply({{"code", 200}, {"data", {{"cdnUrl", contentUrl}, {"versionInfo", versionInfo}}}});
}

Reply AnswerWithFile(const Request& request, const Path& folder) {
  const std::string name = request.path.substr(request.path.find('/', kContentPrefix.size()) + 1);
  std::optional<Bytes> content = StaysInsideFolder(name) ? ReadFileIfPresent(folder / name) : std::nullopt;
  if (!content) return {.status = 404};
  return {.body = std::move(*content), .headers = {{"Content-Type", "application/octet-stream"}}};
}

// The name and content of the file in that field of a multipart form.
std::optional<std::pair<std::string, Bytes>> FindFormFile(const Request& request, std::string_view field) {
  const std::string type = request.headers.Find("Content-Type").value_or("");
  const std::string_view boundaryLabel = "multipart/form-data; boundary=";
  if (!type.starts_with(boundaryLabel)) return std::nullopt;

  const Bytes& body = request.body;
  const std::string nameLabel = fmt::format("name=\"{}\"; filename=\"", field);
  const size_t label = body.find(nameLabel);
  const size_t gap = body.find("\r\n\r\n", label);
  const size_t end = body.find("\r\n--" + type.substr(boundaryLabel.size()), gap);
  if (end == body.npos || end < gap + 4) return std::nullopt;
  const size_t name = label + nameLabel.size();
  return std::pair(body.substr(name, body.find('"', name) - name), body.substr(gap + 4, end - gap - 4));
}

// The game's notice, as its web server shows it in the client's web view: a page with its style sheet and picture, in
// the three languages of the sample.
Reply AnswerNotice(const Request& request) {
  if (request.path.ends_with("/index.html")) {
    return {.body = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Notice</title><link rel="stylesheet" href="notice.css"></head>
<body><img class="seal" src="seal.png" width="48" height="48">
<p><b>Maintenance tonight</b> from 2:00 to 4:00; a gift waits in every mailbox.</p>
<p lang="zh">今晚 2:00 至 4:00 维护，之后每位玩家都会收到礼物。</p>
<p lang="ja">今夜 2:00 から 4:00 までメンテナンスを行います。終了後、プレゼントをお届けします。</p></body></html>
)",
            .headers = {{"Content-Type", "text/html; charset=utf-8"}}};
  }
  if (request.path.ends_with("/notice.css")) {
    return {.body =
                "body { margin: 10px 14px; background: #FFF8E6; color: #3A1D0C; font-size: 17px }\n"
                ".seal { float: left; margin: 0 12px 4px 0 }\np { margin: 0 0 6px 0 }\n",
            .headers = {{"Content-Type", "text/css"}}};
  }
  if (request.path.ends_with("/seal.png")) {
    Bitmap seal(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const int dx = 2 * x - 15, dy = 2 * y - 15;
        seal.SetPixel(x, y, dx * dx + dy * dy <= 225 ? Color32(0xD9, 0x4A, 0x2B) : Color32(0, 0, 0, 0));
      }
    return {.body = seal.EncodePng(), .headers = {{"Content-Type", "image/png"}}};
  }
  return {.status = 404};
}

Reply AcceptImage(const Request& request) {
  const auto file = FindFormFile(request, "fileblock");
  if (!file) return {.status = 400, .body = "The form has no file in the field 'fileblock'."};
  return JsonReply({{"code", 200}, {"data", {{"name", file->first}, {"size", file->second.size()}}}});
}

}  // namespace

Server::Server(const ServerOptions& options)
    : HttpServer(options),
      m_Gateway(std::make_shared<Gateway>(options.record)),
      m_LogService(std::make_shared<LogService>(options.record)) {
  RouteSocket("/ws", m_Gateway);
  // In production the web API lies under "/api", hence the wildcards here and for the version check.
  Route("*/upload/img", AcceptImage);
  Route("/notice/*", AnswerNotice);
  Route(LogService::kRealtimePath, std::bind_front(&LogService::AcceptBatch, m_LogService));
  Route(LogService::kOfflinePath, std::bind_front(&LogService::AcceptFile, m_LogService));
}

void Server::ServeContent(const Path& folder) {
  Route("*/app/start/version/latest", [folder, plain = Url(), secure = SecureUrl()](const Request& request) {
    return AnswerVersionCheck(request, folder, request.secure ? secure : plain);
  });
  Route(fmt::format("{}*/*", kContentPrefix),
        [folder](const Request& request) { return AnswerWithFile(request, folder); });
}

std::string Server::GatewayUrl() const { return fmt::format("ws://127.0.0.1:{}/ws", Port()); }

std::string Server::SecureGatewayUrl() const { return fmt::format("wss://127.0.0.1:{}/ws", SecurePort()); }

}  // namespace Backend
