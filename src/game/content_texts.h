#pragma once
// GameTexts: the captions of the main scene (assets/texts.json).

#include <array>
#include <string>

#include "platform/engine/color.h"

class ContentNode;

struct GameTexts {
  struct WaveClear {
    std::string title;
    Color color;
  };

  std::string splashTitle;
  std::string splashSubtitle;
  std::string tutorialTitle;
  std::string tutorialBody;
  /// The three wave-clear displays "perfectWave0".."perfectWave2".
  std::array<WaveClear, 3> perfectWave;
  std::string penalty;
  std::string boss;
  std::string paused;
  std::string tabUpgrades;
  std::string tabQuests;
  /// Upgrade row captions in panel order: balls, damage, tap, speed, offline, fire rate.
  std::array<std::string, 6> upgrades;
  std::string levelUpTitle;
  std::string levelUpBonus;
  std::string levelUpContinue;
  /// The level-up window's video button: twice the bonus for a rewarded video.
  std::string levelUpDouble;
  std::string gameOverTitle;
  std::string gameOverBody;
  std::string gameOverContinue;
  std::string offlineTitle;
  std::string offlineBody;
  std::string offlineCollect;
  /// The offline window's video button.
  std::string offlineVideo;
  /// Captions of the booster video offers.
  std::string videoBoost;
  std::string videoTapBoost;
  std::string settingsTitle;
  std::string settingsBlockSpeed;
  std::string settingsSlow;
  std::string settingsFast;
  std::string settingsClose;
  std::string questsTitle;
  std::string questsCollect;
  /// Followed by the unlock level.
  std::string questsLocked;
  std::string questsDone;

  /// Reads and checks texts.json.
  static GameTexts Read(const ContentNode& document);
};
