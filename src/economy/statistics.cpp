#include "economy/statistics.h"

#include <charconv>
#include <chrono>
#include <climits>
#include <string>

#include "economy/ads.h"
#include "economy/amount_display.h"
#include "economy/ball_color_unlock.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/local_clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/mathf.h"
#include "platform/engine/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {

constexpr const char* kOldLoginTimeKey = "OLD_LOGIN_TIME";
constexpr const char* kMax = "MAX";
/// Affordability colours of the upgrade buttons.
constexpr Color kUnaffordable = Color(0.5f, 0.5f, 0.5f, 1);
constexpr Color kAffordable = Color(240 / 255.0f, 207 / 255.0f, 34 / 255.0f, 1);
/// Minutes the offline reward counts at most, and what the offline video offers.
constexpr int32_t kOfflineCapMinutes = 720;
/// The offline panel's video offer counts at most six hours.
constexpr int32_t kOfflineVideoCapMinutes = 360;
/// Minutes below which a return pays nothing (and keeps the old stamp).
constexpr double kOfflineMinMinutes = 3;

void SetText(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

/// The level caption of a row: the first text element below the value label.
Text* LevelCaption(const Ref<Text>& valueLabel) {
  if (!valueLabel) return nullptr;
  for (Transform* child : valueLabel->transform()->children())
    if (Text* caption = child->gameObject()->GetComponentInChildren<Text>(true)) return caption;
  return nullptr;
}

/// Shows the level caption "L lv", or "MAX" on it when `maxOnCaption`.
void ShowCaption(const Ref<Text>& valueLabel, int32_t level, bool maxOnCaption) {
  if (Text* caption = LevelCaption(valueLabel)) caption->text = maxOnCaption ? kMax : std::to_string(level) + " lv";
}

/// A float in its shortest text form (6.7, 12.5, 2).
std::string ShortFloat(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

/// The upgrade button of a row: the image on its price label or nearest above it.
void ColourButton(const Ref<Text>& priceLabel, const Amount& price, const Amount& money) {
  if (!priceLabel) return;
  if (Image* image = priceLabel->gameObject()->GetComponentInParent<Image>())
    image->color = price > money ? kUnaffordable : kAffordable;
}

}  // namespace

void Statistics::Awake() { _instance = this; }

void Statistics::Start() {
  LoadMoney();
  maxBallNumLevel = PlayerPrefs::GetInt(kMaxBallNumKey, 0);
  damageLevel = PlayerPrefs::GetInt(kBallDamageKey, 0);
  tapDamageLevel = PlayerPrefs::GetInt(kTapDamageKey, 0);
  ballSpeedLevel = PlayerPrefs::GetInt(kBallSpeedKey, 0);
  offlineLevel = PlayerPrefs::GetInt(kOfflineKey, 0);
  fireRateLevel = PlayerPrefs::GetInt(kFireRateKey, 0);

  AddMoney(Amount(0));
  SetMaxBallNum();
  SetBallDamage();
  SetBallSpeed();
  SetOfflineIncome();
  SetTapDamage();
  SetFireRate();
  BallColorUnlock::Apply();

  StartCoroutine(SaveRoutine());
  StartCoroutine(GetDay());
  StartCoroutine(UpgradeButtonDisableRoutine());
  StartCoroutine(QuestRoutine());
}

void Statistics::LoadMoney() {
  const std::string stored = PlayerPrefs::GetString(kMoneyKey, "0");
  if (Amount::TryParse(stored, money)) return;
  // Keep the unreadable text where a later fix can recover it; the periodic
  // save will soon overwrite "MONEY" with the money of this run.
  PlayerPrefs::SetString(kMoneyBackupKey, stored);
  Log::Warning("Stored money \"" + stored + "\" cannot be read; kept under " + kMoneyBackupKey +
               ", starting from 0");
  money = Amount(0);
}

void Statistics::AddMoney(Amount m) {
  money = money + m;
  moneyString = money.ToString();
  SetText(moneyText, moneyString);
  SetText(moneyText, AmountDisplay::GroupedDisplay(money));
  SetText(moneySuffixText, AmountDisplay::GetSuffix(money));
}

void Statistics::Buy(Amount price, int32_t& level, int32_t cap, void (Statistics::*set)(), const char* key) {
  if (money < price) return;
  if (cap >= 0 && level >= cap) return;
  AddMoney(-price);
  level += 1;
  (this->*set)();
  PlayerPrefs::SetInt(key, level);
}

void Statistics::UpgradeMaxBallNum() {
  Buy(priceBallNum, maxBallNumLevel, kMaxBallNumCap, &Statistics::SetMaxBallNum, kMaxBallNumKey);
}
void Statistics::UpgradeBallDamage() {
  Buy(priceBallDamage, damageLevel, -1, &Statistics::SetBallDamage, kBallDamageKey);
}
void Statistics::UpgradeTapDamage() {
  Buy(priceTapDamage, tapDamageLevel, -1, &Statistics::SetTapDamage, kTapDamageKey);
}
void Statistics::UpgradeBallSpeed() {
  Buy(priceBallSpeed, ballSpeedLevel, kBallSpeedCap, &Statistics::SetBallSpeed, kBallSpeedKey);
}
void Statistics::UpgradeOfflineIncome() {
  Buy(priceOfflineEarning, offlineLevel, kOfflineCap, &Statistics::SetOfflineIncome, kOfflineKey);
}
void Statistics::UpgradeFireRate() {
  Buy(priceFireRate, fireRateLevel, kFireRateCap, &Statistics::SetFireRate, kFireRateKey);
}

void Statistics::SetMaxBallNum() {
  const int32_t L = maxBallNumLevel;
  priceBallNum = basePriceMaxBallNum * DecPow(Amount(L + 1), 3) / Amount(2);
  SetText(maxBallPrice, L == kMaxBallNumCap ? kMax : GetSuffix(priceBallNum));
  maxBallNum = L + 10;
  SetText(maxBallPieces, std::to_string(maxBallNum));
  ShowCaption(maxBallPieces, L, false);
}

void Statistics::SetBallDamage() {
  const int32_t L = damageLevel;
  priceBallDamage = basePriceBallDamage * DecPow(Amount(L + 1), 3);
  SetText(ballDamagePrice, GetSuffix(priceBallDamage));
  ballDamage = Amount(BallDamageForLevel(L));
  SetText(ballDamagePieces, ballDamage.ToString());
  ShowCaption(ballDamagePieces, L, false);
}

void Statistics::SetTapDamage() {
  const int32_t L = tapDamageLevel;
  const Amount B = basePriceTapDamage;
  priceTapDamage = B * DecPow(Amount(L + 1), 2) + (B / Amount(2)) * DecPow(Amount(L), 2);
  if (L >= 11) priceTapDamage = priceTapDamage + B * DecPow(Amount(L + 1), 2);
  SetText(tapDamagePrice, GetSuffix(priceTapDamage));
  tapDamage = Amount(L + L / 4 + 1);
  SetText(tapDamagePieces, tapDamage.ToString());
  ShowCaption(tapDamagePieces, L, false);
}

void Statistics::SetBallSpeed() {
  const int32_t L = ballSpeedLevel;
  priceBallSpeed = basePriceBallSpeed * DecPow(Amount(L + 1), 4);
  SetText(ballSpeedPrice, L == kBallSpeedCap ? kMax : GetSuffix(priceBallSpeed));
  ballSpeed = static_cast<float>(L) / 5.0f + 6.5f;
  SetText(ballSpeedPieces, ShortFloat(ballSpeed) + " m/s");
  ShowCaption(ballSpeedPieces, L, false);
}

void Statistics::SetOfflineIncome() {
  const int32_t L = offlineLevel;
  priceOfflineEarning = basePriceOfflinePercent * DecPow(Amount(L + 1), 6);
  SetText(offlinePrice, GetSuffix(priceOfflineEarning));
  offlinePercent = 5 * L;
  SetText(offlinePercentText, std::to_string(offlinePercent) + "%");
  ShowCaption(offlinePercentText, L, L == kOfflineCap);
}

void Statistics::SetFireRate() {
  const int32_t L = fireRateLevel;
  priceFireRate = basePriceFireRate * DecPow(Amount(L + 1), 4);
  SetText(fireRatePrice, L == kFireRateCap ? kMax : GetSuffix(priceFireRate));
  fireRate = 0.5f * static_cast<float>(L) + 2.0f;
  SetText(fireRatePieces, ShortFloat(fireRate) + " /sec");
  ShowCaption(fireRatePieces, L, false);
}

void Statistics::SetBlockSpeed(float s) { blockSpeed = Mathf::Lerp(0.2f, 0.6f, s); }

void Statistics::UpgradeButtonDisableCheck() {
  if (!upgradeHolder || !upgradeHolder->activeInHierarchy()) return;
  ColourButton(maxBallPrice, priceBallNum, money);
  ColourButton(ballDamagePrice, priceBallDamage, money);
  ColourButton(tapDamagePrice, priceTapDamage, money);
  ColourButton(ballSpeedPrice, priceBallSpeed, money);
  ColourButton(offlinePrice, priceOfflineEarning, money);
  ColourButton(fireRatePrice, priceFireRate, money);
}

std::string Statistics::GetSuffix(Amount num) { return AmountDisplay::GetSuffix(num); }
Amount Statistics::DecPow(Amount num, int32_t p) { return AmountDisplay::DecPow(num, p); }
Amount Statistics::DMin(Amount d1, Amount d2) { return AmountDisplay::DMin(d1, d2); }
Amount Statistics::DMax(Amount d1, Amount d2) { return AmountDisplay::DMax(d1, d2); }

int32_t Statistics::BallDamageForLevel(int32_t L) {
  return 110 * (L / 100) + 45 * (L / 60) + 2 * (L / 4) + 3 * (L / 8) + 3 * L - (L % 30) - (L % 15) + 1;
}

Amount Statistics::OfflineReward(int32_t minutes, int32_t capMinutes) const {
  const Amount F(static_cast<int32_t>(fireRate));
  const Amount L(LevelBar::_instance ? LevelBar::_instance->level : 0);
  return Amount::Round(DMin(Amount(minutes), Amount(capMinutes)) * ballDamage * F * L * Amount(offlinePercent) /
                       Amount(40));
}

Routine Statistics::SaveRoutine() {
  while (true) {
    co_await WaitForSeconds(10);
    PlayerPrefs::SetString(kMoneyKey, money.ToString());
    if (LevelBar::_instance) PlayerPrefs::SetInt(kDestroyedBlocksKey, LevelBar::_instance->destroyedBlocks);
  }
}

Routine Statistics::UpgradeButtonDisableRoutine() {
  while (true) {
    UpgradeButtonDisableCheck();
    co_await WaitForSeconds(0.5f);
  }
}

Routine Statistics::GetDay() {
  co_await NextFrame();  // LevelBar loads the level in its own start-up
  const std::chrono::local_seconds now = LocalClock::Current().Now();
  const std::string nowText = LocalClock::Format(now);
  if (!PlayerPrefs::HasKey(kOldLoginTimeKey) || offlinePercent == 0) {
    PlayerPrefs::SetString(kOldLoginTimeKey, nowText);
    co_return;
  }
  const std::string stored = PlayerPrefs::GetString(kOldLoginTimeKey);
  std::chrono::local_seconds stamp;
  if (!LocalClock::TryParse(stored, stamp)) {
    // Left in place, an unreadable stamp would stop offline income for good.
    Log::Warning("Stored login time \"" + stored + "\" cannot be read; replaced by " + nowText);
    PlayerPrefs::SetString(kOldLoginTimeKey, nowText);
    co_return;
  }
  const double minutes = std::chrono::duration<double, std::ratio<60>>(now - stamp).count();
  if (minutes < kOfflineMinMinutes) co_return;  // the older stamp stays: the next start counts from it

  if (offlineIncomeText) {
    Transform* panel = offlineIncomeText->transform()->parent();
    if (panel) panel = panel->parent();
    if (panel) panel->gameObject()->SetActive(true);
  }
  const int32_t M = minutes >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(minutes);
  const Amount reward = OfflineReward(M, kOfflineCapMinutes);
  AddMoney(reward);
  SetText(offlineIncomeText, GetSuffix(reward));
  Log::Info("OFFLINE REWARD " + std::to_string(M));
  PlayerPrefs::SetString(kOldLoginTimeKey, nowText);
  // The offline panel's video pays the amount of up to six hours.
  if (ADs::_instance) ADs::_instance->moneyToAdd = OfflineReward(M, kOfflineVideoCapMinutes);
}

Routine Statistics::QuestRoutine() {
  co_await WaitForSeconds(0.5f);
  for (const Ref<Level>& row : levels)
    if (row) row->Setup();
  co_await WaitForSeconds(1);
  while (true) {
    for (const Ref<Level>& row : levels)
      if (row) PlayerPrefs::SetInt(row->ProgressionKey(), row->progression);
    co_await WaitForSeconds(7);
  }
}
