#pragma once
// ScreenCover: marks an object that covers the whole screen while it is
// shown — a consent form, a dialog's shade, an ad break, a full-screen ad.
// Whoever runs play behind the screen asks AnyShown() to hold it while the
// player cannot see it. Put it on the object whose active state is the
// cover's visible state. Main thread.

#include <vector>

#include "platform/engine/component.h"

class ScreenCover : public Behaviour<ScreenCover> {
 public:
  ScreenCover();
  ScreenCover(const ScreenCover& other);
  ~ScreenCover() override;

  /// Whether any cover (not a template) is active in the hierarchy now.
  static bool AnyShown();

 private:
  /// Every cover that exists: a handful at most, so a walk is cheap.
  static std::vector<ScreenCover*>& All();
};
