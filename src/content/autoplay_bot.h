#pragma once
// AutoplayBot: plays the game the way a player does, through the pointer only.
//
// Each frame it looks at what the screen shows (block positions, money,
// prices, the panels that are open) and acts with one finger through
// SyntheticInput, exactly as a touch from the window would arrive:
//   - an open level-up, game-over or offline-reward panel: after a short look
//     it taps the panel's continue button (trying the panel's other buttons
//     in turn if one does not close it);
//   - every `shopInterval` seconds: taps the collect button of a full quest
//     row, else the buy button of the cheapest upgrade it can afford (when
//     that button sits on a hidden tab, it taps the tabs in turn until the
//     button shows);
//   - a block low on the field (below `tapLine`): taps it, at most once per
//     `tapInterval`;
//   - otherwise holds the finger on the lowest live block so the cannon aims
//     at it. The hold starts between the cannon and the block (a press that
//     began on a block would tap it and keep the cannon still) and then
//     follows the block.
// It never calls the game's operations; pressing a button means touching
// its rectangle on the screen. Its timers run on unscaled time, so it also
// acts while a panel has stopped the game, and it uses no random numbers:
// a run is the same for the same seed.
//
// What it aims at, taps, buys and presses on a panel are protected virtual
// choices, so that another kind of player (NoviceBot) plays with the same
// hands and decides differently.
//
// Put it on a root object after the scene is built (GameApp does with
// --autoplay). Needs the World's InputSystem. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "economy/amount.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"

class Button;
class ResolveBug;
class buttonGroup;
class GameObject;

class AutoplayBot : public Behaviour<AutoplayBot> {
 public:
  /// Seconds (unscaled) a panel is looked at before its button is tapped.
  float panelDelay = 0.6f;
  /// Seconds (unscaled) between two looks at the quests and the upgrades.
  float shopInterval = 1.0f;
  /// Seconds (unscaled) between two taps on blocks.
  float tapInterval = 0.2f;
  /// Seconds (unscaled) between two videos the bot asks for.
  float videoInterval = 150;
  /// Blocks below this world height are tapped.
  float tapLine = -1.0f;
  /// The finger stays this many pixels inside the screen's sides and below its top.
  float screenMargin = 24;

  /// What the bot has done so far (the tests read them).
  struct Actions {
    int32_t blockTaps = 0;
    int32_t upgradePresses = 0;
    int32_t questPresses = 0;
    int32_t panelPresses = 0;
    int32_t tabPresses = 0;
    int32_t aimHolds = 0;
    int32_t videoPresses = 0;
    int32_t adCloses = 0;
  };
  const Actions& actions() const { return actions_; }

  /// Looks at the screen and acts for this frame (at most one tap or hold change).
  void Update() override;

 protected:
  // What another kind of player decides differently (NoviceBot); each one
  // here does what this bot does.

  /// The block to tap when it is below `tapLine`: the lowest.
  virtual GameObject* TapTarget() { return LowestBlock(); }
  /// The block to aim at: the lowest.
  virtual GameObject* AimTarget() { return LowestBlock(); }
  /// Taps a block seen at `screen`: right on it.
  virtual void TapBlock(Vector2 screen) { TapAt(screen); }
  /// Takes a video offer when one is worth it; true when it tapped one.
  virtual bool TakeVideoOffer();
  /// The upgrade to buy now, or nullptr: the cheapest that money covers.
  virtual Button* UpgradeToBuy() { return CheapestUpgradeButton(); }
  /// Called when the bot has pressed an upgrade's buy button.
  virtual void UpgradePressed() {}
  /// Which of the open panel's interactable buttons to tap on try number
  /// `tries`: each in turn, first to last.
  virtual Button* PanelButton(GameObject* panel, const std::vector<Button*>& buttons, int32_t tries);

  /// The lowest live block on the field, or nullptr.
  GameObject* LowestBlock() const;
  /// The buy button of the cheapest upgrade that money covers, or nullptr.
  Button* CheapestUpgradeButton() const;
  /// A tap at a screen point (press now, release on the next frame).
  void TapAt(Vector2 screen);
  /// The centre of a UI element in screen pixels; false when it is not shown.
  static bool ButtonCentre(Button* button, Vector2& centre);
  /// A world point on the screen; false without a main camera.
  static bool ToScreen(Vector3 world, Vector2& screen);
  /// Whether the interface covers a screen point (holding there does not aim).
  static bool OverInterface(Vector2 screen);

 private:
  // Lists the bot looks through, kept so that its input allocates nothing.
  std::vector<ResolveBug*> offerLists_;
  std::vector<buttonGroup*> groups_;
  std::vector<Button*> tabs_;
  enum class Finger { Up, Aiming, Tapping };
  /// What PressOrSeek tapped.
  enum class Pressed { Nothing, Button, Tab };

  /// A full-screen ad or the ad-break popup is up: closes the ad once it
  /// can be closed; true while the bot has to wait.
  bool WatchingAd();
  /// The lowest upgrade price above the money (none when every upgrade is affordable or capped).
  bool CheapestPriceAbove(Amount money, Amount& price) const;
  /// The first open panel that stops the game, or nullptr.
  GameObject* OpenPanel() const;
  /// Taps a button of the open panel once it has been looked at long enough.
  void ContinuePanel(GameObject* panel);
  /// Quests first, then the cheapest affordable upgrade; true when it tapped something.
  bool Shop();
  /// Taps `button` if it is on screen, else a tab that might show it.
  Pressed PressOrSeek(Button* button);
  /// The collect button of the first full quest row, or nullptr.
  Button* FullQuestButton() const;
  /// Holds (or keeps holding) the finger on the lowest block.
  void Aim(GameObject* target);
  /// Lifts the finger when it is down.
  void LiftFinger();
  /// Where to hold for aiming at `target`: on the line from the cannon
  /// through it, inside the part of the screen where holding aims.
  Vector2 AimPoint(Vector2 cannon, Vector2 target, float along) const;
  /// The first of the AimPoints at `fractions` of the way that the
  /// interface does not cover (the last one when all are covered).
  template <size_t N>
  Vector2 FreeAimPoint(Vector2 cannon, Vector2 target, const float (&fractions)[N]) const;

  Finger finger_ = Finger::Up;
  Vector2 fingerAt_;
  /// The block being aimed at, and how far along the line to it the finger holds.
  Ref<GameObject> aimTarget_;
  float along_ = 1;
  int32_t sinceLowered_ = 0;
  Ref<GameObject> panel_;
  float panelSeenAt_ = 0;
  int32_t panelTries_ = 0;
  float nextShopAt_ = 0;
  float nextTapAt_ = 0;
  /// A player plays a while before looking at the offers.
  float nextVideoAt_ = 60;
  float adCloseSeenAt_ = -1;
  int32_t nextTab_ = 0;
  Actions actions_;
};
