#pragma once
// LoadingScreen: the splash; reveals the game after 2.6 s, then hides itself 0.4 s later.
// Both waits are real time: a level-up taken under the splash stops game
// time, and its panel must still be revealed (it shows once the splash lifts).

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

class LoadingScreen : public Behaviour<LoadingScreen> {
 public:
  /// Scene data: the game content revealed after the splash.
  Ref<GameObject> game;

  /// Starts the splash routine.
  void Start() override { StartCoroutine(StartGame()); }

 private:
  /// The splash routine (real time).
  Routine StartGame() {
    co_await WaitForSecondsRealtime(2.6f);
    if (game) game->SetActive(true);
    co_await WaitForSecondsRealtime(0.4f);
    gameObject()->SetActive(false);
  }
};
