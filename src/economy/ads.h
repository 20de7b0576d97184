#pragma once
// ADs: turns rewarded videos into rewards — money, the two-minute ball
// booster, the one-minute tap booster — keeps the money offer's label up to
// date and asks for an interstitial every five minutes of play. Videos and
// interstitials are served by the advertising manager; messages go through
// the Toast queue.
//
// One per scene, reached through `_instance`. Main thread only: the
// advertising manager reports a video's result in the frame loop. The
// interstitial timer and the label refresh run on game time, so neither
// moves while a level-up or game-over panel has stopped time.

#include <functional>
#include <string>

#include "economy/amount.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

class Text;

class ADs : public Behaviour<ADs> {
 public:
  /// Least game seconds between two interstitial requests made by a button.
  static constexpr float kMinInterstitialGap = 120;
  /// The smallest money offer of a video.
  static constexpr int32_t kMinVideoOffer = 3500;
  /// Booster lengths a video grants, in seconds.
  static constexpr float kBoostSeconds = 120;
  static constexpr float kTapBoostSeconds = 60;

  /// Game seconds since the last interstitial request.
  float adTimer = 0;
  /// Shows the money offer of the video button (short display).
  Ref<Text> adMoneyText;
  /// The one ADs of the scene; set in Awake, none once it is gone.
  inline static Ref<ADs> _instance;
  /// What the next money video pays: the offer, twice the level bonus, or
  /// the offline video amount, whichever was prepared last.
  Amount moneyToAdd;
  /// Interstitial period in game seconds.
  float timeToshowInterstitial = 300;

  /// Registers `_instance`.
  void Awake() override;
  /// Starts the label refresh.
  void Start() override;
  /// Counts the interstitial period.
  void Update() override;

  /// Asks for an interstitial unless one was asked for less than 120 s ago.
  void ShowInterstitial();
  /// Prepares the progress-based offer and asks for a money video.
  void BuyMoneyByAd();
  /// Asks for a money video paying the prepared `moneyToAdd`.
  void ShowRewardedGetMoney();
  /// Asks for a ball-booster video.
  void ShowRewardedBoost();
  /// Asks for a tap-booster video.
  void ShowRewardedTap();
  /// The same for a caller that wants to hear how the video ended (true:
  /// rewarded and paid); `done` is called at most once, after the grant.
  void ShowRewardedGetMoney(std::function<void(bool)> done);
  /// Asks for the game-over video, through its own unit and placement; it
  /// pays nothing itself: `done` hears whether it was watched to the end
  /// (the caller clears the field), at most once.
  void ShowRewardedClearField(std::function<void(bool)> done);

  /// The game-over video's unit (handed to the default unit when it has no
  /// identifier of its own) and placement.
  static constexpr const char* kClearFieldUnit = "gameOverClear";
  static constexpr const char* kClearFieldPlacement = "game_over_clear";

  /// max(3500, round(8 x ball damage x whole fire rate x level x level)).
  static Amount VideoOffer();

  /// The handlers of a finished video; nothing happens unless `rewarded`.
  void OnMoneyVideo(bool rewarded, Amount amount);
  void OnBoostVideo(bool rewarded);
  void OnTapBoostVideo(bool rewarded);

 private:
  /// Shows the offer on `adMoneyText` now and every game second.
  Routine RefreshOffer();
  /// Every completed video is one step of each booster quest.
  static void CountCompletedVideo();
  /// Asks the advertising manager for a rewarded video.
  static void RequestVideo(std::function<void(bool)> onWatched, const std::string& unit = "",
                           const std::string& placement = "");
};
