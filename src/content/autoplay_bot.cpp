#include "content/autoplay_bot.h"

#include <algorithm>
#include <array>

#include "adnetworks/ad_networks_manager.h"
#include "adnetworks/loading_screen_popup.h"
#include "economy/ads.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/input/input_system.h"
#include "platform/input/synthetic_input.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/services/simulated_ads/house_ad_screen.h"
#include "platform/services/simulated_ads/simulated_ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "play/button_group.h"
#include "play/game_manager.h"
#include "play/player.h"
#include "play/resolve_bug.h"

namespace {

/// The finger follows a moving block only when it has drifted this far (pixels).
constexpr float kFollowSlack = 3;
/// The finger never holds closer to the cannon than this share of the way.
constexpr float kLowestAlong = 0.25f;
/// Frames after lowering the finger before it tries the block itself again.
constexpr int32_t kRetryFrames = 30;
/// Holding in the bottom fifth of the screen does not aim; stay this far above it.
constexpr float kAimFloorMargin = 12;

bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

void AutoplayBot::Update() {
  InputSystem* input = InputSystem::current();
  if (!input) return;
  // One thing at a time: wait until what was sent has reached the game.
  if (input->pointer().pendingCount() > 0) return;
  if (finger_ == Finger::Tapping) finger_ = Finger::Up;

  float now = Time::unscaledTime();
  if (WatchingAd()) return;
  if (GameObject* panel = OpenPanel()) {
    ContinuePanel(panel);
    return;
  }
  panel_ = nullptr;

  if (now >= nextShopAt_) {
    nextShopAt_ = now + shopInterval;
    if (Shop()) return;
  }

  GameObject* tapped = TapTarget();
  if (tapped && now >= nextTapAt_ && tapped->transform()->position().y < tapLine) {
    Vector2 at;
    if (ToScreen(tapped->transform()->position(), at) && at.y > 0 && at.y < static_cast<float>(Screen::height())) {
      nextTapAt_ = now + tapInterval;
      actions_.blockTaps += 1;
      TapBlock(at);
      return;
    }
  }
  if (GameObject* target = AimTarget()) Aim(target);
  else LiftFinger();
}

bool AutoplayBot::WatchingAd() {
  SimulatedAdNetwork* network = World::Current().GetSystem<SimulatedAdNetwork>();
  HouseAdScreen* screen = network ? network->screen() : nullptr;
  if (screen) {
    LiftFinger();
    if (!screen->isCloseShown()) {
      adCloseSeenAt_ = -1;
      return true;
    }
    // A player sees the close button before pressing it.
    float now = Time::unscaledTime();
    if (adCloseSeenAt_ < 0) adCloseSeenAt_ = now;
    Vector2 centre;
    if (now >= adCloseSeenAt_ + panelDelay && ButtonCentre(screen->closeButton(), centre)) {
      actions_.adCloses += 1;
      adCloseSeenAt_ = -1;
      TapAt(centre);
    }
    return true;
  }
  LoadingScreenPopup* popup = LoadingScreenPopup::instance();
  if (popup && popup->State()) {
    LiftFinger();
    return true;
  }
  return false;
}

bool AutoplayBot::TakeVideoOffer() {
  float now = Time::unscaledTime();
  if (now < nextVideoAt_) return false;
  AdNetworks::AdNetworksManager* ads = AdNetworks::AdNetworksManager::instance();
  if (!ads || !ads->IsInitialized() || !ads->RewardedVideoLoaded("")) return false;
  Button* offer = nullptr;
  FindObjectsOfType(offerLists_);
  for (ResolveBug* offers : offerLists_)
    if (Shown(offers->b)) offer = offers->b->GetComponent<Button>();
  Statistics* stats = Statistics::_instance.get();
  Amount price;
  if (!offer && ADs::_instance && ADs::_instance->adMoneyText && stats && CheapestPriceAbove(stats->money, price) &&
      ADs::VideoOffer() >= price - stats->money)
    offer = ADs::_instance->adMoneyText->gameObject()->GetComponentInParent<Button>();
  Vector2 centre;
  if (!offer || !ButtonCentre(offer, centre)) return false;
  nextVideoAt_ = now + videoInterval;
  actions_.videoPresses += 1;
  TapAt(centre);
  return true;
}

bool AutoplayBot::CheapestPriceAbove(Amount money, Amount& price) const {
  Statistics* stats = Statistics::_instance.get();
  if (!stats) return false;
  struct Row {
    const Amount& price;
    int32_t level;
    int32_t cap;
  };
  const Row rows[] = {{stats->priceBallNum, stats->maxBallNumLevel, Statistics::kMaxBallNumCap},
                      {stats->priceBallDamage, stats->damageLevel, 0},
                      {stats->priceTapDamage, stats->tapDamageLevel, 0},
                      {stats->priceBallSpeed, stats->ballSpeedLevel, Statistics::kBallSpeedCap},
                      {stats->priceOfflineEarning, stats->offlineLevel, Statistics::kOfflineCap},
                      {stats->priceFireRate, stats->fireRateLevel, Statistics::kFireRateCap}};
  bool found = false;
  for (const Row& row : rows) {
    if ((row.cap > 0 && row.level >= row.cap) || !(money < row.price)) continue;
    if (!found || row.price < price) price = row.price;
    found = true;
  }
  return found;
}

GameObject* AutoplayBot::OpenPanel() const {
  if (LevelBar* bar = LevelBar::_instance.get()) {
    if (Shown(bar->gameOverPanel)) return bar->gameOverPanel.get();
    if (Shown(bar->upgradePanel)) return bar->upgradePanel.get();
  }
  if (Statistics* stats = Statistics::_instance.get()) {
    // The offline-reward panel is two levels above its amount label.
    if (stats->offlineIncomeText) {
      Transform* label = stats->offlineIncomeText->transform();
      Transform* parent = label->parent();
      Transform* panel = parent ? parent->parent() : nullptr;
      if (panel && panel->gameObject()->activeInHierarchy()) return panel->gameObject();
    }
  }
  return nullptr;
}

void AutoplayBot::ContinuePanel(GameObject* panel) {
  float now = Time::unscaledTime();
  if (panel_.get() != panel) {
    // A player reads the panel before tapping.
    panel_ = panel;
    panelSeenAt_ = now;
    panelTries_ = 0;
    LiftFinger();
    return;
  }
  if (now < panelSeenAt_ + panelDelay) return;
  std::vector<Button*> buttons;
  for (Button* button : panel->GetComponentsInChildren<Button>())
    if (button->IsInteractable()) buttons.push_back(button);
  if (buttons.empty()) return;
  // Try the panel's buttons in turn, first to last: one that leaves the
  // panel open (an offer that needs more than a tap) is passed over on the
  // next try.
  Button* button = PanelButton(panel, buttons, panelTries_);
  Vector2 centre;
  panelTries_ += 1;
  panelSeenAt_ = now;
  if (!ButtonCentre(button, centre)) return;
  actions_.panelPresses += 1;
  TapAt(centre);
}

bool AutoplayBot::Shop() {
  if (Button* collect = FullQuestButton()) {
    Pressed pressed = PressOrSeek(collect);
    if (pressed == Pressed::Button) actions_.questPresses += 1;
    // Another row may be full too, or the tab just opened shows the button:
    // look again soon (and then give the field back).
    if (pressed != Pressed::Nothing) nextShopAt_ = Time::unscaledTime() + 0.25f;
    return pressed != Pressed::Nothing;
  }
  // A tab's panel over the field (the quests): back to the first tab, the
  // one the game opens with, to play on.
  Vector2 middle(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
  if (OverInterface(middle)) {
    FindObjectsOfType(groups_);
    for (buttonGroup* group : groups_) {
      Vector2 centre;
      Button* first = group->buttons.empty() || !group->buttons.front() ? nullptr
                                                                         : group->buttons.front()->GetComponent<Button>();
      if (first && ButtonCentre(first, centre)) {
        actions_.tabPresses += 1;
        TapAt(centre);
        return true;
      }
    }
  }
  if (TakeVideoOffer()) return true;
  if (Button* buy = UpgradeToBuy()) {
    Pressed pressed = PressOrSeek(buy);
    if (pressed == Pressed::Button) {
      actions_.upgradePresses += 1;
      UpgradePressed();
    }
    if (pressed == Pressed::Tab) nextShopAt_ = Time::unscaledTime() + 0.25f;
    return pressed != Pressed::Nothing;
  }
  return false;
}

Button* AutoplayBot::PanelButton(GameObject*, const std::vector<Button*>& buttons, int32_t tries) {
  return buttons[static_cast<size_t>(tries) % buttons.size()];
}

AutoplayBot::Pressed AutoplayBot::PressOrSeek(Button* button) {
  Vector2 centre;
  if (ButtonCentre(button, centre)) {
    TapAt(centre);
    return Pressed::Button;
  }
  // The button is on a hidden tab: look at the tabs one after the other.
  std::vector<Button*>& tabs = tabs_;
  tabs.clear();
  FindObjectsOfType(groups_);
  for (buttonGroup* group : groups_)
    for (const Ref<GameObject>& tab : group->buttons)
      if (tab)
        if (Button* tabButton = tab->GetComponent<Button>()) tabs.push_back(tabButton);
  for (size_t i = 0; i < tabs.size(); ++i) {
    Button* tab = tabs[static_cast<size_t>(nextTab_++) % tabs.size()];
    if (ButtonCentre(tab, centre)) {
      actions_.tabPresses += 1;
      TapAt(centre);
      return Pressed::Tab;
    }
  }
  return Pressed::Nothing;
}

Button* AutoplayBot::FullQuestButton() const {
  Statistics* stats = Statistics::_instance.get();
  if (!stats) return nullptr;
  for (const Ref<Level>& row : stats->levels) {
    if (!row || !row->isUnlocked || row->rewardCollected || row->FillFraction() < 1) continue;
    if (row->button) return row->button.get();
  }
  return nullptr;
}

Button* AutoplayBot::CheapestUpgradeButton() const {
  Statistics* stats = Statistics::_instance.get();
  if (!stats) return nullptr;
  const Statistics::Upgrade* best = nullptr;
  for (const Statistics::Upgrade& upgrade : Statistics::kUpgrades) {
    const Amount& price = stats->*upgrade.price;
    const bool atCap = upgrade.cap >= 0 && stats->*upgrade.level >= upgrade.cap;
    if (!(stats->*upgrade.priceLabel) || atCap || price > stats->money) continue;
    if (!best || price < stats->*best->price) best = &upgrade;
  }
  // The price label sits on the row's buy button.
  return best ? (stats->*best->priceLabel)->gameObject()->GetComponentInParent<Button>() : nullptr;
}

GameObject* AutoplayBot::LowestBlock() const {
  GameManager* gm = GameManager::_instance.get();
  if (!gm) return nullptr;
  GameObject* lowest = nullptr;
  float lowestY = 0;
  for (const Ref<GameObject>& block : gm->blocks) {
    GameObject* object = block.get();
    if (!object || !object->activeInHierarchy()) continue;
    float y = object->transform()->position().y;
    if (!lowest || y < lowestY) {
      lowest = object;
      lowestY = y;
    }
  }
  return lowest;
}

void AutoplayBot::Aim(GameObject* target) {
  Player* player = Player::_instance.get();
  Vector2 cannon, block;
  if (!player || !ToScreen(player->transform()->position(), cannon) ||
      !ToScreen(target->transform()->position(), block)) {
    LiftFinger();
    return;
  }
  // Any point on the line from the cannon through the block aims the same.
  // Begin the hold half-way, away from the block (a press on a block taps
  // it and keeps the cannon still while the finger stays on it), then follow
  // the block itself. Where the interface covers that point (the game stops
  // aiming there, as the pointer's over-interface flag shows), hold lower on
  // the line, and try the block itself again now and then.
  static constexpr float kStart[] = {0.5f, 0.35f, 0.25f, 0.15f};
  if (finger_ == Finger::Up || target != aimTarget_.get()) {
    aimTarget_ = target;
    along_ = 1;
    sinceLowered_ = 0;
  }
  if (finger_ == Finger::Up) {
    fingerAt_ = FreeAimPoint(cannon, block, kStart);
    finger_ = Finger::Aiming;
    actions_.aimHolds += 1;
    SyntheticInput::Press(fingerAt_);
    return;
  }
  if (EventSystem::IsPointerOverUI() && along_ > kLowestAlong) {
    along_ = std::max(kLowestAlong, along_ * 0.75f);
    sinceLowered_ = 0;
  } else if (along_ < 1 && ++sinceLowered_ >= kRetryFrames) {
    along_ = std::min(1.0f, along_ / 0.75f);
    sinceLowered_ = 0;
  }
  Vector2 point = AimPoint(cannon, block, along_);
  if ((point - fingerAt_).sqrMagnitude() <= kFollowSlack * kFollowSlack) return;
  fingerAt_ = point;
  SyntheticInput::Move(point);
}

template <size_t N>
Vector2 AutoplayBot::FreeAimPoint(Vector2 cannon, Vector2 target, const float (&fractions)[N]) const {
  for (float along : fractions) {
    Vector2 point = AimPoint(cannon, target, along);
    if (!OverInterface(point)) return point;
  }
  return AimPoint(cannon, target, fractions[N - 1]);
}

bool AutoplayBot::OverInterface(Vector2 screen) {
  CanvasSystem* canvases = CanvasSystem::current();
  return canvases && canvases->Raycast(screen) != nullptr;
}

void AutoplayBot::LiftFinger() {
  if (finger_ == Finger::Up) return;
  SyntheticInput::Release();
  finger_ = Finger::Up;
}

void AutoplayBot::TapAt(Vector2 screen) {
  LiftFinger();
  SyntheticInput::Tap(screen);
  finger_ = Finger::Tapping;
}

bool AutoplayBot::ButtonCentre(Button* button, Vector2& centre) {
  if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return false;
  auto* rect = button->GetComponent<RectTransform>();
  if (!rect) return false;
  std::array<Vector3, 4> corners = rect->GetWorldCorners();
  centre = ((corners[0] + corners[2]) * 0.5f).xy();
  if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(Screen::width()) ||
      centre.y >= static_cast<float>(Screen::height()))
    return false;
  // Only a button the player can see: nothing else on top of it there.
  CanvasSystem* canvases = CanvasSystem::current();
  Graphic* top = canvases ? canvases->Raycast(centre) : nullptr;
  return top && top->gameObject()->GetComponentInParent<Button>() == button;
}

bool AutoplayBot::ToScreen(Vector3 world, Vector2& screen) {
  Camera* camera = Camera::main();
  if (!camera) return false;
  screen = camera->WorldToScreenPoint(world).xy();
  return true;
}

Vector2 AutoplayBot::AimPoint(Vector2 cannon, Vector2 target, float along) const {
  float width = static_cast<float>(Screen::width());
  float height = static_cast<float>(Screen::height());
  // Where a hold aims: above the bottom fifth, inside the screen.
  float minX = screenMargin, maxX = width - screenMargin;
  float minY = static_cast<float>((Screen::height() / 10) * 2) + kAimFloorMargin, maxY = height - screenMargin;
  Vector2 d = target - cannon;
  // The part [lo, hi] of the line cannon + t d that lies in that box.
  float lo = 0, hi = along;
  auto clip = [&](float start, float delta, float min, float max) {
    if (delta == 0) {
      if (start < min || start > max) hi = -1;
      return;
    }
    float a = (min - start) / delta, b = (max - start) / delta;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  };
  clip(cannon.x, d.x, minX, maxX);
  clip(cannon.y, d.y, minY, maxY);
  if (lo <= hi) return cannon + d * hi;
  // The block is too low to aim at (it is tapped instead): hold above it.
  return {std::clamp(target.x, minX, maxX), minY};
}
