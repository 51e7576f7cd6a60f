#pragma once

#include <gmock/gmock.h>

#include <chrono>
#include <functional>

#include "runtime/core/error.h"
#include "runtime/core/threads.h"
#include "runtime/os/app_settings.h"
#include "tests/support/wait_limit.h"
#include "tools/backend/server.h"

// For tests of the transports, which need a server and the main thread's mail, but no frame loop.
class LoopbackTest : public testing::Test {
 public:
  static void PumpUntil(const std::function<bool()>& done) {
    const Testing::WaitLimit limit;
    while (!done()) {
      if (limit.Passed()) throw Runtime::Error("Waited in vain.");
      Runtime::MainThread::WaitForPost(std::chrono::milliseconds(1));
      Runtime::MainThread::RunPosted();
    }
  }

 protected:
  static void Trust(const Backend::Server& server) {
    Runtime::AppSettings::Override("trustedCertificate", server.Certificate());
  }

  Backend::Server backend;
};

// Keeps a body, for the test to read once the transfer has ended.
struct CollectingSink final : Runtime::Http::BodySink {
  void Write(std::string_view piece) override {
    if (full) throw Runtime::Error("The disk is full.");
    body += piece;
  }
  void Finish() override { finished = true; }

  Runtime::Bytes body;
  bool finished = false;
  bool full = false;
};
