#pragma once
// DesktopSocialLogin: the social login of the desktop. Initialising and
// signalling app activation are only logged; a login asks the player in a
// native dialog ("Log in" or "Cancel"): logging in grants a random local
// access token, which is never logged; cancelling or dismissing grants none.
// Main thread.

#include "platform/services/social_login_service.h"

class DesktopSocialLogin : public SocialLoginService {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> done) override;
  void ActivateApp() override;
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginDone done) override;

 private:
  bool initialized_ = false;
};
