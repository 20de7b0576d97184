#pragma once
// KorvFacebookLoginButton: the social-network login button. Keeps the
// SDK's app activation going (at creation and at every resume), logs the
// player in through the button, counts successful logins in
// "facebook_logins_count", reports each to the statistics server and hides
// its button for good after the first. The button is the first Button on
// this object or below it; the scene wires its press to Login. Main thread.

#include <cstdint>

#include "platform/engine/component.h"

class Button;

class KorvFacebookLoginButton : public Behaviour<KorvFacebookLoginButton> {
 public:
  static constexpr const char* kLoginsCountKey = "facebook_logins_count";

  /// Successful logins on this device, over all runs.
  static int32_t successfullLoginsCount();
  static void SetSuccessfullLoginsCount(int32_t value);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  /// Starts a login; wired to the button's press.
  void Login();

 private:
  void _ActivateApp();
  static void SubmitLogin();
  void Hide();
  void HideIfLoggedIn();
  Button* FindButton();
};
