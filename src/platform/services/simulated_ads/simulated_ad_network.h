#pragma once
// SimulatedAdNetwork: the desktop's ad mediation service, an ad network
// simulated inside the game that behaves the way a real one does:
//   - a load answers after a latency drawn for its identifier, fills with the
//     identifier's fill rate and otherwise fails with one of its codes; while
//     the machine is offline every load fails;
//   - an interstitial or rewarded video is a full-screen "house ad" drawn in
//     the game window (HouseAdScreen) with a countdown; its close button
//     appears when the countdown ends; a rewarded video grants its reward
//     only when it ran to its end (closing it early with "Skip" forfeits
//     it); pressing the ad's body counts a click;
//   - a banner is a strip at the edge it was created for (BannerStrip).
// The game's clock stands still while a full-screen ad is up, as a phone's
// game does behind an ad, and comes back as it was when the ad closes.
//
// Every answer is delivered in the frame loop (this is a frame system:
// BeginFrame), never inside the call that asked for it, on the unscaled
// clock: a headless run on the manual clock plays an ad out exactly the
// same every time. With `closesBySelf` (headless runs) an ad that nobody
// closes closes itself a second after its close button appeared.
// Draws come from the network's own generator (settings.seed), so the
// game's random sequence does not depend on the ads.
//
// Main thread only. Steady frames (nothing loading, nothing on screen)
// allocate nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/services/ad_mediation_service.h"
#include "platform/services/simulated_ads/simulated_ad_network_settings.h"

class BannerStrip;
class HouseAdScreen;

class SimulatedAdNetwork : public AdMediationService {
 public:
  /// `isOnline` tells whether the machine can reach the network (checked at
  /// each load and when its answer comes); none means always online.
  explicit SimulatedAdNetwork(SimulatedAdNetworkSettings settings = {}, std::function<bool()> isOnline = {});
  ~SimulatedAdNetwork() override;

  /// Replaces the behaviours (the game's ad settings arrive after the systems).
  void Configure(SimulatedAdNetworkSettings settings);
  void SetOnlineCheck(std::function<bool()> isOnline);
  /// Headless: an ad nobody closes closes itself a second after its close button appears.
  bool closesBySelf = false;

  // The mediation service.
  void InitializeSdk() override;
  void SetHasUserConsent(bool hasConsent) override;
  void ShowMediationDebugger() override;
  void CreateBanner(const std::string& identifier, BannerPosition position) override;
  void SetBannerPlacement(const std::string& identifier, const std::string& placement) override;
  void ShowBanner(const std::string& identifier) override;
  void HideBanner(const std::string& identifier) override;
  void DestroyBanner(const std::string& identifier) override;
  void LoadInterstitial(const std::string& identifier) override;
  void ShowInterstitial(const std::string& identifier, const std::string& placement) override;
  void LoadRewardedAd(const std::string& identifier) override;
  void ShowRewardedAd(const std::string& identifier, const std::string& placement) override;

  /// Delivers the answers that are due and runs the ad on screen.
  void BeginFrame() override;

  // What a test or the bot can see and do.
  /// The full-screen ad on screen (none when there is none).
  HouseAdScreen* screen() const { return screen_.get(); }
  /// The banner strip, while a banner is shown.
  BannerStrip* bannerStrip() const { return banner_.get(); }
  /// Whether a banner is on screen now.
  bool isBannerShown() const;
  /// Totals since the network was made.
  struct Totals {
    int32_t loads = 0;
    int32_t loadFailures = 0;
    int32_t interstitialsShown = 0;
    int32_t rewardedShown = 0;
    int32_t rewardsGranted = 0;
    int32_t clicks = 0;
    int32_t bannersShown = 0;
    /// Unscaled seconds full-screen ads were on screen (the game's clock stood still).
    double secondsOnScreen = 0;
  };
  const Totals& totals() const { return totals_; }
  /// Whether the initialise call was made and the consent flag last set.
  bool isInitializeCalled() const { return initializeCalled_; }
  bool consent() const { return consent_; }

 private:
  enum class Kind { Banner, Interstitial, Rewarded };
  enum class State { Empty, Loading, Ready, Showing };
  /// One ad of one identifier.
  struct Slot {
    std::string identifier;
    Kind kind = Kind::Interstitial;
    State state = State::Empty;
    /// When the running load answers, whether it fills, and its code otherwise.
    double answerAt = 0;
    bool fills = false;
    int32_t code = 0;
    /// Banners: created, shown, at the top edge.
    bool created = false;
    bool shown = false;
    bool top = false;
  };
  /// An answer waiting for the next frame.
  struct Answer {
    enum class Type { Displayed, DisplayFailed, Reward, Hidden, Clicked } type;
    Kind kind;
    std::string identifier;
    int32_t code = 0;
  };

  Slot& SlotOf(const std::string& identifier, Kind kind);
  void StartLoad(Slot& slot);
  /// The running load of slot `index` answers.
  void FinishLoad(size_t index);
  void Show(Kind kind, const std::string& identifier);
  void RunScreen(double now);
  void CloseScreen();
  void RefreshBanner();
  void Deliver(const Answer& answer);
  bool Online() const;
  double Now() const;
  /// Uniform in [0, 1), from the network's own generator.
  double Draw();

  SimulatedAdNetworkSettings settings_;
  std::function<bool()> isOnline_;
  std::mt19937 random_;
  std::vector<Slot> slots_;
  std::vector<Answer> answers_;
  std::vector<Answer> delivering_;
  bool initializeCalled_ = false;
  bool consent_ = false;
  double readyAt_ = -1;
  std::unique_ptr<HouseAdScreen> screen_;
  std::unique_ptr<BannerStrip> banner_;
  /// The full-screen ad's identifier and kind, and the time scale it froze.
  std::string showing_;
  Kind showingKind_ = Kind::Interstitial;
  double shownAt_ = 0;
  bool rewardSent_ = false;
  float frozenTimeScale_ = 1;
  /// The banner on screen.
  std::string bannerIdentifier_;
  Totals totals_;
};
