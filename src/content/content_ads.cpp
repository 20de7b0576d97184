/*
 * Turns the advertising document into the settings of the advertising manager and of the simulated
 * network. AdsContent::Read walks the top-level members and hands the nested ones to the helpers
 * above it, which each return or fill one settings struct. The three kinds of unit share ReadUnits
 * and ReadUnit, and the interstitial and rewarded kinds also share ReadDelayed. The helpers list
 * the keys they accept before reading, and values left out fall back to a given default or to what
 * the struct already holds.
 */
#include "content/content_ads.h"

#include <cstdint>
#include <string>

#include "content/content_distinct_list.h"
#include "content/content_node.h"
#include "platform/engine/vector2.h"

namespace {

/// Longest delay or countdown a file may ask for: a day.
constexpr float kLongest = 86400;

// `min`, `max` and `fallback` concern only the number; the remote switch and its key default to
// off and empty for every caller.
AdNetworks::AdsBreakTimingSettings ReadTiming(const ContentNode& node, float min, float max, float fallback) {
  node.ExpectOnly({"value", "remote", "remoteKey"});
  AdNetworks::AdsBreakTimingSettings timing;
  timing.timing = node.Number("value", min, max, fallback);
  timing.isRemote = node.Flag("remote", false);
  timing.keyRemote = node.Text("remoteKey", "");
  return timing;
}

// A timing that is left out keeps the struct's own default. One that is present but has no `value`
// gets the fallback given here instead, 2.5 or 3.
AdNetworks::AdsBreakTimingsSettings ReadTimings(const ContentNode& node) {
  node.ExpectOnly({"countdownSeconds", "startingCount"});
  AdNetworks::AdsBreakTimingsSettings timings;
  if (node.Has("countdownSeconds")) timings.timeToShow = ReadTiming(node.Member("countdownSeconds"), 0, 60, 2.5f);
  if (node.Has("startingCount")) timings.startingCount = ReadTiming(node.Member("startingCount"), 0, 60, 3);
  return timings;
}

// A template because the banner and the delayed units have no base in common here; it needs only a
// `name` and an `identifier` member.
template <typename Unit>
void ReadUnit(const ContentNode& node, bool isDefault, Unit& unit) {
  // A default unit is the one without a name; custom units are found by theirs.
  unit.name = isDefault ? node.Text("name", "") : node.Text("name");
  // The identifier may be left out for default and custom units alike, and is then empty.
  unit.identifier = node.Text("identifier", "");
}

AdNetworks::BannerUnitSettings ReadBanner(const ContentNode& node, bool isDefault) {
  node.ExpectOnly({"name", "identifier", "edge", "showOnLoad"});
  AdNetworks::BannerUnitSettings banner;
  ReadUnit(node, isDefault, banner);
  // Choice gives the index of the word in the list, so "top" is 1, and "bottom", index 0, is also
  // the fallback.
  const bool top = node.Choice("edge", {"bottom", "top"}, 0) == 1;
  banner.adPosition = top ? AdNetworks::BannerPosition::Top : AdNetworks::BannerPosition::Bottom;
  banner.isShowOnLoad = node.Flag("showOnLoad", false);
  return banner;
}

// Fills the part that interstitial and rewarded units share, through a reference to their common
// base. It does not check for unknown keys itself, because the interstitials accept one key more;
// each caller must do that first.
void ReadDelayed(const ContentNode& node, bool isDefault, AdNetworks::DelayedUnitSettings& unit) {
  ReadUnit(node, isDefault, unit);
  unit.isShowAdsBreakPopup = node.Flag("adsBreakPopup", false);
  if (node.Has("popupTimings")) {
    // The flag follows from the presence of `popupTimings`, so even an empty object there marks
    // the unit as having its own timings.
    unit.isAdsBreakCustomTimings = true;
    unit.adsBreakTimings = ReadTimings(node.Member("popupTimings"));
  }
}

AdNetworks::RewardedUnitSettings ReadRewarded(const ContentNode& node, bool isDefault) {
  node.ExpectOnly({"name", "identifier", "adsBreakPopup", "popupTimings"});
  AdNetworks::RewardedUnitSettings unit;
  ReadDelayed(node, isDefault, unit);
  return unit;
}

AdNetworks::InterstitialUnitSettings ReadInterstitial(const ContentNode& node, bool isDefault) {
  node.ExpectOnly({"name", "identifier", "adsBreakPopup", "popupTimings", "intervals"});
  AdNetworks::InterstitialUnitSettings unit;
  ReadDelayed(node, isDefault, unit);
  // Without `intervals` the unit keeps the struct's default rules. Inside it, the -1 that stands
  // for a missing `first` lies outside the accepted range of 0 to 86400, so a file cannot write it
  // and a written 0 stays distinct from no value.
  if (node.Has("intervals")) {
    ContentNode rule = node.Member("intervals");
    rule.ExpectOnly({"betweenAds", "remote", "remoteKey", "first", "remoteFirst", "remoteKeyFirst"});
    AdNetworks::IntervalsSettingsRecord& i = unit.intervals;
    i.delayBetweenAds = rule.Number("betweenAds", 0, kLongest, 0);
    i.isRemote = rule.Flag("remote", false);
    i.remoteKeyCustom = rule.Text("remoteKey", "");
    // Absent: the first interstitial waits the between-ads delay too.
    i.delayFirst = rule.Number("first", 0, kLongest, -1);
    i.isRemoteFirst = rule.Flag("remoteFirst", false);
    i.remoteKeyFirstCustom = rule.Text("remoteKeyFirst", "");
  }
  return unit;
}

// Reads one kind of unit; `read` is the kind's own reader, called with true for the default unit
// and false for custom ones, which decides whether a name is required. Without `custom` the list
// stays empty, and at most 32 custom units are accepted.
template <typename T, typename ReadOne>
AdNetworks::UnitsSettings<T> ReadUnits(const ContentNode& document, std::string_view key, ReadOne read) {
  ContentNode node = document.Member(key);
  node.ExpectOnly({"default", "custom"});
  AdNetworks::UnitsSettings<T> units;
  units.defaultUnit = read(node.Member("default"), true);
  if (!node.Has("custom")) return units;
  // Requests find a custom unit by its name.
  units.customUnits = ReadDistinctList<T>(
      node.List("custom", 0, 32), [&](const ContentNode& item) { return read(item, false); },
      [](const T& unit) { return QuotedName(unit.name); }, "name", "is used by an earlier unit");
  return units;
}

// The entries of `units` are told apart by their identifier and must have one; for the `default`
// entry it is not read. Other values left out keep the defaults of SimulatedAdUnitBehaviour.
SimulatedAdUnitBehaviour ReadBehaviour(const ContentNode& node, bool needsIdentifier) {
  node.ExpectOnly({"identifier", "loadSeconds", "fillRate", "failureCodes"});
  SimulatedAdUnitBehaviour unit;
  if (needsIdentifier) unit.identifier = node.Text("identifier");
  Vector2 latency = node.Pair("loadSeconds", 0, 600, {unit.loadSecondsMin, unit.loadSecondsMax});
  // Equal ends are accepted and give a fixed delay: [2, 2] passes, while [3, 1] fails.
  if (latency.y < latency.x) node.Fail("loadSeconds", "must not end before it starts");
  unit.loadSecondsMin = latency.x;
  unit.loadSecondsMax = latency.y;
  unit.fillRate = node.Number("fillRate", 0, 1, unit.fillRate);
  if (node.Has("failureCodes")) {
    ContentNode codes = node.List("failureCodes", 1, 16);
    // The file's codes replace the default ones and are not added to them. The list needs at least
    // one entry, so the result cannot end up empty.
    unit.failureCodes.clear();
    for (size_t i = 0; i < codes.Count(); ++i) {
      unit.failureCodes.push_back(static_cast<int32_t>(codes.Item(i).AsWhole(INT32_MIN, INT32_MAX)));
    }
  }
  return unit;
}

// Each fallback is the value the struct already holds, so the defaults live in
// SimulatedAdNetworkSettings alone and a change there reaches files that leave the key out.
SimulatedAdNetworkSettings ReadNetwork(const ContentNode& node) {
  node.ExpectOnly({"seed", "initSeconds", "interstitialSeconds", "rewardedSeconds", "offlineCode", "default", "units"});
  SimulatedAdNetworkSettings network;
  // The limits are those of the target type, so the cast cannot cut off a value.
  network.seed = static_cast<uint32_t>(node.Whole("seed", 0, UINT32_MAX, network.seed));
  network.initSeconds = node.Number("initSeconds", 0, 60, network.initSeconds);
  network.interstitialSeconds = node.Number("interstitialSeconds", 0.5f, 120, network.interstitialSeconds);
  network.rewardedSeconds = node.Number("rewardedSeconds", 0.5f, 120, network.rewardedSeconds);
  network.offlineCode = static_cast<int32_t>(node.Whole("offlineCode", INT32_MIN, INT32_MAX, network.offlineCode));
  if (node.Has("default")) network.fallback = ReadBehaviour(node.Member("default"), false);
  // Here an empty list is allowed, unlike for the failure codes; two entries with the same
  // identifier are refused.
  if (node.Has("units")) {
    network.units = ReadDistinctList<SimulatedAdUnitBehaviour>(
        node.List("units", 0, 64), [](const ContentNode& item) { return ReadBehaviour(item, true); },
        [](const SimulatedAdUnitBehaviour& unit) { return QuotedName(unit.identifier); }, "identifier",
        "is described by an earlier entry");
  }
  return network;
}

}  // namespace

// Starts from default settings and overwrites what the document gives. The optional groups,
// `bannerOverlay` and `popup`, are tested with Has first, so leaving one out keeps all its
// defaults.
AdsContent AdsContent::Read(const ContentNode& document) {
  document.ExpectOnly({"autoInitialize", "log", "bannerOverlay", "banners", "interstitials", "rewarded", "popup",
                       "simulatedNetwork"});
  AdsContent content;
  AdNetworks::AdvertisingSettings& ads = content.advertising;
  // No fallback is given here, unlike for `log` on the next line, which is on unless the file
  // turns it off.
  ads.autoInitialize = document.Flag("autoInitialize");
  ads.isLog = document.Flag("log", true);
  if (document.Has("bannerOverlay")) {
    ContentNode overlay = document.Member("bannerOverlay");
    overlay.ExpectOnly({"show", "always"});
    ads.isShowBannerOverlay = overlay.Flag("show");
    ads.isShowBannerOverlayAlways = overlay.Flag("always", ads.isShowBannerOverlayAlways);
  }
  // The three calls differ only in the member they read and the reader for one unit, so a new kind
  // of unit needs just its own reader.
  ads.banners = ReadUnits<AdNetworks::BannerUnitSettings>(document, "banners", ReadBanner);
  ads.interstitials = ReadUnits<AdNetworks::InterstitialUnitSettings>(document, "interstitials", ReadInterstitial);
  ads.rewardedVideos = ReadUnits<AdNetworks::RewardedUnitSettings>(document, "rewarded", ReadRewarded);
  if (document.Has("popup")) {
    ContentNode popup = document.Member("popup");
    popup.ExpectOnly({"legacy", "legacySeconds", "legacyTicks", "timings"});
    AdNetworks::AdsBreakPopupSettings& p = ads.popup;
    p.isSetLegacy = popup.Flag("legacy", p.isSetLegacy);
    p.timeAdsBreakCounting = popup.Number("legacySeconds", 0, 60, p.timeAdsBreakCounting);
    p.adsBreakCountingTicks = static_cast<int>(popup.Whole("legacyTicks", 0, 60, p.adsBreakCountingTicks));
    // These are the popup's general timings; a unit's own are read in ReadDelayed by the same
    // helper and with the same limits.
    if (popup.Has("timings")) p.timings = ReadTimings(popup.Member("timings"));
  }
  content.network = ReadNetwork(document.Member("simulatedNetwork"));
  return content;
}
