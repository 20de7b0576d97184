#pragma once
// AdUnit: one advertising unit — a banner, an interstitial or a rewarded
// video bound to one identifier of the ad mediation service.
//
// It owns what all kinds share: the load status and its state machine, the
// load/retry policy (a failed load is retried after 5 s of real time, or as
// soon as the network returns), the decision tree of a show request (show
// now, load first, wait up to 90 s of game time when forced, or tell the
// requester nothing was shown), the counters (in memory and in the store
// under "c_" + kind + "_" + name + "_" + "show"/"click"), the show events and
// the unit's log lines. The kinds and the adapters fill in the rest.
//
// Units are plain objects owned by the advertising settings (shared
// pointers, so the delayed steps below hold them weakly and skip a unit that
// is gone); a unit reaches its owner, the AdNetworksManager, only through
// its holder `c`, which Dispose drops. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace AdNetworks {

class AdNetworksHelper;
class AdNetworksManager;
class HarborMainThreadDispatcher;

class AdUnit : public std::enable_shared_from_this<AdUnit> {
 public:
  enum class AdUnitType : int32_t { none = 0, banner = 1, interstitial = 2, rewarded_video = 3 };
  enum class LoadStatus : int32_t { none = 0, loading = 1, loaded = 2, showing = 3, failed = 4 };
  /// The unit's only link to its owner.
  struct CallerContainer {
    Ref<AdNetworksManager> caller;
  };

  /// Longest wait of a forced show, in seconds of game time.
  static constexpr float kWaitLimit = 90;

  AdUnit() = default;
  AdUnit(const AdUnit&) = delete;
  AdUnit& operator=(const AdUnit&) = delete;
  virtual ~AdUnit() = default;

  // Configuration.
  /// Requests that name a unit pick the custom unit of this name.
  std::string _name;
  /// The service's identifier; empty means the unit hands its requests to
  /// the default unit of its kind.
  std::string identifier;
  /// Debug switch: while set, a loaded unit reads as loading.
  bool isNotReadyDebug = false;

  // Events.
  Event<> OnClosed;
  Event<LoadStatus> onStatusChanged;
  Event<> OnShowed;
  /// Raised whenever any unit starts to show.
  static Event<AdUnitType>& OnAdsTypeShowed();

  // Reading.
  const std::string& name() const { return _name; }
  const std::string& unitName() const { return _unitName; }
  AdUnitType unitType() const { return _unitType; }
  /// The effective status: loading while loaded under the debug switch.
  LoadStatus loadStatus() const;
  /// The stored status.
  LoadStatus storedLoadStatus() const { return _loadStatus; }
  bool isIdentifierValid() const { return !identifier.empty(); }
  bool isInitialized() const { return _isInitialized; }
  bool isWaitForShowing() const { return isWaitForShowing_; }
  bool isNeedToShow() const { return _isNeedToShow; }
  float timeShowWait() const { return _timeShowWait; }
  bool GDPRConsent() const { return _gdprConsent; }
  int32_t counterShow() const { return counterShow_; }
  int32_t counterClick() const { return counterClick_; }
  int32_t counterShowTotal() const;
  int32_t counterClickTotal() const;
  /// "c_" + kind word + "_" + name + "_" + postfix.
  std::string GetAdUnitPrefsIdentifier(const std::string& postfix) const;

  // Operations, in the virtual slot order of the kinds.
  virtual void CountersReset(bool isTotal);
  /// Binds the unit to its owner and starts loading; without an identifier
  /// it stays uninitialised.
  virtual void Initialize(bool GDPRConsent, AdNetworksManager* caller);
  /// Show(false).
  virtual void Show();
  virtual void Show(bool isForced);
  /// Forgets the owner; the status returns to none and a wait for showing ends.
  virtual void Dispose();
  /// Loaded and ready to show now (a unit without identifier answers for the default unit).
  bool IsLoaded() const;

  /// Name of a status as written in log lines.
  static const char* LoadStatusName(LoadStatus status);

 protected:
  /// Puts the ad on screen through the service.
  virtual void _ShowAds() = 0;
  /// Tells the requester that nothing was shown.
  virtual void _AdsNotShowedHandler() = 0;
  virtual void Load();
  virtual void OnLoadingFailed();
  virtual void OnShowFailed();
  virtual void OnLoaded();
  virtual void _OnClosed();
  virtual void _OnAdsShowTrigger();

  /// Whether Load may start a load now (logs why not).
  bool isCanLoad();
  void SetLoadStatus(LoadStatus status);
  void SetCounterShowTotal(int32_t value);
  void SetCounterClickTotal(int32_t value);
  /// One more click, in memory and in the store.
  void CountClick();
  /// The unit's log line: kind word, name and message (see the .cpp).
  void Log(const std::string& message) const;
  /// The default unit of the same kind, or nullptr.
  AdUnit* GetDefaultUnitSameType() const;
  /// The ads-enabled flag of the owner (enabled without one).
  bool isAdsEnabled() const;
  /// Is the network reachable (no owner: no).
  bool isOnline() const;

  AdNetworksManager* _caller() const;
  AdNetworksHelper* helper() const;
  HarborMainThreadDispatcher* mainThreadDispatcher() const;

  /// Runs `step` on this unit after `delay` seconds of real time, if the unit
  /// still exists and still has its owner then.
  void AfterRealSeconds(float delay, std::function<void(AdUnit&)> step);
  /// The same through ActionDelayedMaxDepends.
  void AfterServiceDelay(std::function<void(AdUnit&)> step);
  /// Hides the ad-break popup, if the scene has one.
  static void HidePopup();

  std::string _unitName;
  AdUnitType _unitType = AdUnitType::none;
  std::shared_ptr<CallerContainer> c = std::make_shared<CallerContainer>();
  bool _gdprConsent = false;
  bool _isInitialized = false;
  int32_t counterShow_ = 0;
  int32_t counterClick_ = 0;
  LoadStatus _loadStatus = LoadStatus::none;
  bool _isNeedToShow = false;
  float _timeShowWait = 0;
  bool isWaitForShowing_ = false;

 private:
  /// The forced wait: until initialised and loaded, at most 90 s of game
  /// time, then `action` if the show is still wanted.
  static Routine WaitInitAndLoad(std::weak_ptr<AdUnit> unit, std::function<void()> action);
  /// Wraps `step` so it runs only while the unit and its owner exist.
  std::function<void()> Guarded(std::function<void(AdUnit&)> step);
};

}  // namespace AdNetworks
