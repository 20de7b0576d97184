#pragma once
// SoundManager: the player's sound switch, kept under "SOUND" in the
// preference store (1 = off). Balls play their hit sound only while
// `hasSound` is set.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/sprite.h"

class Image;

class SoundManager : public Behaviour<SoundManager> {
 public:
  /// The one switch of the scene; set when it is created.
  inline static Ref<SoundManager> _instance;

  /// Sound on; read by the balls.
  bool hasSound = true;
  /// Scene data: the sound button's icon.
  Ref<Image> soundImage;
  /// Scene data: icons for sound on and off.
  SpriteRef spSound;
  SpriteRef spNoSound;

  void Awake() override;
  /// Applies a stored "SOUND" of 1: muted, with the muted icon.
  void Start() override;

  /// Whether the game's cues may play: the switch, or on when the scene has none.
  static bool SoundOn() { return !_instance || _instance->hasSound; }

  /// Toggles the sound, its icon and the stored setting (the sound button's entry point).
  void TurnOnOffSound();
};
