#pragma once
// HouseAdScreen: the full-screen advertisement of the simulated ad network,
// an ad for the house's own game drawn over everything in the game window:
// a cover that catches every press, the ad's body (pressing it is a click),
// a countdown, and the close button that appears when the countdown ends.
// A rewarded video also offers "Skip" before its end, which forfeits the
// reward. Scene objects of its own, kept across scene loads and removed
// with it.
//
// Presses only raise flags; the network reads them in its next frame, so
// nothing closes inside a button's callback. Main thread only.

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"


class HouseAdScreen {
 public:
  /// Sorting order of its canvas: above every game canvas.
  static constexpr int kSortingOrder = 1000;

  /// Builds the ad in the current World. `seconds` is its countdown;
  /// `skipAfter` (rewarded only, negative for none) when "Skip" appears.
  HouseAdScreen(bool rewarded, float seconds, float skipAfter);
  /// Removes its objects.
  ~HouseAdScreen();
  HouseAdScreen(const HouseAdScreen&) = delete;
  HouseAdScreen& operator=(const HouseAdScreen&) = delete;

  /// Shows the countdown after `elapsed` seconds; the close button once it ran out.
  void Advance(double elapsed);

  bool rewarded() const { return rewarded_; }
  /// The countdown ran out.
  bool finished() const { return finished_; }
  /// The close button is on screen.
  bool isCloseShown() const;

  /// Presses seen since the last call; reading clears them.
  bool TakeClick();
  bool TakeClose();
  bool TakeSkip();

  /// The parts a player (or the bot, or a test) presses.
  Button* body() const { return body_.get(); }
  Button* closeButton() const { return close_.get(); }
  Button* skipButton() const { return skip_.get(); }
  /// The countdown caption ("Reward in 12", "Close in 3").
  Text* countdown() const { return countdown_.get(); }

 private:
  bool rewarded_;
  float seconds_;
  float skipAfter_;
  bool finished_ = false;
  int shownSecond_ = -1;
  bool clicked_ = false;
  bool closed_ = false;
  bool skipped_ = false;
  Ref<GameObject> root_;
  Ref<Button> body_;
  Ref<Button> close_;
  Ref<Button> skip_;
  Ref<Text> countdown_;
};
