/*
 * Flips the game manager's pause on a press and, on each Update, shows the caption only while
 * paused and not covered.
 */
#include "content/pause_button.h"

#include "play/game_manager.h"

void PauseButton::Toggle() {
  GameManager* gm = GameManager::_instance.get();
  if (!gm) return;
  gm->Pause(!gm->isPaused);
  Update();
}

void PauseButton::Update() {
  GameManager* gm = GameManager::_instance.get();
  bool paused = gm && gm->isPaused && !covered;
  if (pausedCaption && pausedCaption->activeSelf() != paused) pausedCaption->SetActive(paused);
}
