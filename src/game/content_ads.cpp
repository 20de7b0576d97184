/*
 * Builds an AdsContent from the advertising document, section by section, with small readers that
 * each handle one kind of node. AdsContent::Read drives them: ReadUnits walks the default and
 * custom units of one kind and calls the reader passed to it, and the unit readers share ReadUnit
 * and ReadDelayed for the fields they have in common. Optional sections are tested with Has first,
 * so an absent one leaves the struct's own defaults in place.
 */
#include "game/content_ads.h"

#include "game/content_node.h"
#include "platform/engine/vector2.h"

namespace {

/// Longest delay or countdown a file may ask for: a day.
constexpr float kLongest = 86400;

// The caller supplies the range and the fallback because the two countdown values share this shape
// but not their default.
AdsContent::RemoteTiming ReadTiming(const ContentNode& node, float min, float max, float fallback) {
  node.ExpectOnly({"value", "remote", "remoteKey"});
  AdsContent::RemoteTiming timing;
  timing.timing = node.Number("value", min, max, fallback);
  timing.isRemote = node.Flag("remote", false);
  timing.key = node.Text("remoteKey", "");
  return timing;
}

// The fallbacks repeat the defaults of PopupTimings, so an entry that sets only "remote" still
// gets 2.5 or 3 as its value.
AdsContent::PopupTimings ReadTimings(const ContentNode& node) {
  node.ExpectOnly({"countdownSeconds", "startingCount"});
  AdsContent::PopupTimings timings;
  if (node.Has("countdownSeconds")) timings.timeToShow = ReadTiming(node.Member("countdownSeconds"), 0, 60, 2.5f);
  if (node.Has("startingCount")) timings.startingCount = ReadTiming(node.Member("startingCount"), 0, 60, 3);
  return timings;
}

// Fills just the base part of a unit. The list of accepted keys is left to the caller, since it
// differs between kinds.
void ReadUnit(const ContentNode& node, bool isDefault, AdsContent::Unit& unit) {
  // A default unit is the one without a name; custom units are found by theirs.
  unit.name = isDefault ? node.Text("name", "") : node.Text("name");
  unit.identifier = node.Text("identifier", "");
}

AdsContent::Banner ReadBanner(const ContentNode& node, bool isDefault) {
  node.ExpectOnly({"name", "identifier", "edge", "showOnLoad"});
  AdsContent::Banner banner;
  ReadUnit(node, isDefault, banner);
  // The choice comes back as a position in the list: "bottom" is 0, also used when the edge is
  // absent, and "top" is 1.
  banner.top = node.Choice("edge", {"bottom", "top"}, 0) == 1;
  banner.showOnLoad = node.Flag("showOnLoad", false);
  return banner;
}

// Reads what rewarded and interstitial units share. It does not call ExpectOnly itself, because an
// interstitial also accepts "intervals".
void ReadDelayed(const ContentNode& node, bool isDefault, AdsContent::Delayed& unit) {
  ReadUnit(node, isDefault, unit);
  unit.adsBreakPopup = node.Flag("adsBreakPopup", false);
  if (node.Has("popupTimings")) {
    // The presence of the object is what switches the unit to its own timings; an empty one does
    // so too, with the default 2.5 and 3.
    unit.customTimings = true;
    unit.timings = ReadTimings(node.Member("popupTimings"));
  }
}

AdsContent::Delayed ReadRewarded(const ContentNode& node, bool isDefault) {
  node.ExpectOnly({"name", "identifier", "adsBreakPopup", "popupTimings"});
  AdsContent::Delayed unit;
  ReadDelayed(node, isDefault, unit);
  return unit;
}

AdsContent::Interstitial ReadInterstitial(const ContentNode& node, bool isDefault) {
  node.ExpectOnly({"name", "identifier", "adsBreakPopup", "popupTimings", "intervals"});
  AdsContent::Interstitial unit;
  ReadDelayed(node, isDefault, unit);
  // Without this object the unit keeps the defaults of Intervals: a delay of 0 between ads and -1
  // for the first. As -1 lies outside the range given for "first", a written 0 stays distinct from
  // an absent value.
  if (node.Has("intervals")) {
    ContentNode rule = node.Member("intervals");
    rule.ExpectOnly({"betweenAds", "remote", "remoteKey", "first", "remoteFirst", "remoteKeyFirst"});
    AdsContent::Intervals& i = unit.intervals;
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

// `read` takes the node and whether it is the default unit, which decides if a name is required.
// "default" is read unconditionally; "custom" may be missing or hold up to 32 entries, kept in
// file order.
template <typename T, typename ReadOne>
AdsContent::Units<T> ReadUnits(const ContentNode& document, std::string_view key, ReadOne read) {
  ContentNode node = document.Member(key);
  node.ExpectOnly({"default", "custom"});
  AdsContent::Units<T> units;
  units.defaultUnit = read(node.Member("default"), true);
  if (!node.Has("custom")) return units;
  ContentNode list = node.List("custom", 0, 32);
  for (size_t i = 0; i < list.Count(); ++i) {
    ContentNode item = list.Item(i);
    T unit = read(item, false);
    // Requests find a custom unit by its name: a second one of the same name could never be reached.
    for (const T& earlier : units.custom)
      if (earlier.name == unit.name) item.Fail("name", "'" + unit.name + "' is used by an earlier unit");
    // Moved only after the check above, which still needs the name for its message.
    units.custom.push_back(std::move(unit));
  }
  return units;
}

// `needsIdentifier` is true for entries of the "units" list, which are told apart by identifier,
// and false for the fallback behaviour.
SimulatedAdUnitBehaviour ReadBehaviour(const ContentNode& node, bool needsIdentifier) {
  node.ExpectOnly({"identifier", "loadSeconds", "fillRate", "failureCodes"});
  SimulatedAdUnitBehaviour unit;
  if (needsIdentifier) unit.identifier = node.Text("identifier");
  Vector2 latency = node.Pair("loadSeconds", 0, 600, {unit.loadSecondsMin, unit.loadSecondsMax});
  // The pair is minimum, then maximum: [1, 3] and [2, 2] are accepted, [3, 1] is not.
  if (latency.y < latency.x) node.Fail("loadSeconds", "must not end before it starts");
  unit.loadSecondsMin = latency.x;
  unit.loadSecondsMax = latency.y;
  unit.fillRate = node.Number("fillRate", 0, 1, unit.fillRate);
  if (node.Has("failureCodes")) {
    ContentNode codes = node.List("failureCodes", 1, 16);
    // Codes from the file replace the built-in ones instead of adding to them. The list must have
    // at least one entry, so the result is not left empty.
    unit.failureCodes.clear();
    for (size_t i = 0; i < codes.Count(); ++i) {
      unit.failureCodes.push_back(static_cast<int32_t>(codes.Item(i).AsWhole(INT32_MIN, INT32_MAX)));
    }
  }
  return unit;
}

SimulatedAdNetworkSettings ReadNetwork(const ContentNode& node) {
  node.ExpectOnly({"seed", "initSeconds", "interstitialSeconds", "rewardedSeconds", "offlineCode", "default", "units"});
  SimulatedAdNetworkSettings network;
  // The bounds match the target type, so the cast cannot change the value; the same holds for the
  // offline code below.
  network.seed = static_cast<uint32_t>(node.Whole("seed", 0, UINT32_MAX, network.seed));
  network.initSeconds = node.Number("initSeconds", 0, 60, network.initSeconds);
  network.interstitialSeconds = node.Number("interstitialSeconds", 0.5f, 120, network.interstitialSeconds);
  network.rewardedSeconds = node.Number("rewardedSeconds", 0.5f, 120, network.rewardedSeconds);
  network.offlineCode = static_cast<int32_t>(node.Whole("offlineCode", INT32_MIN, INT32_MAX, network.offlineCode));
  if (node.Has("default")) network.fallback = ReadBehaviour(node.Member("default"), false);
  if (node.Has("units")) {
    ContentNode list = node.List("units", 0, 64);
    for (size_t i = 0; i < list.Count(); ++i) {
      ContentNode item = list.Item(i);
      // Each entry starts from the struct's defaults, not from the "default" section read above: a
      // fill rate set there does not carry over to a unit that omits its own.
      SimulatedAdUnitBehaviour unit = ReadBehaviour(item, true);
      for (const SimulatedAdUnitBehaviour& earlier : network.units)
        if (earlier.identifier == unit.identifier)
          item.Fail("identifier", "'" + unit.identifier + "' is described by an earlier entry");
      network.units.push_back(std::move(unit));
    }
  }
  return network;
}

}  // namespace

// The key list covers the whole top level, so a new section has to be added here as well as read
// below.
AdsContent AdsContent::Read(const ContentNode& document) {
  document.ExpectOnly({"autoInitialize", "log", "bannerOverlay", "banners", "interstitials", "rewarded", "popup",
                       "simulatedNetwork"});
  AdsContent ads;
  ads.autoInitialize = document.Flag("autoInitialize");
  ads.log = document.Flag("log", true);
  if (document.Has("bannerOverlay")) {
    ContentNode overlay = document.Member("bannerOverlay");
    overlay.ExpectOnly({"show", "always"});
    // Once the section is present, "show" is read without a fallback, whereas "always" keeps its
    // current value when absent.
    ads.bannerOverlay = overlay.Flag("show");
    ads.bannerOverlayAlways = overlay.Flag("always", ads.bannerOverlayAlways);
  }
  ads.banners = ReadUnits<Banner>(document, "banners", ReadBanner);
  ads.interstitials = ReadUnits<Interstitial>(document, "interstitials", ReadInterstitial);
  ads.rewarded = ReadUnits<Delayed>(document, "rewarded", ReadRewarded);
  if (document.Has("popup")) {
    ContentNode popup = document.Member("popup");
    popup.ExpectOnly({"legacy", "legacySeconds", "legacyTicks", "timings"});
    ads.popupLegacy = popup.Flag("legacy", ads.popupLegacy);
    ads.popupLegacySeconds = popup.Number("legacySeconds", 0, 60, ads.popupLegacySeconds);
    ads.popupLegacyTicks = static_cast<int32_t>(popup.Whole("legacyTicks", 0, 60, ads.popupLegacyTicks));
    // These are the popup's general timings; a unit with `customTimings` set carries its own
    // instead.
    if (popup.Has("timings")) ads.popupTimings = ReadTimings(popup.Member("timings"));
  }
  ads.network = ReadNetwork(document.Member("simulatedNetwork"));
  return ads;
}
