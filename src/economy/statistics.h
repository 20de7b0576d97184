#pragma once
// Statistics: the single owner of the player's money and of the six upgrades
// that money buys (ball count, ball damage, tap damage, ball speed, offline
// income, fire rate). Loads them when the scene starts, shows money, prices,
// values and levels on the upgrade panel (beside the level, the value now
// and after the next level: "11 -> 12", until the row's cap), greys out what
// the player cannot afford twice a second and saves money every ten seconds. It also runs the
// offline reward (`GetDay`) and the loading and saving of the quest rows,
// and steps the quest rows every frame while their panel is hidden.
//
// Saving. Money is written together with whatever was paid for or paid out
// (an upgrade level, a level-up, a quest reward, the offline reward and its
// stamp) in one transaction, so no purchase is ever kept without its price
// and no reward is lost or paid twice. Earnings from hits are saved every
// ten seconds, and everything (money, the level bar's counter, quest
// progress) on pause, on focus loss and at quit.
//
// One per scene, reached through `_instance`. Main thread only. Every wait
// here is in game time, so nothing ticks while a level-up or game-over panel
// has stopped time.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "economy/amount.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

class GameObject;
class Level;
class Text;

class Statistics : public Behaviour<Statistics> {
 public:
  /// Preference keys of what this component persists.
  static constexpr const char* kMoneyKey = "MONEY";
  static constexpr const char* kMaxBallNumKey = "MAXBALLNUM";
  static constexpr const char* kBallDamageKey = "BALLDAMAGE";
  static constexpr const char* kTapDamageKey = "TAPDAMAGE";
  static constexpr const char* kBallSpeedKey = "BALLSPEED";
  static constexpr const char* kOfflineKey = "OFFLINE";
  static constexpr const char* kFireRateKey = "FIRERATE";
  static constexpr const char* kDestroyedBlocksKey = "DESTROYEDBLOCKS";
  /// Where a stored money text that cannot be read is kept, so no earnings
  /// are silently thrown away when play restarts from 0.
  static constexpr const char* kMoneyBackupKey = "MONEY_UNREADABLE_BACKUP";

  /// Highest levels of the capped upgrades.
  static constexpr int32_t kMaxBallNumCap = 45;
  static constexpr int32_t kBallSpeedCap = 15;
  static constexpr int32_t kOfflineCap = 15;
  static constexpr int32_t kFireRateCap = 21;
  /// Highest level of the upgrades without a cap (ball and tap damage):
  /// far beyond what money can buy, and low enough that damage and prices
  /// stay within their number types. A stored level above it is refused.
  static constexpr int32_t kMaxUncappedLevel = 1000000;

  /// One upgrade as buying, colouring, saving, loading and the panel's rows
  /// see it: the fields it lives in and the rules of its price and value.
  struct Upgrade {
    /// What the row upgrades ("MaxBallNum"...), as in its operations' names.
    const char* name;
    /// Preference key of its level.
    const char* key;
    /// Highest level, or -1 for none.
    int32_t cap;
    /// Where "MAX" shows at the cap: in place of the price, or on the level caption.
    enum class MaxShows { onPrice, onCaption } maxShows;
    /// Its level, the scene's base price and the price of the next level.
    int32_t Statistics::*level;
    Amount Statistics::*basePrice;
    Amount Statistics::*price;
    /// The price label (its parent carries the button image) and the value
    /// label (its first child text is the level caption).
    Ref<Text> Statistics::*priceLabel;
    Ref<Text> Statistics::*valueLabel;
    /// Price of the level after `level`, from the base price.
    Amount (*priceRule)(const Amount& base, int32_t level);
    /// Sets the upgraded value for `level` and returns it as the row shows it.
    std::string (*valueRule)(Statistics& stats, int32_t level);
    /// The button's operation.
    void (Statistics::*buy)();
  };
  /// The six upgrades in panel order: ball count, ball damage, tap damage,
  /// ball speed, offline income, fire rate.
  static const std::array<Upgrade, 6> kUpgrades;

  /// The one Statistics of the scene; set in Awake, none once it is gone.
  inline static Ref<Statistics> _instance;

  /// Current money; change it through AddMoney so the labels follow.
  Amount money;
  /// Money in the grouped full display (1.234.567).
  Ref<Text> moneyText;
  /// Money in the short display (1.23M).
  Ref<Text> moneySuffixText;
  /// Text form of `money` as last shown.
  std::string moneyString;
  /// The quest rows (scene data); achievements walk it to add progress.
  std::vector<Ref<Level>> levels;
  /// The upgrade panel; affordability colouring runs only while it is shown.
  Ref<GameObject> upgradeHolder;

  /// Balls the cannon may have: level + 10.
  int32_t maxBallNum = 10;
  /// Level of the ball-count upgrade, capped at 45.
  int32_t maxBallNumLevel = 0;
  /// Scene data; the ball-count price is this x (level + 1)^3 / 2.
  Amount basePriceMaxBallNum = Amount(60);
  /// Price of the next ball-count level.
  Amount priceBallNum;
  /// Ball-count price, "MAX" at the cap; its parent carries the button image.
  Ref<Text> maxBallPrice;
  /// Ball count; its first child text is the level caption.
  Ref<Text> maxBallPieces;

  /// Level of the ball-damage upgrade (no cap).
  int32_t damageLevel = 0;
  /// Damage of one ball hit.
  Amount ballDamage = Amount(1);
  /// Scene data; the ball-damage price is this x (level + 1)^3.
  Amount basePriceBallDamage = Amount(150);
  /// Price of the next ball-damage level.
  Amount priceBallDamage;
  /// Ball-damage price; its parent carries the button image.
  Ref<Text> ballDamagePrice;
  /// Ball damage; its first child text is the level caption.
  Ref<Text> ballDamagePieces;

  /// Level of the tap-damage upgrade (no cap); the tap-level quests copy it.
  int32_t tapDamageLevel = 0;
  /// Damage of one tap on a block: level + level / 4 + 1.
  Amount tapDamage = Amount(1);
  /// Scene data; base of the tap-damage price.
  Amount basePriceTapDamage = Amount(50);
  /// Price of the next tap-damage level.
  Amount priceTapDamage;
  /// Tap-damage price; its parent carries the button image.
  Ref<Text> tapDamagePrice;
  /// Tap damage; its first child text is the level caption.
  Ref<Text> tapDamagePieces;

  /// Ball speed in units per second: level / 5 + 6.5.
  float ballSpeed = 6.5f;
  /// Level of the ball-speed upgrade, capped at 15.
  int32_t ballSpeedLevel = 0;
  /// Scene data; the ball-speed price is this x (level + 1)^4.
  Amount basePriceBallSpeed = Amount(500);
  /// Price of the next ball-speed level.
  Amount priceBallSpeed;
  /// Ball-speed price, "MAX" at the cap; its parent carries the button image.
  Ref<Text> ballSpeedPrice;
  /// Speed and " m/s"; its first child text is the level caption.
  Ref<Text> ballSpeedPieces;

  /// Offline-income percentage: 5 x level.
  int32_t offlinePercent = 0;
  /// Level of the offline-income upgrade, capped at 15.
  int32_t offlineLevel = 0;
  /// Offline-income price (kept at the cap); its parent carries the button image.
  Ref<Text> offlinePrice;
  /// Percent and "%"; its first child text is the level caption, "MAX" at the cap.
  Ref<Text> offlinePercentText;
  /// Scene data; the offline-income price is this x (level + 1)^6.
  Amount basePriceOfflinePercent = Amount(750);
  /// Price of the next offline-income level.
  Amount priceOfflineEarning;

  /// Shots per second: 0.5 x level + 2.
  float fireRate = 2;
  /// Level of the fire-rate upgrade, capped at 21; the fire-rate quests copy it.
  int32_t fireRateLevel = 0;
  /// Scene data; the fire-rate price is this x (level + 1)^4.
  Amount basePriceFireRate = Amount(50);
  /// Price of the next fire-rate level.
  Amount priceFireRate;
  /// Fire-rate price, "MAX" at the cap; its parent carries the button image.
  Ref<Text> fireRatePrice;
  /// Rate and " /sec"; its first child text is the level caption.
  Ref<Text> fireRatePieces;

  /// Amount of the offline reward; two levels up is the offline-reward panel.
  Ref<Text> offlineIncomeText;
  /// Falling speed factor of the blocks, 0.2..0.6.
  float blockSpeed = 0.25f;

  /// Registers `_instance`.
  void Awake() override;
  /// Loads money and levels, shows the panel and starts the four routines.
  void Start() override;
  /// Steps the quest rows whose panel is hidden, so they count, lock and
  /// copy levels exactly as if it were open.
  void Update() override;
  /// Going to the background saves everything.
  void OnApplicationPause(bool paused) override;
  /// Losing the focus saves everything.
  void OnApplicationFocus(bool focused) override;
  /// Quitting saves everything.
  void OnApplicationQuit() override;

  /// Writes "MONEY"; callers that pay or spend put it in the transaction
  /// of what they paid for. Does nothing before the money is loaded.
  void WriteMoney();
  /// Writes every quest row's progress; nothing before the rows are loaded.
  void WriteQuestProgress();
  /// Money, the level bar's counter and the quest progress, in one transaction.
  void SaveProgress();

  /// Adds `m` (negative for a purchase) and refreshes both money labels.
  void AddMoney(Amount m);

  /// The six upgrade buttons: buy one level when affordable and below the cap.
  void UpgradeMaxBallNum();
  void UpgradeBallDamage();
  void UpgradeTapDamage();
  void UpgradeBallSpeed();
  void UpgradeOfflineIncome();
  void UpgradeFireRate();

  /// Recompute one row's price and value from its level and show them.
  void SetMaxBallNum();
  void SetBallDamage();
  void SetTapDamage();
  void SetBallSpeed();
  void SetOfflineIncome();
  void SetFireRate();

  /// The block-speed slider: 0.2 at 0 to 0.6 at 1, `s` held within 0..1.
  void SetBlockSpeed(float s);

  /// Colours each row's button grey when its price is above `money`, gold
  /// otherwise; does nothing while the upgrade panel is hidden.
  void UpgradeButtonDisableCheck();

  /// Raised after a purchase was saved, with the row's index in kUpgrades.
  Event<int> onUpgradeBought;
  /// What a row's next-level caption (the value label's child text named
  /// "Next") shows: the value now and after the next level ("11 -> 12",
  /// "6.5 -> 6.7 m/s"), nothing at the cap.
  static std::string NextValueCaption(const std::string& now, const std::string& next, bool atCap);

  /// The shared display helpers, offered here under their usual names.
  static std::string GetSuffix(Amount num);
  static Amount DecPow(Amount num, int32_t p);
  static Amount DMin(Amount d1, Amount d2);
  static Amount DMax(Amount d1, Amount d2);

  /// Ball damage at upgrade level `level` (jumps at every multiple of 15).
  static int32_t BallDamageForLevel(int32_t level);
  /// Offline income for `minutes` away, counting at most `capMinutes`, from
  /// the current damage, fire rate, player level and offline percentage.
  Amount OfflineReward(int32_t minutes, int32_t capMinutes) const;

  // Routines started by Start, public so that tests can see them run.
  /// Writes money and the level bar's counter every 10 s.
  Routine SaveRoutine();
  /// Runs UpgradeButtonDisableCheck now and every 0.5 s.
  Routine UpgradeButtonDisableRoutine();
  /// The offline reward: pays for the time since the last stamp (once).
  Routine GetDay();
  /// Loads the quest rows after 0.5 s, then saves their progress every 7 s.
  Routine QuestRoutine();

 private:
  /// Reads "MONEY"; a text that cannot be read is backed up and play starts
  /// from 0, a negative amount is refused.
  void LoadMoney();
  /// The upgrade whose level lives in `level`.
  static const Upgrade& UpgradeOf(int32_t Statistics::*level);
  /// The highest level `upgrade` may reach or load: its cap, else kMaxUncappedLevel.
  static int32_t HighestLevel(const Upgrade& upgrade);
  /// One purchase: refuses unless affordable and below the highest level;
  /// stores the new level with the money that paid for it.
  void Buy(const Upgrade& upgrade);
  /// Recomputes an upgrade's price and value from its level and shows them.
  void Show(const Upgrade& upgrade);
  /// Writes money and the level bar's counter (the ten-second save).
  void WriteMoneyAndCounter();

  /// Set once Start has loaded the money: saving before would write 0.
  bool moneyLoaded_ = false;
  /// Set once the quest rows are loaded: saving before would zero them.
  bool questsLoaded_ = false;
};
