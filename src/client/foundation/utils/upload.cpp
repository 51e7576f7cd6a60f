/*
 * Sends image bytes as a form file to the upload page of the current web domain and boils the HTTP
 * outcome down to one callback with a flag and a text.
 */
#include "client/foundation/utils/upload.h"

#include "client/net/http/http_util.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"

namespace Engine::Utils {

using namespace Runtime;
using GamePlay::GameMain;
namespace Log = Framework::Log;

void UploadImage(const std::string& fileName, const Bytes& data, Callback<void(bool, const std::string&)> callback) {
  // Holds copies of the name and the callback, so it does not depend on the caller's arguments
  // still being there when the answer comes.
  const auto report = [fileName, callback](int code, const std::string& error, const std::optional<Bytes>& bytes,
                                           const std::string&, const Http::Response&) {
    const std::string reply = bytes.value_or("");
    if (code != HttpResultCode::Success && code != 200) {
      // Code 500 with error "Oops" and reply "full" gives "HTTP error 500: Oops, Response: full";
      // an empty reply drops the last part.
      const auto message =
          fmt::format("HTTP error {}: {}{}{}", code, error, reply.empty() ? "" : ", Response: ", reply);
      Log::Warning("UploadImage: {}", message);
      return callback(false, message);
    }
    // An empty reply still counts as success: the callback gets true and an empty text.
    if (reply.empty()) Log::Warning("UploadImage: response bytes is null or empty for {}.png", fileName);
    callback(true, reply);
  };

  Http::Form form;
  form.AddFile("fileblock", data, fileName + ".png", "image/png");
  const bool local = GameMain::Builtin->CurrentServerType() == GamePlay::ServerType::Localhost;
  const auto url = fmt::format("{}://{}/upload/img", local ? "http" : "https", GameMain::Builtin->GetWebDomain());
  HttpUtil::HttpPost(url, form, report)
      ->SetRequestHeader("Uagent", "okhttp/4.4.0")
      .AddCookie("SESSIONID", GameMain::GlobalData->SessionId.value_or(""))
      .UpdateCookies()
      .Send();
}

REFLECT_STATICS("Engine.Utils", type) { type.Static("UploadImage", &UploadImage); }

}  // namespace Engine::Utils
