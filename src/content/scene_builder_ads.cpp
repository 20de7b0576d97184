// SceneBuilder: the advertising — the manager with the units of ads.json,
// the ad-break popup, ADs, the video offers in the top panel (money, ball
// booster, tap booster) with ResolveBug alternating the offers, and the
// banner insets of the top panel, the dock and the cannon above it.
//
// The offers: the money video's button shows the offer (ADs refreshes it
// every game second) and shares its place with the ball-booster offer,
// which ResolveBug brings in three minutes after it was last taken (two
// minutes after start) while the money and tap-booster offers step aside;
// taking the booster offer hides it and brings them back.

#include "adnetworks/ad_networks_manager.h"
#include "adnetworks/advertising_settings.h"
#include "adnetworks/loading_screen_popup.h"
#include "economy/ads.h"
#include "content/banner_inset.h"
#include "content/hides_while_shown.h"
#include "content/scene_builder.h"
#include "platform/engine/game_object.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/services/simulated_ads/simulated_ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "play/resolve_bug.h"

AdNetworks::AdvertisingSettings SceneBuilder::AdvertisingSettingsOf(const AdsContent& ads) {
  AdNetworks::AdvertisingSettings s = ads.advertising;
  // The service's own identifiers are settings, never content; their names
  // mark them as secrets, so no settings dump shows them either.
  s.googleAppId = Settings::Current().GetString("adsAppKey", "");
  s.maxSdkKey = Settings::Current().GetString("adsServiceKey", "");
  return s;
}

void SceneBuilder::BuildAds() {
  // The desktop's simulated network answers each identifier as ads.json says.
  if (World::HasCurrent())
    if (auto* network = World::Current().GetSystem<SimulatedAdNetwork>()) network->Configure(content_.ads.network);
  AdNetworks::AdvertisingSettings settings = AdvertisingSettingsOf(content_.ads);
  // Banners that show once loaded wait for the splash instead (BannerAfterSplash).
  bannersAfterSplash_.clear();
  if (settings.banners.defaultUnit.isShowOnLoad) bannersAfterSplash_.push_back("");
  settings.banners.defaultUnit.isShowOnLoad = false;
  for (AdNetworks::BannerUnitSettings& unit : settings.banners.customUnits) {
    if (unit.isShowOnLoad) bannersAfterSplash_.push_back(unit.name);
    unit.isShowOnLoad = false;
  }
  if (!LoadingScreenPopup::instance())
    LoadingScreenPopup::Create(settings.popup, ui_.theme(), {kReferenceWidth, kReferenceHeight});
  // A second manager (a reloaded scene) gives way to the one kept across loads.
  GameObject::Create("AdNetworksManager")->AddComponent<AdNetworks::AdNetworksManager>(settings);
  ads_ = managers_->AddComponent<ADs>();
}

void SceneBuilder::BuildVideoOffers() {
  const UiTheme& theme = ui_.theme();
  const GameTexts& t = content_.texts;
  // The offers stand in the top panel's last row, side by side: over no
  // block of the field and clear of the moments' banner below the panel.
  // ResolveBug moves their row 350 to the right when it starts, so their
  // area begins that far to the left.
  constexpr float kResolveBugShift = 350;
  const float width = kReferenceWidth - 2 * kVideoOffersX;
  const float half = (width - 10) / 2;
  UiRect areaRect = UiRect::At({0, 1}, {0, 1}, {kVideoOffersX - kResolveBugShift, kVideoOffersY}, {0, 0});
  GameObject* area = ui_.Node(hud_, "Video Offer Area", areaRect);
  UiRect columnRect = UiRect::At({0, 1}, {0, 0.5f}, {kResolveBugShift, 0}, {width, kVideoOffersHeight});
  GameObject* column = ui_.Node(area->transform(), "Video Offers", columnRect);
  Transform* c = column->transform();
  Ref<ADs> ads = ads_;

  Button* money = ui_.MakeButton(c, "Money video", UiRect::At({1, 0.5f}, {1, 0.5f}, {0, 0}, {half, kVideoOffersHeight}), theme.good, "3.50K", 20,
                                 theme.text, 0.45f);
  // The caption carries the offer only (ADs writes it); the play mark is a glyph of its own.
  Text* caption = money->transform()->Find("Caption")->gameObject()->GetComponent<Text>();
  caption->GetComponent<RectTransform>()->SetAnchoredPosition({12, 0});
  ui_.Label(money->transform(), "Play", UiRect::At({0, 0.5f}, {24, 0}, {30, 30}), "\u25B6", 18, theme.text);
  ads_->adMoneyText = caption;
  money->onClick.Add([ads] {
    if (ads) ads->BuyMoneyByAd();
  });

  Button* boost = ui_.MakeButton(c, "Boost video", UiRect::At({1, 0.5f}, {1, 0.5f}, {0, 0}, {half, kVideoOffersHeight}), theme.gold,
                                 "\u25B6 " + t.videoBoost, 17, theme.textOnGold, 0.45f);
  Button* tap = ui_.MakeButton(c, "Tap boost video", UiRect::At({0, 0.5f}, {0, 0.5f}, {0, 0}, {half, kVideoOffersHeight}), theme.accent,
                               "\u25B6 " + t.videoTapBoost, 15, theme.text, 0.45f);
  tap->onClick.Add([ads] {
    if (ads) ads->ShowRewardedTap();
  });

  ResolveBug* offers = column->AddComponent<ResolveBug>();
  offers->a = money->gameObject();
  offers->b = boost->gameObject();
  offers->c = tap->gameObject();
  offers->content = column;
  Ref<GameObject> a = money->gameObject(), b = boost->gameObject(), cRef = tap->gameObject();
  boost->onClick.Add([ads, a, b, cRef] {
    if (ads) ads->ShowRewardedBoost();
    if (b) b->SetActive(false);
    if (a) a->SetActive(true);
    if (cRef) cRef->SetActive(true);
  });
  boost->gameObject()->SetActive(false);

  // The banner's edge keeps clear of the interface.
  BannerInset* top = hud_->gameObject()->AddComponent<BannerInset>();
  top->top = true;
  BannerInset* bottom = dock_->gameObject()->AddComponent<BannerInset>();
  bottom->top = false;
  BannerInset* cannon = cannon_->AddComponent<BannerInset>();
  cannon->top = false;
  // The quest list covers the field: its rows' buttons never share a place with the offers.
  questPanel_->AddComponent<HidesWhileShown>()->targets = {area};
}
