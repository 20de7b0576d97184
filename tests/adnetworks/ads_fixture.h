#pragma once
// The advertising tests' stage: a World on a manual clock of 1/64 s per
// frame (every time stamp exact in binary), preferences in memory, the
// scripted mediation service as the World's ad service, scripted
// reachability, the remote configuration components on a scripted service
// (FetchRemote delivers values), and a capture of the log.
//
// StartAds places the manager with the given settings and runs its start-up
// up to "initialised": the consent frame, the service start three frames
// in, the service's ready report, and the 0.1 s of real time after it.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adnetworks/ad_networks_helper.h"
#include "adnetworks/ad_networks_manager.h"
#include "adnetworks/ads_settings.h"
#include "adnetworks/advertising_settings.h"
#include "adnetworks/placements.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "support/scripted_ad_mediation_service.h"
#include "support/scripted_reachability.h"
#include "support/scripted_remote_config_service.h"
#include "services/firebase_initializer.h"
#include "services/firebase_remote_config_controller.h"

namespace ads_test {

using namespace AdNetworks;

constexpr double kFrame = 1.0 / 64.0;

/// Units with identifiers of each kind, no popup, no intervals.
inline AdvertisingSettings BasicSettings() {
  AdvertisingSettings settings;
  settings.banners.defaultUnit.identifier = "banner-main";
  settings.interstitials.defaultUnit.identifier = "inter-main";
  settings.rewardedVideos.defaultUnit.identifier = "rewarded-main";
  settings.isShowBannerOverlay = false;
  settings.isShowBannerOverlayAlways = false;
  return settings;
}

class AdsTest : public ::testing::Test {
 protected:
  AdsTest()
      : prefs_(PreferenceStore::InMemory()),
        world(std::make_unique<ManualClock>(kFrame)),
        service(world.AddSystem<ScriptedAdMediationService>()) {
    PlayerPrefs::SetStore(prefs_.get());
    Placements::Forget();
    GameObject* firebase = GameObject::Create("Firebase");
    firebase->AddComponent<FirebaseInitializer>();
    firebase->AddComponent<FirebaseRemoteConfigController>();
  }
  ~AdsTest() override {
    Placements::Forget();
    PlayerPrefs::SetStore(nullptr);
  }

  void SetOnline(bool online) {
    reachability.reachability =
        online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
  }
  /// The remote configuration fetches these values (its start-up answered
  /// first when it has not been yet, a new fetch asked for when it has);
  /// onUpdated follows on the main thread.
  void FetchRemote(std::map<std::string, std::string> values) {
    if (remoteConfig.dependencyChecks() == 0) world.RunFrames(3);
    if (remoteConfig.fetches() == 0) {
      ASSERT_TRUE(remoteConfig.AnswerDependencies(RemoteConfigService::DependencyStatus::Available));
      world.Frame();
    } else {
      FirebaseRemoteConfigController::current()->FetchDataAsync();  // a later fetch of the run
    }
    ASSERT_TRUE(remoteConfig.AnswerFetch(std::move(values)));
    world.Frame();
    ASSERT_TRUE(AdNetworksHelper::IsRemoteUpdated());
  }

  ManualClock& clock() { return static_cast<ManualClock&>(world.clock()); }

  /// Places the manager; with autoInitialize it starts at once.
  AdNetworksManager* PlaceManager(const AdvertisingSettings& settings) {
    GameObject* object = GameObject::Create("AdNetworksManager");
    return object->AddComponent<AdNetworksManager>(settings);
  }
  /// Places the manager and runs its start-up until it is initialised.
  AdNetworksManager* StartAds(const AdvertisingSettings& settings = BasicSettings()) {
    AdNetworksManager* manager = PlaceManager(settings);
    world.RunFrames(3);
    service.sdkInitialized.Invoke({});
    RunSeconds(0.1);
    EXPECT_TRUE(manager->IsInitialized());
    return manager;
  }
  /// The service reports ready and the manager's 0.1 s of real time pass.
  void ServiceReady() {
    service.sdkInitialized.Invoke({});
    RunSeconds(0.1);
  }
  /// Runs frames until at least `seconds` have passed on the clock (real
  /// and, at time scale 1, game).
  void RunSeconds(double seconds) {
    int frames = static_cast<int>(std::ceil(seconds / clock().step() - 1e-9));
    world.RunFrames(frames);
  }

  /// The "### [ADS]: " lines, without the prefix.
  std::vector<std::string> AdsLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
      if (line.rfind(kPrefix, 0) == 0) lines.push_back(line.substr(kPrefix.size()));
    return lines;
  }
  bool Logged(const std::string& adsLine) const { return log.Contains(kPrefix + adsLine); }

 private:
  static inline const std::string kPrefix = "### [ADS]: ";
  std::unique_ptr<PreferenceStore> prefs_;

 protected:
  World world;
  ScriptedAdMediationService& service;
  ScriptedReachability& reachability = world.AddSystem<ScriptedReachability>();
  ScriptedRemoteConfigService& remoteConfig = world.AddSystem<ScriptedRemoteConfigService>();
  LogCapture log;
};

}  // namespace ads_test
