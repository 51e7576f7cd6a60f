/*
 * Drives the client's vendor SDK services, sign-in helpers and deep links from C++ and from Lua,
 * and compares what comes out the other end. In the vendor tests one recorder stands behind three
 * vendor interfaces, so a single string shows which calls were made and in what order. Reading
 * that string empties it, so an expectation covers just the calls since the previous read. The
 * start-up sequence waits for a dependency status that the test supplies, which lets a test act
 * while it is still waiting. The remaining tests check masking, PKCE values and login outcomes,
 * above all that a link's secrets stay out of the log.
 */
#include <fmt/ranges.h>

#include <set>

#include "client/platform/sdk/apple_auth_manager_host.h"
#include "client/platform/sdk/sdk_component.h"
#include "client/platform/sdk/third_party_login_sdk_service.h"
#include "client/platform/sdk/vendor_sdks.h"
#include "runtime/os/app_settings.h"
#include "tests/client/platform/platform_fixture.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// All three vendors: it notes each call, and throws from those that are named in `failing`.
struct RecordingSdks final : IAnalyticsSdk, IAttributionSdk, ISocialSdk {
  // Builds one entry per call, the name and then each argument after a space: Note("attribute",
  // "key", "77") adds "attribute key 77;". The returned name doubles as CreateApp's result.
  std::string Note(const std::string& call, const auto&... arguments) {
    calls += call;
    ((calls += fmt::format(" {}", arguments)), ...);
    calls += ";";
    // Throws after the entry is complete, so a failing call is still recorded.
    if (failing.contains(call)) throw Error("{} broke", call);
    return call;
  }
  std::string Take() { return std::exchange(calls, {}); }

  // Stays pending until a test completes `dependencies`, which is what holds the start-up sequence
  // back.
  Task<std::string> CheckDependencies() override { return dependencies.GetTask(); }
  // With no default app to fall back on, a failed CreateApp makes the analytics start fail with
  // that same error, "app broke".
  std::optional<std::string> FindDefaultApp() override { return std::nullopt; }
  std::string CreateApp() override { return Note("app"); }
  void EnableCollection() override { Note("collect"); }
  void TreatUncaughtErrorsAsFatal(bool fatal) override { Note("fatal", fatal); }
  void SetUserId(const std::string& userId) override { Note("user", userId); }
  void AppendToCrashLog(const std::string& message) override { Note("crash", message); }
  void ReportEvent(const std::string& name, const std::vector<Parameter>& parameters) override {
    std::string text = name;
    for (const auto& [key, value] : parameters) {
      // The variant's index picks the letter: 0 is s for text, 1 is i for an integer, 2 is d for a
      // double. The order of letters must follow the order of the variant's alternatives.
      const char kind = "sid"[value.index()];
      std::visit([&](const auto& content) { text += fmt::format(" {}={}:{}", key, kind, content); }, value);
    }
    Note("event", text);
  }

  void Initialize(const std::string& key, const std::string& appId) override { Note("attribute", key, appId); }
  void Start() override { Note("start"); }
  void SetCustomerId(const std::string& userId) override { Note("customer", userId); }
  void SendEvent(const std::string& name, const EventValues& values) override { Note("send", name, values); }
  // Leaves no entry, so the id shows up only where a caller passes it on, as in "customer
  // device;".
  std::string DeviceId() override { return "device"; }

  void SilenceLog() override { Note("silence"); }
  bool IsInitialized() override { return socialReady; }
  // Keeps the callback instead of running it, so a test decides when it fires and what
  // `socialReady` says by then.
  void Initialize(Action finished) override { socialFinished = std::move(finished); }
  void ReportActivation() override { Note("activate"); }
  bool IsSignedIn() override { return true; }
  void SignIn(const std::vector<std::string>& permissions, ResultCallback) override { Note("signIn", permissions); }
  void ResumeSignIn(ResultCallback) override { Note("resume"); }
  void Share(const Link& link, ResultCallback) override {
    Note("share", link.url, link.title, link.description, link.photoUrl);
  }
  void ReportEvent(const std::string& name, std::optional<float> sum, const ValueMap& parameters) override {
    // An absent sum is written as -1 and the parameters only as a count, so a bare event reads
    // "social e -1 0;".
    Note("social", name, sum.value_or(-1), parameters.size());
  }

  std::string calls;
  std::set<std::string> failing;
  // One source serves each sequence a test starts, so after the first completion a later InitSDK
  // finds its answer waiting.
  Task<std::string>::Source dependencies;
  bool socialReady = false;
  Action socialFinished;
};

class SdkTest : public Testing::PlatformFixture {
 protected:
  SdkTest() : PlatformFixture({{"launchUrl", "zuvi://launch?code=secret"}}) {}

  // Replaces the component while the process, the vendors and static state live on. The old one is
  // destroyed at once, so the two never overlap.
  void Restart() {
    DestroyImmediate(sdk);
    sdk = Add<SDKComponent>("SDK");
  }

  Handle<SDKComponent> sdk = Add<SDKComponent>("SDK");
};

class VendorTest : public SdkTest {
 protected:
  // The component already exists when this body runs, since the base class adds it. The tests
  // therefore rely on the services looking the vendors up later than that.
  VendorTest() {
    VendorSdks& current = VendorSdks::Current();
    current.analytics = vendors;
    current.attribution = vendors;
    current.social = vendors;
  }

  // Completes the status before starting, so the sequence does not wait for it. A failure that
  // ends the sequence stays in the returned task and appears only when its Result is asked for.
  Task<> Init(const std::string& status = "Available") {
    vendors->dependencies.Complete(status);
    return sdk->InitSDK();
  }

  std::shared_ptr<RecordingSdks> vendors = std::make_shared<RecordingSdks>();
};

TEST_F(VendorTest, ServicesStartInOrderOncePerProcess) {
  const Task<> sequence = sdk->InitSDK();
  // Nothing may reach a vendor while the dependency status is pending.
  EXPECT_EQ(vendors->Take(), "");
  vendors->dependencies.Complete("Available");
  EXPECT_TRUE(sequence.IsDone());
  EXPECT_EQ(vendors->Take(), "app;collect;fatal false;attribute key 77;start;silence;");
  // The callback alone does not mean success: fired while `socialReady` is false it logs an error,
  // and fired again when ready it reports the activation.
  vendors->socialFinished();
  EXPECT_THAT(app.TakeErrors(), ElementsAre("[Facebook] Failed to Initialize the Facebook SDK"));
  vendors->socialReady = true;
  vendors->socialFinished();
  EXPECT_EQ(vendors->Take(), "activate;");

  Restart();
  // Counted after the restart, so that messages from the teardown are not taken for those of the
  // second sequence.
  const size_t logged = app.Messages().size();
  Init();
  EXPECT_EQ(vendors->Take(), "");
  EXPECT_THAT(std::span(app.Messages()).subspan(logged), ElementsAre("[Automation] Skipped (not a development build)"));
}

TEST_F(VendorTest, InAppResponsesAreHeardOnceAlsoAfterARestart) {
  app.Lua().DoString(
      "heard = '' Host.Engine.AppsFlyerSDKService.OnInAppResponse:Add(function(r) heard = heard .. r end)");
  Init();
  // A second run on the same component must not add a second listener, or "a" would be heard
  // twice.
  Init();
  vendors->OnInAppResponse.Raise("a");
  Restart();
  // Falls between the old component's end and the new one's InitSDK, when nobody listens, so "b"
  // is missing from "ac". The script's own handler is added once and outlives the restart.
  vendors->OnInAppResponse.Raise("b");
  Init();
  vendors->OnInAppResponse.Raise("c");
  EXPECT_EQ(app.Lua().Globals().Get<std::string>("heard"), "ac");
  EXPECT_TRUE(app.Logged("[AppsFlyer] InAppResponse: c"));
}

TEST_F(VendorTest, ARestartEndsASequenceThatIsWaiting) {
  sdk->InitSDK();
  Restart();
  vendors->dependencies.Complete("Available");
  // The analytics step that was waiting still finishes, but the sequence goes no further, so there
  // is no "attribute" entry.
  EXPECT_EQ(vendors->Take(), "app;collect;fatal false;");
}

TEST_F(VendorTest, OnlyTheSocialServiceEndsTheSequenceAndItDoesSoSilently) {
  // One failure for each service. The first two are logged and passed over; the third ends the
  // sequence before the automation step and is found only in the task.
  vendors->failing = {"app", "start", "silence"};
  Init();
  EXPECT_TRUE(app.Logged("[Firebase] Create failed, trying DefaultInstance: app broke"));
  EXPECT_THAT(app.TakeErrors(),
              ElementsAre("[Firebase] Initilize Failed: app broke", "[AppsFlyer] Initialize Failed: start broke"));
  EXPECT_FALSE(app.Logged("[Automation]"));
  EXPECT_THROW(Init().Result(), Error);
}

TEST_F(VendorTest, ServicesThatLackSomethingStayOff) {
  AppSettings::Override("attribution.devKey", "");
  Init("Outdated");
  // Calls to a service that is off are logged and dropped; they must not raise an error in the
  // script.
  app.Lua().DoString("SDK.Firebase:LogEvent('level') SDK.Firebase:SetUserId('u')");
  EXPECT_EQ(vendors->Take(), "silence;");
  for (const char* line : {"[Firebase] Lack Dependency: Outdated", "[AppsFlyer] devKey is empty",
                           "Not initialized, ignore event: level", "Not initialized, ignore SetUserId"}) {
    EXPECT_TRUE(app.Logged(line)) << line;
  }
}

TEST_F(VendorTest, ScriptsCallsReachTheVendors) {
  Init();
  vendors->Take();
  // Pairs a script call with the vendor entry it must cause. An empty event name or message is
  // dropped, an empty key loses its parameter, and a nil value becomes empty text. Booleans travel
  // as integers, so true gives "i:1", while 2.0 remains a double and prints as "d:2".
  const std::pair<const char*, const char*> cases[] = {
      {"Firebase:LogEvent('e')", "event e;"},
      {"Firebase:LogEvent('e', nil)", "event e;"},
      {"Firebase:LogEvent('')", ""},
      {"Firebase:LogEvent('e', '', 5)", "event e;"},
      {"Firebase:LogEvent('e', 'level', 5)", "event e level=i:5;"},
      {"Firebase:LogEvent('e', 'c', nil)", "event e c=s:;"},
      {"Firebase:LogEvent('e', { a = true, b = 2.5, c = 'x', d = 2.0 })", "event e a=i:1 b=d:2.5 c=s:x d=d:2;"},
      {"Firebase:LogError('')", ""},
      {"Firebase:LogError('boom')", "crash boom;"},
      {"Firebase:SetUserId('u')", "user u;"},
      {"AppsFlyer:SetUserId(SDK.AppsFlyer:GetAppsFlyerId())", "customer device;"},
      {"AppsFlyer:SendEvent('buy', { sum = '3' })", R"(send buy {"sum": "3"};)"},
      {"Facebook:FacebookLogin(print)", R"(signIn ["public_profile", "email"];)"},
      {"Facebook:ExpressFacebookLogin(print)", "resume;"},
      {"Facebook:ShareToFacebook('u', 't', 'd', 'p', print)", "share u t d p;"},
      {"Facebook:LogEvent('e')", "social e -1 0;"},
      {"Facebook:LogEvent('e', 1.5, { a = 1 })", "social e 1.5 1;"},
  };
  for (const auto& [call, expected] : cases) {
    EXPECT_EQ(app.LuaError(std::string("SDK.") + call), "no error");
    EXPECT_EQ(vendors->Take(), expected) << call;
  }

  vendors->failing = {"event", "user"};
  // Both calls share a chunk, so the second is reached only if the first vendor failure does not
  // raise in the script.
  app.Lua().DoString("SDK.Firebase:LogEvent('e') SDK.Firebase:SetUserId('u')");
  EXPECT_TRUE(app.Logged("[Firebase] Report event error: e, event broke"));
  EXPECT_TRUE(app.Logged("[Firebase] SetUserId error: user broke"));
}

// The refusal arrives through the callback in a later frame: the chunk itself asserts that no
// result exists yet, and the step then delivers it.
TEST_F(SdkTest, TheDesktopInitialisesAndRefusesASignIn) {
  app.Lua().DoString(R"(
    SDK:InitSDK()
    SDK.Facebook:FacebookLogin(function(answer) result = answer end)
    assert(result == nil))");
  app.Step();
  EXPECT_EQ(app.LuaError("assert(result.Error and not result.AccessToken and not SDK.Facebook.IsLoggedIn)"),
            "no error");
  EXPECT_TRUE(app.Logged("[Firebase] Initialized, App: "));
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

TEST(PkceTest, ValuesFollowTheStandard) {
  using namespace OAuthPkceUtility;
  EXPECT_EQ(CreateChallengeS256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  // These bytes give "+/8=" in ordinary Base64, so they cover both replaced characters and the
  // dropped padding.
  EXPECT_EQ(Base64UrlEncode("\xfb\xff"), "-_8");
  // Unpadded Base64 turns 32 bytes into 43 characters and 64 bytes into 86.
  EXPECT_THAT(CreateState(), testing::MatchesRegex("[A-Za-z0-9_-]{43}"));
  EXPECT_THAT(CreateVerifier(), testing::MatchesRegex("[A-Za-z0-9_-]{86}"));
  EXPECT_NE(CreateState(), CreateState());
  EXPECT_THROW(CreateChallengeS256(""), Error);
}

// The length includes the marker: "?code=1#x" counts 9. It counts characters, not UTF-8 bytes, as
// "#token=物?" is also 9. Whichever marker comes first is kept, and text beyond 160 characters is
// cut.
TEST(DeepLinkTest, MaskingHidesQueryAndFragment) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"zuvi://in?code=1#x", "zuvi://in?<query len=9>"},
      {"zuvi://in#token=物?", "zuvi://in#<query len=9>"},
      {std::string(160, 'a'), std::string(160, 'a')},
      {std::string(200, 'a'), std::string(160, 'a') + "..."},
  };
  for (const auto& [url, masked] : cases) EXPECT_EQ(ThirdPartyLoginSDKService::MaskOAuthUrlForLog(url), masked);
}

TEST_F(SdkTest, LinksReachReadyScriptsWholeAndNeverTheLog) {
  app.Step(3);
  EXPECT_TRUE(app.Logged("Lua not ready, skip deep link. zuvi://launch?<query len=12>"));
  StartScripts();
  sdk->InitSDK();
  sdk->InitSDK();
  // The quote and bracket would close a Lua string literal, so the link arrives whole only if it
  // is passed as data and not pasted into a chunk.
  const std::string link = "zuvi://in#token=secret') os.exit() --";
  Application::On().deepLink.Raise(link);
  EXPECT_EQ(TakeHeard(), "link(" + link + ")");

  std::string hooked;
  GamePlay::GameMain::Lua->GetLuaEnv()->SetErrorHandler([&](auto&, const std::string& message) { hooked += message; });
  // The handler keeps the link and raises an error containing it, so masking is tested both for
  // this error and for a later one that quotes the kept link.
  RunInScripts("SignIn.onDeepLink = function(url) kept = url error('refused ' .. url, 0) end");
  Application::On().deepLink.Raise(link);
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("ForwardOAuthDeepLinkToLua failed: ")));
  EXPECT_FALSE(Guarded([] { RunInScripts("error(', later ' .. kept, 0)"); }));
  EXPECT_EQ(hooked, "refused zuvi://in#<query len=28>, later zuvi://in#<query len=28>");
  EXPECT_THAT(app.TakeErrors(), ElementsAre(", later zuvi://in#<query len=28>"));
  // Without a handler the global that carried the link must still be cleared.
  RunInScripts("SignIn.onDeepLink = nil");
  Application::On().deepLink.Raise(link);
  EXPECT_EQ(RunInScripts("return __zuvi_oauth_url == nil"), "True");
  EXPECT_FALSE(app.Logged("secret"));

  // Holding the service shows that the subscription ends with the component and does not wait for
  // the last reference to go.
  const auto heldByAScript = sdk->ThirdPartyLogin;
  DestroyImmediate(sdk);
  EXPECT_EQ(Application::On().deepLink.Count(), 0);
}

// One callback receives each outcome in turn. A token is present only on success and an error code
// only on failure, where it may be empty, as for provider 7.
TEST_F(SdkTest, OutcomesReachTheCallback) {
  app.Lua().DoString(R"(
    local login, seen = SDK.ThirdPartyLogin, {}
    login:SetCompleteCallback(function(r)
      seen[#seen + 1] = ("%s %d %s %s"):format(r.Success, r.Provider, r.IdToken, r.ErrorCode)
    end)
    login:NotifyOAuthCompleteFromLua(Host.Engine.ThirdPartyLoginProvider.Google, true, "secret")
    login:NotifyOAuthCompleteFromLua(2, false, "secret", "DENIED", "no")
    login:NotifyOAuthCompleteFromLua(7, false)
    login:StartAppleWebOAuth()
    function Seen() return table.concat(seen, ", ") end)");
  sdk->ThirdPartyLogin->SuccessApple("secret");
  EXPECT_EQ(app.Lua().DoString("return Seen()")[0].ToString(),
            "true 1 secret nil, false 2 nil DENIED, false 7 nil , false 3 nil UNSUPPORTED_ENV, true 3 secret nil");
  EXPECT_THAT(app.TakeErrors(), ElementsAre("[ThirdPartyLogin] OAuth fail provider=X code=DENIED msg=no",
                                            HasSubstr("provider=7 "), HasSubstr("hasOnComplete=True")));
  EXPECT_FALSE(app.Logged("secret"));
}

TEST_F(SdkTest, ThereIsOneAppleHost) {
  const auto first = Add<AppleAuthManagerHost>();
  const auto second = Add<AppleAuthManagerHost>();
  // Gives the surplus host a frame to go; the first remains the instance.
  app.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(AppleAuthManagerHost::Instance, first);
  EXPECT_TRUE(first->GetGameObject()->SurvivesSceneLoad());
}

}  // namespace
}  // namespace Engine
