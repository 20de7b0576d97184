#pragma once
// RandomSprite: gives the object's UI image a random picture each time it is shown.

#include <vector>

#include "platform/engine/component.h"
#include "platform/render/sprite.h"

class RandomSprite : public Behaviour<RandomSprite> {
 public:
  /// Scene data: the candidate pictures.
  std::vector<SpriteRef> sprites;

  /// Picks the picture each time the object is shown.
  void OnEnable() override;
};
