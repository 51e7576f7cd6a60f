/*
 * Uploads a picture to a local backend and checks the session cookie, the multipart file name and
 * the text handed to the callback, first for an accepted upload and then for a refused one.
 */
#include "client/foundation/utils/upload.h"

#include <gmock/gmock.h>

#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "tests/support/test_app.h"
#include "tools/backend/server.h"

namespace Engine {
namespace {

using testing::HasSubstr;

TEST(UploadTest, PostsThePictureUnderTheSessionAndReportsARefusal) {
  Backend::Server backend;
  // The setting takes a bare host, so the scheme is cut from the front.
  const std::string host = backend.SecureUrl("").substr(std::string_view("https://").size());
  Testing::TestApp app({.settings = {{"hosts.production", host}, {"trustedCertificate", backend.Certificate()}}});
  app.Spawn(R"({"components": [{"type": "BuiltinDataComponent"}, {"type": "GlobalDataComponent"}]})");
  GamePlay::GameMain::InitBuiltinComponents();
  GamePlay::GameMain::GlobalData->SessionId = "session";
  // Steps the application until the callback has run. The outcome cannot stay empty after that,
  // because it begins with true or false.
  const auto upload = [&] {
    std::string outcome;
    Utils::UploadImage("face", "pixels",
                       [&](bool sent, const std::string& text) { outcome = fmt::format("{} {}", sent, text); });
    app.StepUntil([&] { return !outcome.empty(); });
    return outcome;
  };

  EXPECT_THAT(upload(), testing::StartsWith("true "));
  const auto request = backend.Received().at(0);
  EXPECT_EQ(request.headers.Find("Cookie"), "SESSIONID=session");
  EXPECT_THAT(request.body, HasSubstr(R"(name="fileblock"; filename="face.png")"));
  // From here on the same upload meets status 500, whose body must appear in the reported text.
  backend.Route("*/upload/img", {.status = 500, .body = "full"});
  EXPECT_THAT(upload(), testing::MatchesRegex("false HTTP error 2: .*, Response: full"));
}

}  // namespace
}  // namespace Engine
