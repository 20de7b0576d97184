#pragma once
// BannerStrip: the simulated ad network's banner, a strip across the full
// width of the screen at the top or bottom edge, as high as a phone's
// standard banner (the screen's dots per inch / 3.2026, 50 pixels at 160
// dpi; 160 dpi is assumed when the screen does not tell). Pressing it is a
// click; the press only raises a flag that the network reads in its next
// frame. Scene objects of its own, kept across scene loads. Main thread only.

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"


class BannerStrip {
 public:
  /// Sorting order of its canvas: above the game, below a full-screen ad.
  static constexpr int kSortingOrder = 900;

  explicit BannerStrip(bool top);
  ~BannerStrip();
  BannerStrip(const BannerStrip&) = delete;
  BannerStrip& operator=(const BannerStrip&) = delete;

  /// Height of the strip in screen pixels.
  static float HeightPixels();

  bool top() const { return top_; }
  /// A press since the last call; reading clears it.
  bool TakeClick();
  Button* button() const { return button_.get(); }

 private:
  bool top_;
  bool clicked_ = false;
  Ref<GameObject> root_;
  Ref<Button> button_;
};
