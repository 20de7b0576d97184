/*
 * Keeps the slash shown while sound is off; no sound manager counts as unmuted.
 */
#include "game/mute_mark.h"

#include "play/sound_manager.h"

void MuteMark::Update() {
  const bool muted = SoundManager::_instance && !SoundManager::_instance->hasSound;
  if (slash && slash->activeSelf() != muted) slash->SetActive(muted);
}
