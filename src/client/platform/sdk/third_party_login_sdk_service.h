#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/platform/sdk/oauth_pkce_utility.h"
#include "client/platform/sdk/sdk_service.h"

namespace Engine {

enum class ThirdPartyLoginProvider { Unknown, Google, X, Apple };

struct ThirdPartyLoginResult {
  bool Success = false;
  int Provider = 0;  // a ThirdPartyLoginProvider
  std::optional<std::string> ErrorCode;
  std::optional<std::string> ErrorMessage;
  std::optional<std::string> IdToken;
};

// The host's share of signing in through the browser, which the module Login.ThirdPartyLogin conducts: random values,
// the redirect link, and a place to report the outcome. Checking the link's scheme and state is the module's job.
class ThirdPartyLoginSDKService final : public ISDKService,
                                        public std::enable_shared_from_this<ThirdPartyLoginSDKService> {
 public:
  static constexpr char LOG_TAG[] = "[ThirdPartyLogin]";
  static constexpr char AppleAuthLogTag[] = "[ZuviAppleAuth]";
  using CompleteCallback = Runtime::Callback<void(std::shared_ptr<ThirdPartyLoginResult>)>;

  // Deep links are heard from the one until the other.
  Runtime::Task<> InitAsync() override;
  void OnDestroy() override;

  std::string CreatePkceState() const { return OAuthPkceUtility::CreateState(); }
  std::string CreatePkceVerifier() const { return OAuthPkceUtility::CreateVerifier(); }
  std::string CreatePkceChallengeS256(std::string_view verifier) const {
    return OAuthPkceUtility::CreateChallengeS256(verifier);
  }

  void SetCompleteCallback(CompleteCallback callback) { m_OnComplete = std::move(callback); }
  void NotifyOAuthCompleteFromLua(int provider, bool success, const std::string& idToken, const std::string& errorCode,
                                  const std::string& errorMessage) const;

  // Only an iOS device has it, so here it always fails.
  bool IsAppleLoginAvailable() const { return false; }
  void StartAppleWebOAuth() const;
  void FailApple(const std::string& errorCode, const std::string& errorMessage) const;
  void SuccessApple(const std::string& identityToken) const;

  // A link that comes before the scripts are ready is dropped: they no longer have its state and verifier.
  static void ForwardOAuthDeepLinkToLua(const std::string& url);
  static void TryForwardLaunchDeepLink();
  // Without its query and fragment, which hold the code and the state.
  static std::string MaskOAuthUrlForLog(std::string_view url);

 private:
  void OnDeepLinkActivated(const std::string& url) const { ForwardOAuthDeepLinkToLua(url); }
  void Succeed(int provider, const std::string& idToken) const;
  void Fail(int provider, const std::string& errorCode, const std::string& errorMessage) const;
  const char* HasOnComplete() const { return m_OnComplete ? "True" : "False"; }

  CompleteCallback m_OnComplete;
  bool m_Inited = false;
};

}  // namespace Engine
