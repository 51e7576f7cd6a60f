#pragma once

#include <gmock/gmock.h>

#include "tests/runtime/net/loopback.h"
#include "tests/support/test_app.h"

namespace Testing {

// An application whose logging SDK posts to the local back-end. The SDK goes by the real clock, so a test waits for it.
class LogServiceTest : public LoopbackTest {
 protected:
  explicit LogServiceTest(const TestApp::Setup& setup = {}) : app(setup) {
    Trust(backend);
    Runtime::AppSettings::Override("hosts.log", fmt::format("127.0.0.1:{}", backend.SecurePort()));
  }

  Backend::LogService& service = backend.GetLogService();
  TestApp app;
};

}  // namespace Testing
