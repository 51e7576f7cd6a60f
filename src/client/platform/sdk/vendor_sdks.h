#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runtime/core/event.h"
#include "runtime/reflect/value.h"
#include "runtime/scene/task.h"

// What the service wrappers need of the vendors' libraries. Any operation may throw, and callbacks come on the main
// thread.
namespace Engine {

class IAnalyticsSdk {
 public:
  static constexpr char Available[] = "Available";
  using Parameter = std::pair<std::string, std::variant<std::string, int64_t, double>>;

  virtual ~IAnalyticsSdk() = default;

  // Ends in the name of a status: Available, or what is amiss.
  virtual Runtime::Task<std::string> CheckDependencies() = 0;
  // Both answer the app's name.
  virtual std::optional<std::string> FindDefaultApp() = 0;
  virtual std::string CreateApp() = 0;
  virtual void EnableCollection() = 0;
  virtual void TreatUncaughtErrorsAsFatal(bool fatal) = 0;

  virtual void SetUserId(const std::string& userId) = 0;
  virtual void ReportEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
  virtual void AppendToCrashLog(const std::string& message) = 0;
};

class IAttributionSdk {
 public:
  using EventValues = std::map<std::string, std::string>;

  virtual ~IAttributionSdk() = default;

  virtual void Initialize(const std::string& developerKey, const std::string& appId) = 0;
  virtual void Start() = 0;
  virtual void SetCustomerId(const std::string& userId) = 0;
  virtual void SendEvent(const std::string& name, const EventValues& values) = 0;
  virtual std::string DeviceId() = 0;

  // The service's answer to an event.
  Runtime::Event<const std::string&> OnInAppResponse;
};

// How a sign-in or a share ended.
struct SocialResult {
  bool Cancelled = false;
  std::optional<std::string> Error;
  std::optional<std::string> UserId;
  std::optional<std::string> AccessToken;
};

class ISocialSdk {
 public:
  using ResultCallback = Runtime::Callback<void(std::shared_ptr<SocialResult>)>;
  struct Link {
    std::string url;
    std::string title;
    std::string description;
    std::string photoUrl;
  };

  virtual ~ISocialSdk() = default;

  // Has the library discard its own log lines, if it can.
  virtual void SilenceLog() = 0;
  virtual bool IsInitialized() = 0;
  // `finished` is called whether or not it worked.
  virtual void Initialize(Runtime::Action finished) = 0;
  virtual void ReportActivation() = 0;

  virtual bool IsSignedIn() = 0;
  virtual void SignIn(const std::vector<std::string>& readPermissions, ResultCallback callback) = 0;
  virtual void ResumeSignIn(ResultCallback callback) = 0;
  virtual void Share(const Link& link, ResultCallback callback) = 0;
  virtual void ReportEvent(const std::string& name, std::optional<float> valueToSum,
                           const Runtime::ValueMap& parameters) = 0;
};

// The libraries belong to the process, and outlive a restart. Until they are replaced they are the desktop's, which
// initialise, send nothing anywhere, and refuse every sign-in and share.
struct VendorSdks {
  static VendorSdks& Current();
  VendorSdks();

  std::shared_ptr<IAnalyticsSdk> analytics;
  std::shared_ptr<IAttributionSdk> attribution;
  std::shared_ptr<ISocialSdk> social;
};

}  // namespace Engine
