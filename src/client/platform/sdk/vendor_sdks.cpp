#include "client/platform/sdk/vendor_sdks.h"

#include "runtime/core/scoped.h"
#include "runtime/core/threads.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

namespace {

class DesktopAnalytics final : public IAnalyticsSdk {
  Task<std::string> CheckDependencies() override { return Task<std::string>::Completed(Available); }
  // Always finds an app, so FirebaseSDKService gets through its start without creating one.
  std::optional<std::string> FindDefaultApp() override { return CreateApp(); }
  std::string CreateApp() override { return "Desktop"; }
  void EnableCollection() override {}
  void TreatUncaughtErrorsAsFatal(bool) override {}
  void SetUserId(const std::string&) override {}
  void ReportEvent(const std::string&, const std::vector<Parameter>&) override {}
  void AppendToCrashLog(const std::string&) override {}
};

class DesktopAttribution final : public IAttributionSdk {
  void Initialize(const std::string&, const std::string&) override {}
  void Start() override {}
  void SetCustomerId(const std::string&) override {}
  void SendEvent(const std::string&, const EventValues&) override {}
  std::string DeviceId() override { return {}; }
};

class DesktopSocial final : public ISocialSdk {
  void SilenceLog() override {}
  // Being initialised from the outset, it has FacebookSDKService report the activation at once and
  // not call Initialize.
  bool IsInitialized() override { return true; }
  void Initialize(Action finished) override { finished(); }
  void ReportActivation() override {}
  bool IsSignedIn() override { return false; }
  void SignIn(const std::vector<std::string>&, ResultCallback callback) override { Refuse(callback); }
  void ResumeSignIn(ResultCallback callback) override { Refuse(callback); }
  void Share(const Link&, ResultCallback callback) override { Refuse(callback); }
  void ReportEvent(const std::string&, std::optional<float>, const ValueMap&) override {}

  // In a later frame, as a real answer would come.
  static void Refuse(const ResultCallback& callback) {
    const auto refusal = std::make_shared<SocialResult>();
    // Cancelled stays false, so the caller can tell this refusal from a user who backed out.
    refusal->Error = "Signing in and sharing are not available on this platform.";
    // Captured by copy, because the callback is a reference that may be gone when the posted call
    // runs.
    MainThread::Post([callback, refusal] { callback(refusal); });
  }
};

}  // namespace

VendorSdks& VendorSdks::Current() { return Immortal<VendorSdks>(); }

// All three are filled from the start. The wrappers dereference them without a test, so a
// replacement must not be null.
VendorSdks::VendorSdks()
    : analytics(std::make_shared<DesktopAnalytics>()),
      attribution(std::make_shared<DesktopAttribution>()),
      social(std::make_shared<DesktopSocial>()) {}

REFLECT(SocialResult, type) {
  type.ReadOnly("Cancelled", &SocialResult::Cancelled);
  type.ReadOnly("Error", &SocialResult::Error);
  type.ReadOnly("UserId", &SocialResult::UserId);
  type.ReadOnly("AccessToken", &SocialResult::AccessToken);
}

}  // namespace Engine
