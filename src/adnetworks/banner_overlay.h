#pragma once
// BannerOverlay: a dark strip across the screen's width along the edge where
// the banner shows, so the banner never sits on the game's picture. It is
// built once the advertising manager has initialised its units (the edge is
// the default banner's), on a canvas above the game (sorting order 125).

#include "platform/engine/component.h"

namespace AdNetworks {

class BannerOverlay : public Behaviour<BannerOverlay> {
 public:
  /// Height of the strip in pixels: the screen's dots per inch / 3.2026143.
  static float BannerHeight();

  void Start() override;
  /// Builds the canvas and the strip under this object.
  void Create();

 private:
  Routine WaitAndCreate();
};

}  // namespace AdNetworks
