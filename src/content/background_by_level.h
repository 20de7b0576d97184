#pragma once
// BackgroundByLevel: fades to another background picture whenever the
// player reaches a level that is a multiple of five (5, 10, 15, ...). It
// watches the level bar instead of being called by it, so the economy stays
// unaware of the scene's looks. The level loaded at start-up changes nothing.

#include <cstdint>

#include "platform/engine/component.h"

class BackgroundByLevel : public Behaviour<BackgroundByLevel> {
 public:
  /// Levels between two background changes.
  int32_t every = 5;

  void Update() override;

 private:
  bool seen_ = false;
  int32_t lastLevel_ = 0;
};
