/*
 * Keeps the splash active beside the revealed game for 0.4 s, 3 s in all.
 */
#include "play/loading_screen.h"

void LoadingScreen::Start() { StartCoroutine(StartGame()); }

Routine LoadingScreen::StartGame() {
  co_await WaitForSeconds(2.6f);
  if (game) game->SetActive(true);
  co_await WaitForSeconds(0.4f);
  gameObject()->SetActive(false);
}
