/*
 * Requests ads and pays out what finished videos earn. Each rewarded request sends an analytics
 * event, then hands the advertising manager a callback; when the result arrives, that callback
 * runs the matching handler, which pays or boosts, shows a toast and advances the booster quests.
 * The clear-field video only reports back to its caller. Interstitials run off one timer shared by
 * the periodic check and direct calls, while a coroutine keeps the offer label current.
 */
#include "economy/ads.h"

#include <utility>

#include "adnetworks/ad_networks_manager.h"
#include "economy/amount_display.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/play_field_hooks.h"
#include "economy/statistics.h"
#include "economy/toast.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/services/usage_analytics.h"
#include "platform/ui/text.h"

namespace {

constexpr float kMessageSeconds = 2;
constexpr const char* kCompletedLine = "Video completed - Offer a reward to the player";

/// An event of the engine's usage analytics, when the world has them.
void SendEvent(const std::string& name) {
  if (UsageAnalytics* analytics = UsageAnalytics::Current()) analytics->CustomEvent(name);
}

void ShowMessage(const std::string& message) {
  if (Toast::instance) Toast::instance->ShowMessage(message, kMessageSeconds);
}

}  // namespace

void ADs::Awake() { _instance = this; }

void ADs::Start() { StartCoroutine(RefreshOffer()); }

void ADs::Update() {
  adTimer += Time::deltaTime();
  if (adTimer > timeToshowInterstitial) {
    // The timer is cleared only after this call, because ShowInterstitial tests the same adTimer
    // against kMinInterstitialGap and would return early on zero. The period must therefore not be
    // below that gap: 300 passes the 120 check.
    ShowInterstitial();
    adTimer = 0;
  }
}

void ADs::ShowInterstitial() {
  if (adTimer < kMinInterstitialGap) return;
  adTimer = 0;
  SendEvent("interstitial_request ");
  if (auto* manager = AdNetworks::AdNetworksManager::instance()) manager->ShowInterstitial();
}

Amount ADs::VideoOffer() {
  const Amount D = Statistics::_instance ? Statistics::_instance->ballDamage : Amount(1);
  // The cast drops the fraction of the fire rate. With damage 10, rate 3.7 and level 5 the offer
  // is 8 x 10 x 3 x 25 = 6000; at level 3 it is 2160, so the 3500 floor applies. Without
  // Statistics this factor is 0 and the floor applies too.
  const Amount F(Statistics::_instance ? static_cast<int32_t>(Statistics::_instance->fireRate) : 0);
  const Amount L(LevelBar::_instance ? LevelBar::_instance->level : 0);
  return AmountDisplay::DMax(Amount(kMinVideoOffer), Amount::Round(Amount(8) * D * F * L * L));
}

void ADs::BuyMoneyByAd() {
  moneyToAdd = VideoOffer();
  ShowRewardedGetMoney();
}

void ADs::ShowRewardedGetMoney() { ShowRewardedGetMoney({}); }

void ADs::ShowRewardedGetMoney(std::function<void(bool)> done) {
  SendEvent("video_request_money");
  // The video pays what was offered when it was asked for: whatever is
  // prepared afterwards belongs to a later video.
  Ref<ADs> self = this;
  const Amount amount = moneyToAdd;
  RequestVideo([self, amount, done = std::move(done)](bool rewarded) {
    if (self) self->OnMoneyVideo(rewarded, amount);
    if (done) done(rewarded);
  });
}

void ADs::ShowRewardedBoost() {
  SendEvent("video_request_boost");
  Ref<ADs> self = this;
  RequestVideo([self](bool rewarded) {
    // The result comes later, when this component may be gone, so the reference is tested here and
    // not at the request.
    if (self) self->OnBoostVideo(rewarded);
  });
}

void ADs::ShowRewardedTap() {
  SendEvent("video_request_tap");
  Ref<ADs> self = this;
  RequestVideo([self](bool rewarded) {
    if (self) self->OnTapBoostVideo(rewarded);
  });
}

void ADs::ShowRewardedClearField(std::function<void(bool)> done) {
  SendEvent("video_request_clear_field");
  RequestVideo(
      [done = std::move(done)](bool rewarded) {
        if (rewarded) Log::Info(kCompletedLine);
        if (done) done(rewarded);
      },
      kClearFieldUnit, kClearFieldPlacement);
}

void ADs::RequestVideo(std::function<void(bool)> onWatched, const std::string& unit, const std::string& placement) {
  // Without a manager the callback is dropped, not called with false, so callers must not depend
  // on an answer.
  if (auto* manager = AdNetworks::AdNetworksManager::instance())
    manager->ShowRewardedVideo(std::move(onWatched), unit, false, placement, {});
}

void ADs::OnMoneyVideo(bool rewarded, Amount amount) {
  if (!rewarded) return;
  Log::Info(kCompletedLine);
  if (Statistics::_instance) {
    Statistics::_instance->AddMoney(amount);
    Statistics::_instance->WriteMoney();  // a reward is saved when it is paid
  }
  ShowMessage(AmountDisplay::GetSuffix(amount) + " collected");
  CountCompletedVideo();
}

void ADs::OnBoostVideo(bool rewarded) {
  if (!rewarded) return;
  Log::Info(kCompletedLine);
  PlayFieldHooks::SetBoostTime(kBoostSeconds);
  ShowMessage("Boost activated");
  CountCompletedVideo();
}

void ADs::OnTapBoostVideo(bool rewarded) {
  if (!rewarded) return;
  Log::Info(kCompletedLine);
  PlayFieldHooks::SetTapBoostTime(kTapBoostSeconds);
  ShowMessage("Tap boost activated");
  CountCompletedVideo();
}

void ADs::CountCompletedVideo() {
  if (!Statistics::_instance) return;
  // Rows may be null, and several can be of this type; each advances by one.
  for (const Ref<Level>& row : Statistics::_instance->levels)
    if (row && row->type == Level::Type::useBoosters) row->progression += 1;
}

Routine ADs::RefreshOffer() {
  while (true) {
    // Recomputed on every pass because damage, fire rate and level change during play.
    if (adMoneyText) adMoneyText->text = AmountDisplay::GetSuffix(VideoOffer());
    co_await WaitForSeconds(1);
  }
}
