#pragma once
// NoviceBot: plays as a first-time player with a mouse, through the same
// pointer as AutoplayBot (whose hands it uses), deciding as a person would:
//   - it aims at a block it noticed, not always the lowest: every glance
//     (one to two and a half seconds) it picks a block on screen, lower
//     ones more likely, and follows it until it goes or the next glance;
//   - it reacts after `reaction` seconds: a new target is aimed at, and a
//     block that crossed the tap line is tapped, only that long after it
//     was noticed;
//   - a fifth of its taps on blocks (`missShare`) land beside the block;
//   - it buys at most one upgrade every `upgradeInterval` seconds, any one
//     that money covers, and collects full quests as it sees them;
//   - on a level-up or offline panel it taps the panel's own button
//     ("Continue", "Collect"), never the video beside it; it watches a video
//     only when the game-over panel offers one (its clear-the-bottom
//     video, when the panel shows it), and no other offer.
// Its choices come from its own generator, seeded with the run's seed
// (Seed), so a run is the same for the same seed and the game's own random
// numbers are not disturbed. Main thread only.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "content/autoplay_bot.h"
#include "content/scene_builder.h"

class NoviceBot : public AutoplayBot {
 public:
  /// The name of the game-over panel's button that offers a rewarded video.
  static constexpr const char* kGameOverVideoOffer = SceneBuilder::kClearBottomVideo;

  /// Seconds between noticing something and acting on it.
  float reaction = 0.3f;
  /// The share of taps on blocks that miss.
  float missShare = 0.2f;
  /// Seconds (unscaled) between two upgrades bought.
  float upgradeInterval = 20;
  /// Seconds (unscaled) between two glances that pick a target.
  float glanceMin = 1.0f;
  float glanceMax = 2.5f;

  NoviceBot();
  /// Seeds the bot's choices; the run's seed.
  void Seed(uint32_t seed) { random_.seed(seed); }
  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<NoviceBot>(*this); }

  /// Taps that missed their block so far, and the block aimed at now (the
  /// tests read them).
  int32_t missedTaps() const { return missedTaps_; }
  GameObject* target() const { return aimed_.get(); }

  /// The game-over panel's video offer when it is on screen, else nullptr.
  static Button* GameOverVideoOffer(GameObject* panel);

 protected:
  GameObject* TapTarget() override;
  GameObject* AimTarget() override;
  void TapBlock(Vector2 screen) override;
  bool TakeVideoOffer() override { return false; }
  Button* UpgradeToBuy() override;
  void UpgradePressed() override;
  Button* PanelButton(GameObject* panel, const std::vector<Button*>& buttons, int32_t tries) override;

 private:
  /// A number in [0, 1) from the bot's generator.
  float Uniform();
  /// The block a glance falls on: one on screen, lower ones more likely.
  GameObject* Glance();

  std::mt19937 random_;
  /// What it aims at, and what it has noticed and will aim at once it reacted.
  Ref<GameObject> aimed_;
  Ref<GameObject> noticed_;
  float noticedAt_ = 0;
  float nextGlanceAt_ = 0;
  /// The low block it has seen cross the tap line, and when.
  Ref<GameObject> low_;
  float lowSeenAt_ = 0;
  float nextUpgradeAt_ = 0;
  int32_t missedTaps_ = 0;
};
