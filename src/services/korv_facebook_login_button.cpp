/*
 * Ties login, saved count and button together through one stored number. The login callback raises
 * the count, and OnEnable and Start read it back, so a button hidden after a login stays hidden in
 * later runs. The SDK service is looked up at each use and never kept; without it, activation and
 * login do nothing.
 */
#include "services/korv_facebook_login_button.h"

#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/world.h"
#include "platform/services/social_login_service.h"
#include "platform/ui/button.h"
#include "services/network_stats_sender.h"

namespace {

SocialLoginService* Sdk() { return World::Current().GetSystem<SocialLoginService>(); }

}  // namespace

int32_t KorvFacebookLoginButton::successfullLoginsCount() { return PlayerPrefs::GetInt(kLoginsCountKey, 0); }

void KorvFacebookLoginButton::SetSuccessfullLoginsCount(int32_t value) { PlayerPrefs::SetInt(kLoginsCountKey, value); }

void KorvFacebookLoginButton::Awake() { _ActivateApp(); }

void KorvFacebookLoginButton::OnEnable() { HideIfLoggedIn(); }

void KorvFacebookLoginButton::Start() { HideIfLoggedIn(); }

void KorvFacebookLoginButton::OnApplicationPause(bool paused) {
  if (!paused) _ActivateApp();
}

void KorvFacebookLoginButton::_ActivateApp() {
  SocialLoginService* sdk = Sdk();
  if (!sdk) return;
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    return;
  }
  // Activation has to wait for initialisation. The callback looks the service up again instead of
  // holding a pointer that may be gone by then.
  sdk->Init([] {
    if (SocialLoginService* ready = Sdk()) ready->ActivateApp();
  });
}

void KorvFacebookLoginButton::Login() {
  SocialLoginService* sdk = Sdk();
  if (!sdk) return;
  Ref<KorvFacebookLoginButton> self = this;
  // An empty token means no login, so nothing is counted. The count and report are static and
  // happen even if this component has been destroyed meanwhile; only hiding needs it alive.
  sdk->LogInWithReadPermissions({}, [self](const std::optional<std::string>& accessToken) {
    if (!accessToken) return;
    SetSuccessfullLoginsCount(successfullLoginsCount() + 1);
    SubmitLogin();
    if (self) self->Hide();
  });
}

void KorvFacebookLoginButton::SubmitLogin() {
  if (NetworkStatsSender* stats = NetworkStatsSender::instance())
    stats->SubmitCustomStats({{"type", "fb_login"}}, true);
}

void KorvFacebookLoginButton::Hide() {
  if (Button* button = FindButton()) button->gameObject()->SetActive(false);
}

void KorvFacebookLoginButton::HideIfLoggedIn() {
  if (successfullLoginsCount() > 0) Hide();
}

Button* KorvFacebookLoginButton::FindButton() { return gameObject()->GetComponentInChildren<Button>(true); }
