#pragma once
// BannerAfterSplash: the banners that show once loaded wait for the splash.
// The splash is the game's own first screen, so no advertisement is drawn
// over it: the scene takes the banners' show-on-load away from the
// advertising settings and this asks for them (a forced show, as show-on-load
// is) in the frame the splash has gone, on every launch. Put it on an object
// that stays active. Main thread.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class BannerAfterSplash : public Behaviour<BannerAfterSplash> {
 public:
  /// Scene data: the splash, and the banner units to show after it ("" the default).
  Ref<GameObject> splash;
  std::vector<std::string> units;

  void Update() override;
};
