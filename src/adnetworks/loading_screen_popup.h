#pragma once
// LoadingScreenPopup: the ad-break popup. Before an interstitial or a
// rewarded video it covers the screen, optionally counts down ("5", "4",
// ... "0"), then waits up to 4 seconds for the unit to be loaded and either
// starts the ad (the show action) or gives up (the fail action). It closes
// itself once it has been up longer than max(4, countdown) + 0.2 seconds of
// real time; a show still pending then neither shows nor reports.
//
// The countdown and the load wait count real time too: the level-up panel
// stops game time, and a video asked for there must still be shown and paid
// before the self-close ends the popup.
//
// One popup is registered (the first created) and kept across scene loads.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "adnetworks/ad_unit.h"
#include "adnetworks/advertising_settings.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/vector2.h"
#include "platform/ui/ui_theme.h"

class Text;

class LoadingScreenPopup : public Behaviour<LoadingScreenPopup> {
 public:
  using Action = std::function<void()>;

  /// One timing value with an optional remote override.
  struct AdsLoadingScreenRemoteTiming {
    /// The remote key used when `_keyRemote` is empty; none is built in.
    std::string RemoteKeyDefault;
    float _timing = 2.5f;
    bool _isRemote = false;
    std::string _keyRemote;
    /// The remote float under the key when allowed and set, else `_timing`.
    float timing() const;
  };
  /// Timings of one ad break: the countdown length and the starting count.
  struct AdsLoadingScreenTimings {
    AdsLoadingScreenRemoteTiming _timeToShow;
    AdsLoadingScreenRemoteTiming _startingCount;
    float timeToShow() const { return _timeToShow.timing(); }
    /// Rounded to the nearest whole number, halves to the even one.
    int startingCount() const;
    static AdsLoadingScreenTimings From(const AdNetworks::AdsBreakTimingsSettings& settings);
  };

  /// Longest wait for the unit to be loaded after the countdown (seconds).
  static constexpr float _timeToShow = 4.0f;

  LoadingScreenPopup() = default;
  /// A copy (a clone of a template) takes the configuration, never a show in progress.
  LoadingScreenPopup(const LoadingScreenPopup& other);

  /// The registered popup, else the first one in the scene (then
  /// registered), else nullptr.
  static LoadingScreenPopup* instance();
  /// Builds a popup (dim shade, window, caption, countdown) with the shared
  /// UI builders on a canvas of its own, laid out for `referenceResolution`;
  /// the panel starts hidden.
  static LoadingScreenPopup* Create(const AdNetworks::AdsBreakPopupSettings& settings, const UiTheme& theme,
                                    Vector2 referenceResolution = {540, 960});

  // Configuration.
  AdsLoadingScreenTimings _timings;
  bool isSetLegacy = true;
  float _timeAdsBreakCounting = 2.5f;
  int _adsBreakCountingTicks = 3;
  Ref<GameObject> _panel;
  Ref<Text> _textCountdown;
  Ref<GameObject> _counterPanel;

  /// The timings of the current show (set by the manager), else the defaults.
  const AdsLoadingScreenTimings& timings() const { return _timingsCurrent ? *_timingsCurrent : _timings; }
  void SetTimings(std::optional<AdsLoadingScreenTimings> timings) { _timingsCurrent = std::move(timings); }
  /// Countdown length in seconds.
  float timeAdsBreakCounting() const;
  /// The number the countdown starts above.
  int _startingCount() const;
  bool isAdsBreak() const { return _isAdsBreak; }
  void SetAdsBreak(bool isAdsBreak) { _isAdsBreak = isAdsBreak; }

  /// Shows the popup for `unit`; while a show is in progress only restarts
  /// the current phase with the new unit and actions (a request of another
  /// unit that it replaces runs its fail action: nothing was shown).
  void Show(AdNetworks::AdUnit* unit, Action onShow, Action onFail);
  /// Ends a show in progress.
  void Hide();
  /// The panel is visible.
  bool State() const;
  void SetState(bool visible);
  /// Real seconds since the panel was last made visible.
  float TimeSinceShowed() const;
  bool isShowing() const { return _isShowing; }
  float timer() const { return timer_; }
  /// The countdown text now on screen.
  std::string countdownText() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void OnAdStatus(AdNetworks::AdUnit::LoadStatus status);

 private:
  Routine Showing(float preShowingTime, bool isAdsBreak);
  void _Hide();
  void Unsubscribe();

  std::optional<AdsLoadingScreenTimings> _timingsCurrent;
  std::weak_ptr<AdNetworks::AdUnit> _adUnit;
  EventToken statusToken_ = 0;
  Coroutine showing_;
  Action _actionOnShow;
  Action _onFail;
  bool _isAdsBreak = false;
  bool _isShowing = false;
  float timer_ = 0;
  float timeEnabled = 0;

  static inline Ref<LoadingScreenPopup> _instance;
};
