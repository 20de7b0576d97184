#include "content/novice_bot.h"

#include <cstring>

#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "play/game_manager.h"

namespace {

/// How far beside a block a missed tap lands, in world units (a block is
/// about 0.55 wide): near enough to look like a try, far enough to miss.
constexpr float kMissOffset = 0.75f;

/// The panels' own buttons, the ones that carry on without a video.
bool IsCarryOn(const Button* button) {
  const std::string& name = button->gameObject()->name;
  return name == "Continue" || name == "Collect" || name == "Close";
}

}  // namespace

NoviceBot::NoviceBot() {
  // A person reads a panel and finds its button more slowly than the
  // expert, and clicks a mouse less often than a finger taps.
  panelDelay = 1.2f;
  tapInterval = 0.35f;
}

float NoviceBot::Uniform() { return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f); }

GameObject* NoviceBot::Glance() {
  GameManager* gm = GameManager::_instance.get();
  if (!gm) return nullptr;
  const float height = static_cast<float>(Screen::height());
  // Lower blocks catch the eye more: weight 1 at the top of the screen up
  // to 4 at the bottom.
  std::vector<std::pair<GameObject*, float>> seen;
  float total = 0;
  for (const Ref<GameObject>& block : gm->blocks) {
    GameObject* object = block.get();
    Vector2 at;
    if (!object || !object->activeInHierarchy() || !ToScreen(object->transform()->position(), at)) continue;
    if (at.y <= 0 || at.y >= height) continue;
    const float weight = 1 + 3 * (1 - at.y / height);
    seen.emplace_back(object, weight);
    total += weight;
  }
  if (seen.empty()) return nullptr;
  float pick = Uniform() * total;
  for (const auto& [object, weight] : seen) {
    if (pick < weight) return object;
    pick -= weight;
  }
  return seen.back().first;
}

GameObject* NoviceBot::AimTarget() {
  const float now = Time::unscaledTime();
  // A glance when it is time, or when the block looked at is gone.
  if (now >= nextGlanceAt_ || (!noticed_ && !aimed_)) {
    nextGlanceAt_ = now + glanceMin + (glanceMax - glanceMin) * Uniform();
    GameObject* seen = Glance();
    if (seen && seen != noticed_.get()) {
      noticed_ = seen;
      noticedAt_ = now;
    }
  }
  if (noticed_ && noticed_.get() != aimed_.get() && now >= noticedAt_ + reaction) aimed_ = noticed_;
  if (aimed_ && !aimed_->activeInHierarchy()) aimed_ = nullptr;
  return aimed_.get();
}

GameObject* NoviceBot::TapTarget() {
  GameObject* lowest = LowestBlock();
  if (!lowest || lowest->transform()->position().y >= tapLine) {
    low_ = nullptr;
    return nullptr;
  }
  const float now = Time::unscaledTime();
  if (lowest != low_.get()) {
    low_ = lowest;
    lowSeenAt_ = now;
  }
  return now >= lowSeenAt_ + reaction ? lowest : nullptr;
}

void NoviceBot::TapBlock(Vector2 screen) {
  Vector2 at = screen;
  if (Uniform() < missShare) {
    missedTaps_ += 1;
    // Beside the block, to whichever side stays on the screen.
    Vector2 origin, beside;
    const float side = Uniform() < 0.5f ? -1.0f : 1.0f;
    if (!ToScreen(Vector3(0, 0, 0), origin) || !ToScreen(Vector3(kMissOffset, 0, 0), beside)) return;
    float offset = (beside.x - origin.x) * side;
    const float width = static_cast<float>(Screen::width());
    if (at.x + offset < 0 || at.x + offset >= width) offset = -offset;
    at.x += offset;
  }
  // A block under the interface is not clicked through it: the click would
  // press what covers it (a video offer, a tab).
  if (OverInterface(at)) return;
  TapAt(at);
}

Button* NoviceBot::UpgradeToBuy() {
  Statistics* stats = Statistics::_instance.get();
  if (!stats || Time::unscaledTime() < nextUpgradeAt_) return nullptr;
  std::vector<const Statistics::Upgrade*> affordable;
  for (const Statistics::Upgrade& upgrade : Statistics::kUpgrades) {
    const bool atCap = upgrade.cap >= 0 && stats->*upgrade.level >= upgrade.cap;
    if (!(stats->*upgrade.priceLabel) || atCap || stats->*upgrade.price > stats->money) continue;
    affordable.push_back(&upgrade);
  }
  if (affordable.empty()) return nullptr;
  const Statistics::Upgrade* pick = affordable[static_cast<size_t>(Uniform() * affordable.size())];
  // The price label sits on the row's buy button.
  return (stats->*pick->priceLabel)->gameObject()->GetComponentInParent<Button>();
}

void NoviceBot::UpgradePressed() { nextUpgradeAt_ = Time::unscaledTime() + upgradeInterval; }

Button* NoviceBot::GameOverVideoOffer(GameObject* panel) {
  for (Button* button : panel->GetComponentsInChildren<Button>()) {
    Vector2 centre;
    if (button->gameObject()->name == kGameOverVideoOffer && ButtonCentre(button, centre)) return button;
  }
  return nullptr;
}

Button* NoviceBot::PanelButton(GameObject* panel, const std::vector<Button*>& buttons, int32_t) {
  LevelBar* bar = LevelBar::_instance.get();
  if (bar && panel == bar->gameOverPanel.get())
    if (Button* offer = GameOverVideoOffer(panel)) return offer;
  for (Button* button : buttons)
    if (IsCarryOn(button)) return button;
  // Nothing here carries on without a video: wait.
  return nullptr;
}
