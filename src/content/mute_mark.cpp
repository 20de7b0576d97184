/*
 * Polls the sound setting each frame, toggling the slash only on change.
 */
#include "content/mute_mark.h"

#include "play/sound_manager.h"

void MuteMark::Update() {
  const bool muted = !SoundManager::SoundOn();
  if (slash && slash->activeSelf() != muted) slash->SetActive(muted);
}
