#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "runtime/core/json.h"
#include "tests/client/lua_host.h"
#include "tests/support/test_app.h"
#include "tools/backend/server.h"

namespace Testing {

// The whole application: the shipped start scene with a small script bundle of the test's own, packed, published on
// the local back-end and started against it over HTTPS, as a phone would. A restart runs the road again on what the
// first run stored.
class StartUpRoadTest : public testing::Test {
 protected:
  StartUpRoadTest();

  // Packs the content, and publishes it with its version list as the latest one.
  void Publish();
  void Launch(const std::string& mode = "updatable");
  // As the scripts would.
  void Restart();

  // The name of the current procedure's class, without "GamePlay.Procedure"; empty without one.
  std::string Procedure() const;
  void StepUntilProcedure(std::string_view name);
  void StepUntilLogged(std::string_view piece);
  bool Logged(std::string_view piece) const { return app->Logged(piece); }
  // Of the messages from that one on, those that hold the piece.
  int CountLogged(std::string_view piece, size_t from = 0) const;

  // The built-in dialog's texts, or empty text when none is shown.
  std::string DialogText() const;
  // The message of the network-error panel while it shows; empty text otherwise.
  std::string NetworkErrorText() const;
  // Taps the dialog's left (2) or right (3) button.
  void PressDialog(int button);
  void PressRetry();
  // Reads and rewrites the published version.json.
  void EditVersion(const std::function<void(Runtime::Json&)>& edit) const;
  // Requests for the bundles, not the version list, since the last look; it forgets all that was received.
  std::vector<std::string> TakeBundleRequests();

  TempFolder folder;
  Assets assets = kScripts;
  Backend::Server server;
  std::map<std::string, std::string> settings;
  std::optional<TestApp> app;

 private:
  void Tap(const std::string& path);
};

}  // namespace Testing
