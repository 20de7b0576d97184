#pragma once
// ScriptedSocialLogin: the social login of tests. Initialisation and logins
// wait until the test answers them; activations are counted.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/social_login_service.h"

class ScriptedSocialLogin : public SocialLoginService {
 public:
  bool IsInitialized() const override { return initialized; }
  void Init(std::function<void()> done) override {
    ++initCalls;
    initWaiting.push_back(std::move(done));
  }
  void ActivateApp() override { ++activations; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) override {
    lastPermissions = permissions;
    loginWaiting.push_back(std::move(done));
  }

  /// Completes every waiting initialisation.
  void FinishInit() {
    initialized = true;
    auto waiting = std::move(initWaiting);
    initWaiting.clear();
    for (auto& done : waiting)
      if (done) done();
  }
  /// Answers the oldest waiting login; false when none waits.
  bool AnswerLogin(std::optional<std::string> accessToken) {
    if (loginWaiting.empty()) return false;
    LoginDone done = std::move(loginWaiting.front());
    loginWaiting.erase(loginWaiting.begin());
    done(accessToken);
    return true;
  }

  bool initialized = false;
  int initCalls = 0;
  int activations = 0;
  std::vector<std::string> lastPermissions;
  std::vector<std::function<void()>> initWaiting;
  std::vector<LoginDone> loginWaiting;
};
