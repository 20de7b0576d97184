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
#include "platform/engine/preference_store.h"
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

/// Price rules: the base price times a power of the next level.
Amount CubeHalf(const Amount& B, int32_t L) {
  return B * AmountDisplay::DecPow(Amount(L + 1), 3) / Amount(2);
}
Amount Cube(const Amount& B, int32_t L) { return B * AmountDisplay::DecPow(Amount(L + 1), 3); }
Amount Fourth(const Amount& B, int32_t L) { return B * AmountDisplay::DecPow(Amount(L + 1), 4); }
Amount Sixth(const Amount& B, int32_t L) { return B * AmountDisplay::DecPow(Amount(L + 1), 6); }
/// Tap damage: B (L+1)^2 + B/2 L^2, and another B (L+1)^2 from level 11.
Amount TapPrice(const Amount& B, int32_t L) {
  Amount price =
      B * AmountDisplay::DecPow(Amount(L + 1), 2) + (B / Amount(2)) * AmountDisplay::DecPow(Amount(L), 2);
  if (L >= 11) price = price + B * AmountDisplay::DecPow(Amount(L + 1), 2);
  return price;
}

}  // namespace

const std::array<Statistics::Upgrade, 6> Statistics::kUpgrades = {{
    {"MaxBallNum", kMaxBallNumKey, kMaxBallNumCap, Upgrade::MaxShows::onPrice, &Statistics::maxBallNumLevel,
     &Statistics::basePriceMaxBallNum, &Statistics::priceBallNum, &Statistics::maxBallPrice,
     &Statistics::maxBallPieces, CubeHalf,
     [](Statistics& s, int32_t L) {
       s.maxBallNum = L + 10;
       return std::to_string(s.maxBallNum);
     },
     &Statistics::UpgradeMaxBallNum},
    {"BallDamage", kBallDamageKey, -1, Upgrade::MaxShows::onPrice, &Statistics::damageLevel,
     &Statistics::basePriceBallDamage, &Statistics::priceBallDamage, &Statistics::ballDamagePrice,
     &Statistics::ballDamagePieces, Cube,
     [](Statistics& s, int32_t L) {
       s.ballDamage = Amount(BallDamageForLevel(L));
       return s.ballDamage.ToString();
     },
     &Statistics::UpgradeBallDamage},
    {"TapDamage", kTapDamageKey, -1, Upgrade::MaxShows::onPrice, &Statistics::tapDamageLevel,
     &Statistics::basePriceTapDamage, &Statistics::priceTapDamage, &Statistics::tapDamagePrice,
     &Statistics::tapDamagePieces, TapPrice,
     [](Statistics& s, int32_t L) {
       s.tapDamage = Amount(L + L / 4 + 1);
       return s.tapDamage.ToString();
     },
     &Statistics::UpgradeTapDamage},
    {"BallSpeed", kBallSpeedKey, kBallSpeedCap, Upgrade::MaxShows::onPrice, &Statistics::ballSpeedLevel,
     &Statistics::basePriceBallSpeed, &Statistics::priceBallSpeed, &Statistics::ballSpeedPrice,
     &Statistics::ballSpeedPieces, Fourth,
     [](Statistics& s, int32_t L) {
       s.ballSpeed = static_cast<float>(L) / 5.0f + 6.5f;
       return ShortFloat(s.ballSpeed) + " m/s";
     },
     &Statistics::UpgradeBallSpeed},
    // At the cap the offline row keeps its price and says "MAX" on its caption.
    {"OfflineIncome", kOfflineKey, kOfflineCap, Upgrade::MaxShows::onCaption, &Statistics::offlineLevel,
     &Statistics::basePriceOfflinePercent, &Statistics::priceOfflineEarning, &Statistics::offlinePrice,
     &Statistics::offlinePercentText, Sixth,
     [](Statistics& s, int32_t L) {
       s.offlinePercent = 5 * L;
       return std::to_string(s.offlinePercent) + "%";
     },
     &Statistics::UpgradeOfflineIncome},
    {"FireRate", kFireRateKey, kFireRateCap, Upgrade::MaxShows::onPrice, &Statistics::fireRateLevel,
     &Statistics::basePriceFireRate, &Statistics::priceFireRate, &Statistics::fireRatePrice,
     &Statistics::fireRatePieces, Fourth,
     [](Statistics& s, int32_t L) {
       s.fireRate = 0.5f * static_cast<float>(L) + 2.0f;
       return ShortFloat(s.fireRate) + " /sec";
     },
     &Statistics::UpgradeFireRate},
}};

void Statistics::Awake() { _instance = this; }

void Statistics::Start() {
  LoadMoney();
  moneyLoaded_ = true;
  // A level outside its range (a damaged or edited save) falls back to 0.
  for (const Upgrade& upgrade : kUpgrades) this->*upgrade.level = PlayerPrefs::LoadInt(upgrade.key, 0, 0, HighestLevel(upgrade));

  AddMoney(Amount(0));
  for (const Upgrade& upgrade : kUpgrades) Show(upgrade);
  BallColorUnlock::Apply();

  StartCoroutine(SaveRoutine());
  StartCoroutine(GetDay());
  StartCoroutine(UpgradeButtonDisableRoutine());
  StartCoroutine(QuestRoutine());
}

void Statistics::LoadMoney() {
  const std::string stored = PlayerPrefs::LoadString(kMoneyKey, "0");
  if (Amount::TryParse(stored, money)) {
    if (!money.IsNegative()) return;
    Log::Warning(std::string("Preference \"") + kMoneyKey + "\" holds " + stored + ", below 0; using 0");
    money = Amount(0);
    return;
  }
  // Keep the unreadable text where a later fix can recover it; the periodic
  // save will soon overwrite "MONEY" with the money of this run.
  PlayerPrefs::SetString(kMoneyBackupKey, stored);
  Log::Warning("Stored money " + Log::Quote(stored) + " cannot be read; kept under " + kMoneyBackupKey +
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

const Statistics::Upgrade& Statistics::UpgradeOf(int32_t Statistics::*level) {
  for (const Upgrade& upgrade : kUpgrades)
    if (upgrade.level == level) return upgrade;
  return kUpgrades[0];  // unreachable: every level field has its row
}

int32_t Statistics::HighestLevel(const Upgrade& upgrade) {
  return upgrade.cap >= 0 ? upgrade.cap : kMaxUncappedLevel;
}

void Statistics::Buy(const Upgrade& upgrade) {
  int32_t& level = this->*upgrade.level;
  if (money < this->*upgrade.price) return;
  if (level >= HighestLevel(upgrade)) return;
  // The level and the money that paid for it reach the save together.
  PreferenceStore::Transaction purchase(PlayerPrefs::Store());
  AddMoney(-(this->*upgrade.price));
  level += 1;
  Show(upgrade);
  PlayerPrefs::SetInt(upgrade.key, level);
  WriteMoney();
  // A price the money no longer reaches turns grey at once, not at the next check.
  UpgradeButtonDisableCheck();
  onUpgradeBought.Invoke(static_cast<int>(&upgrade - kUpgrades.data()));
}

std::string Statistics::NextValueCaption(const std::string& now, const std::string& next, bool atCap) {
  if (atCap) return std::string();
  // A unit both values share is said once, at the end: "6.5 -> 6.7 m/s".
  const size_t unit = next.rfind(' ');
  const bool shared = unit != std::string::npos && now.size() > next.size() - unit &&
                      now.compare(now.size() - (next.size() - unit), std::string::npos, next, unit) == 0;
  return (shared ? now.substr(0, now.size() - (next.size() - unit)) : now) + " -> " + next;
}

void Statistics::Update() {
  // Rows on an open panel are stepped by the engine; stepping a row twice
  // in a frame changes nothing.
  for (const Ref<Level>& row : levels)
    if (row && !row->isActiveAndEnabled()) row->Update();
}

void Statistics::OnApplicationPause(bool paused) {
  if (paused) SaveProgress();
}

void Statistics::OnApplicationFocus(bool focused) {
  if (!focused) SaveProgress();
}

void Statistics::OnApplicationQuit() { SaveProgress(); }

void Statistics::WriteMoney() {
  if (moneyLoaded_) PlayerPrefs::SetString(kMoneyKey, money.ToString());
}

void Statistics::WriteMoneyAndCounter() {
  WriteMoney();
  if (moneyLoaded_ && LevelBar::_instance) PlayerPrefs::SetInt(kDestroyedBlocksKey, LevelBar::_instance->destroyedBlocks);
}

void Statistics::WriteQuestProgress() {
  if (!questsLoaded_) return;
  for (const Ref<Level>& row : levels)
    if (row) PlayerPrefs::SetInt(row->ProgressionKey(), row->progression);
}

void Statistics::SaveProgress() {
  PreferenceStore::Transaction save(PlayerPrefs::Store());
  WriteMoneyAndCounter();
  WriteQuestProgress();
}

void Statistics::Show(const Upgrade& upgrade) {
  const int32_t L = this->*upgrade.level;
  const bool atCap = L == upgrade.cap;
  Amount& price = this->*upgrade.price;
  price = upgrade.priceRule(this->*upgrade.basePrice, L);
  const Ref<Text>& valueLabel = this->*upgrade.valueLabel;
  SetText(this->*upgrade.priceLabel,
          atCap && upgrade.maxShows == Upgrade::MaxShows::onPrice ? kMax : GetSuffix(price));
  // The next level's value first: the rule sets the stat, so the current
  // level's call comes last and leaves the stat as it is.
  const std::string next = atCap ? std::string() : upgrade.valueRule(*this, L + 1);
  const std::string now = upgrade.valueRule(*this, L);
  SetText(valueLabel, now);
  if (valueLabel)
    if (Transform* caption = valueLabel->transform()->Find("Next"))
      if (Text* text = caption->gameObject()->GetComponent<Text>()) text->text = NextValueCaption(now, next, atCap);
  ShowCaption(valueLabel, L, atCap && upgrade.maxShows == Upgrade::MaxShows::onCaption);
}

void Statistics::UpgradeMaxBallNum() { Buy(UpgradeOf(&Statistics::maxBallNumLevel)); }
void Statistics::UpgradeBallDamage() { Buy(UpgradeOf(&Statistics::damageLevel)); }
void Statistics::UpgradeTapDamage() { Buy(UpgradeOf(&Statistics::tapDamageLevel)); }
void Statistics::UpgradeBallSpeed() { Buy(UpgradeOf(&Statistics::ballSpeedLevel)); }
void Statistics::UpgradeOfflineIncome() { Buy(UpgradeOf(&Statistics::offlineLevel)); }
void Statistics::UpgradeFireRate() { Buy(UpgradeOf(&Statistics::fireRateLevel)); }

void Statistics::SetMaxBallNum() { Show(UpgradeOf(&Statistics::maxBallNumLevel)); }
void Statistics::SetBallDamage() { Show(UpgradeOf(&Statistics::damageLevel)); }
void Statistics::SetTapDamage() { Show(UpgradeOf(&Statistics::tapDamageLevel)); }
void Statistics::SetBallSpeed() { Show(UpgradeOf(&Statistics::ballSpeedLevel)); }
void Statistics::SetOfflineIncome() { Show(UpgradeOf(&Statistics::offlineLevel)); }
void Statistics::SetFireRate() { Show(UpgradeOf(&Statistics::fireRateLevel)); }

void Statistics::SetBlockSpeed(float s) { blockSpeed = Mathf::Lerp(0.2f, 0.6f, s); }

void Statistics::UpgradeButtonDisableCheck() {
  if (!upgradeHolder || !upgradeHolder->activeInHierarchy()) return;
  for (const Upgrade& upgrade : kUpgrades)
    ColourButton(this->*upgrade.priceLabel, this->*upgrade.price, money);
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
    PreferenceStore::Transaction save(PlayerPrefs::Store());
    WriteMoneyAndCounter();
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
  // The reward and the stamp that says it was paid reach the save together.
  PreferenceStore::Transaction payout(PlayerPrefs::Store());
  if (!PlayerPrefs::HasKey(kOldLoginTimeKey) || offlinePercent == 0) {
    PlayerPrefs::SetString(kOldLoginTimeKey, nowText);
    co_return;
  }
  const std::string stored = PlayerPrefs::GetString(kOldLoginTimeKey);
  std::chrono::local_seconds stamp;
  if (!LocalClock::TryParse(stored, stamp)) {
    // Left in place, an unreadable stamp would stop offline income for good.
    Log::Warning("Stored login time " + Log::Quote(stored) + " cannot be read; replaced by " + nowText);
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
  WriteMoney();
  // The offline panel's video pays the amount of up to six hours.
  if (ADs::_instance) ADs::_instance->moneyToAdd = OfflineReward(M, kOfflineVideoCapMinutes);
}

Routine Statistics::QuestRoutine() {
  co_await WaitForSeconds(0.5f);
  for (const Ref<Level>& row : levels)
    if (row) row->Setup();
  questsLoaded_ = true;
  co_await WaitForSeconds(1);
  while (true) {
    {
      PreferenceStore::Transaction save(PlayerPrefs::Store());
      WriteQuestProgress();
    }
    co_await WaitForSeconds(7);
  }
}
