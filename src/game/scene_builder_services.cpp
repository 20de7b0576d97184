// The service components of the main scene: remote configuration,
// analytics, the statistics client and consent. They are persistent, so a
// later load of the scene finds them already there and its copies remove
// themselves.
#include "game/consent_form.h"
#include "game/scene_builder.h"
#include "platform/engine/game_object.h"
#include "services/firebase_initializer.h"
#include "services/firebase_logger.h"
#include "services/firebase_remote_config_controller.h"
#include "services/gdpr_consent.h"
#include "services/network_stats_sender.h"

void SceneBuilder::BuildServices() {
  ConsentForm::SetTheme(content_.ui);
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
}
