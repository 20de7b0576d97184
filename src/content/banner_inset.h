#pragma once
// BannerInset: keeps the interface clear of the banner. While a banner is
// shown, the element at the banner's edge (the top panel for a top banner,
// the upgrade dock for a bottom one) moves inward by the banner's height,
// so the banner never covers the money, the level bar, the dock or the
// cannon above it; when the banner hides, it moves back.
//
// A panel standing on the bottom tabs (the quest list) keeps its foot and
// gives up the banner's height at its top instead (`shrink`), so its title
// stays below the top panel that moved down.
//
// Put it on the element's object. On an object of the field (no
// RectTransform: the cannon) it moves the object by the same height in
// world units, so the cannon stays above a dock that moved up. Reads the
// advertising manager each frame and moves the element only when the inset
// changes.
// Main thread only.

#include "platform/engine/component.h"

class BannerInset : public Behaviour<BannerInset> {
 public:
  /// Scene data: which edge this element sits at (true: the top).
  bool top = true;
  /// Where the element sits without a banner.
  float restY = 0;
  /// Scene data: shrink from the top edge instead of moving (the element's
  /// pivot at its foot), and the height delta without a banner.
  bool shrink = false;
  float restHeight = 0;

  void LateUpdate() override;

 private:
  float applied_ = -1;
  /// World units the field object was moved by.
  float movedWorld_ = 0;
};
