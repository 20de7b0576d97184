// The service components of the main scene: remote configuration,
// analytics, the statistics client, consent, the VPN gate and the rate-us
// flow, which counts level-ups. They are persistent, so a
// later load of the scene finds them already there and its copies remove
// themselves.
#include "content/consent_form.h"
#include "economy/level_bar.h"
#include "content/scene_builder.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/platform_services.h"
#include "popups/rate_us_popup_controller.h"
#include "services/firebase_initializer.h"
#include "services/firebase_logger.h"
#include "services/firebase_remote_config_controller.h"
#include "services/gdpr_consent.h"
#include "services/network_stats_sender.h"
#include "services/vpn_checker_controller.h"

void SceneBuilder::BuildServices() {
  ConsentForm::SetTheme(content_.ui);
  PlatformServices::SetDialogTheme(World::Current(), content_.ui);
  GameObject* firebase = GameObject::Create("Firebase");
  firebase->AddComponent<FirebaseInitializer>();
  firebase->AddComponent<FirebaseRemoteConfigController>();
  GameObject::Create("FirebaseLogger")->AddComponent<FirebaseLogger>();
  GameObject::Create("NetworkStatsSender")->AddComponent<NetworkStatsSender>();
  GameObject* consent = GameObject::Create("GDPRConsent");
  consent->SetActive(false);
  // The scene names the publisher outright, so the default is never needed.
  consent->AddComponent<GDPRConsent>()->publisherID = GDPRConsent::PUBLISHER_ID_DEFAULT();
  consent->SetActive(true);
  // Nobody could answer the gate in a run without a window, so it only
  // stands there when asked for.
  if (Application::isWindowed() || Settings::Current().GetBool("vpnGateHeadless", false))
    vpnGate_ = GameObject::Create("VpnChecker")->AddComponent<VpnCheckerController>();

  const Settings& settings = Settings::Current();
  GameObject* rateUs = GameObject::Create("RateUsPopup");
  rateUs->SetActive(false);
  RateUsPopupController* rate = rateUs->AddComponent<RateUsPopupController>();
  rate->_isDebug = settings.GetBool("rateUsDebug", false);
  rate->_isSaveEventCountingBetweenSessions = true;
  rate->_secondsToNextShowing = settings.GetInt("rateUsDelaySeconds", 90);
  rate->_showAfterEventCounted = settings.GetInt("rateUsLevelUpsRequired", 2);
  rateUs->SetActive(true);
  // Asked once the level-up panel is closed: the delay runs on game time,
  // which the panel stops.
  if (levelBar_)
    levelBar_->onLevelUp.Add([](int32_t) {
      if (RateUsPopupController* controller = RateUsPopupController::instance())
        controller->OpinionDialogShow(true, 0.5f);
    });
}
