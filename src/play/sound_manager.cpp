/*
 * Reads the stored setting into `hasSound` once at start, then writes each toggle back, so that
 * flag, icon and preference change together.
 */
#include "play/sound_manager.h"

#include "platform/engine/player_prefs.h"
#include "platform/ui/image.h"

namespace {
/// 1 when the player has turned the sound off.
constexpr const char* kSoundKey = "SOUND";
}  // namespace

void SoundManager::Awake() { _instance = this; }

void SoundManager::Start() {
  // A missing key reads as 0, which leaves the sound on.
  if (PlayerPrefs::GetInt(kSoundKey, 0) == 1) {
    hasSound = false;
    if (soundImage) soundImage->sprite = spNoSound;
  }
}

void SoundManager::TurnOnOffSound() {
  if (hasSound) {
    hasSound = false;
    if (soundImage) soundImage->sprite = spNoSound;
    PlayerPrefs::SetInt(kSoundKey, 1);
  } else {
    hasSound = true;
    if (soundImage) soundImage->sprite = spSound;
    PlayerPrefs::SetInt(kSoundKey, 0);
  }
}
