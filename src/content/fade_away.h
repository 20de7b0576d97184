#pragma once
// FadeAway: a short-lived label (the "-5" penalty, the wave-clear display)
// that rises, fades out and removes its object. It works on world labels
// (TextMesh, SpriteRenderer) and interface elements (Text, Image) alike,
// in the object's local units. Real time, so it fades even while the
// level-up or game-over panel has stopped the game.

#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class FadeAway : public Behaviour<FadeAway> {
 public:
  /// Local units per second upwards.
  float riseSpeed = 0.5f;
  /// Seconds at full strength before the fade begins.
  float holdTime = 0.4f;
  /// Seconds of the fade; the object is removed at its end.
  float fadeTime = 0.8f;

  /// Remembers the colours of every renderer and graphic below.
  void Start() override;
  void Update() override;

  /// Seconds since start (real time).
  float age() const { return age_; }

 private:
  void Tint(float alphaScale);

  float age_ = 0;
  /// The colours at start, in the order the renderers were collected.
  std::vector<Color> startColors_;
  std::vector<Ref<Component>> tinted_;
};
