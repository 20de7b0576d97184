/*
 * Passes an interstitial request through the interval rule, holds the requester's callback while
 * the ad is up, and runs it after the close. An accepted request goes on to the delayed base show,
 * or to the default unit when this one has no identifier. The close is queued on the dispatcher,
 * which runs the callback and then reloads.
 */
#include "adnetworks/interstitial_ad_unit.h"

#include <utility>

#include "adnetworks/harbor_main_thread_dispatcher.h"

namespace AdNetworks {

void InterstitialAdUnit::Initialize(bool GDPRConsent, AdNetworksManager* caller) {
  _unitType = AdUnitType::interstitial;
  AdUnitDelayed::Initialize(GDPRConsent, caller);
}

void InterstitialAdUnit::Show() { Show(nullptr, false, false); }

void InterstitialAdUnit::Show(bool isForced) { Show(nullptr, isForced, false); }

void InterstitialAdUnit::Show(Action onClosed, bool isForced, bool isSkipTimerCheck) {
  Action closeCallback;
  if (isSkipTimerCheck) {
    _isSkipTimeCheck = true;
    closeCallback = std::move(onClosed);
  } else {
    bool allowed = IsShowAllowed();
    // The callback may destroy this unit, so the weak pointer is checked after it and before
    // `intervals` is touched.
    closeCallback = [this, weak = weak_from_this(), onClosed = std::move(onClosed)] {
      if (onClosed) onClosed();
      if (auto self = weak.lock()) intervals.SetAdsShowed();
    };
    _isSkipTimeCheck = false;
    if (!allowed) {
      Log("Showing NOT ALLOWED BY INTERVALS");
      return;
    }
  }
  if (identifier.empty()) {
    Log("(default_identifier) intervals is OK - show default ads");
    // The rule has been applied or waived by now, so the fallback skips its own check; the
    // callback travels with the request.
    auto* fallback = dynamic_cast<InterstitialAdUnit*>(GetDefaultUnitSameType());
    // A default unit without an identifier of its own cannot show either.
    if (fallback && fallback != this && !fallback->identifier.empty())
      fallback->Show(std::move(closeCallback), isForced, true);
    return;
  }
  _onClosedCurrent = std::move(closeCallback);
  AdUnitDelayed::Show(isForced);
}

void InterstitialAdUnit::_OnAdsShowTrigger() {
  AdUnitDelayed::_OnAdsShowTrigger();
  if (!_isSkipTimeCheck) intervals.SetAdsShowed();
}

void InterstitialAdUnit::_OnClosed() {
  HarborMainThreadDispatcher* dispatcher = mainThreadDispatcher();
  if (!dispatcher) return;
  std::weak_ptr<AdUnit> weak = weak_from_this();
  dispatcher->Enqueue([weak] {
    auto unit = std::static_pointer_cast<InterstitialAdUnit>(weak.lock());
    if (!unit) return;
    // The qualified call bypasses virtual dispatch; a plain _OnClosed() would only queue this work
    // again.
    unit->AdUnitDelayed::_OnClosed();
    // Moved out before it runs, so a callback that calls Show can store a new one without it being
    // cleared here.
    Action closed = std::move(unit->_onClosedCurrent);
    unit->_onClosedCurrent = nullptr;
    if (closed) closed();
    unit->Load();
  });
}

}  // namespace AdNetworks
