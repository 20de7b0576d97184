/*
 * Flips the panel's own active flag; without a panel nothing happens.
 */
#include "play/settings_button.h"

void SettingsButton::ChangeState() {
  if (!holder) return;
  holder->SetActive(!holder->activeSelf());
}
