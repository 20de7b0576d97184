#pragma once
// PlayFieldHooks: what the economy's rewards change on the play field. The
// play layer sits above the economy, so a quest row or a rewarded video
// cannot name GameManager or Player; the play layer fills these hooks in
// when the program starts instead (game_manager.cpp, player.cpp), and they
// act on whichever game manager and cannon are current. Before that, or
// while there is no game manager or cannon, a reward changes nothing on the
// field. Main thread only.

class GameObject;

struct PlayFieldHooks {
  /// Assigns the ball booster's remaining seconds (GameManager::boostTime).
  inline static void (*setBoostTime)(float seconds) = nullptr;
  /// Assigns the tap booster's remaining seconds (GameManager::tapBoostTime).
  inline static void (*setTapBoostTime)(float seconds) = nullptr;
  /// Calls `visit` for the cannon's ball template and each pooled ball (Player).
  inline static void (*forEachBall)(void (*visit)(GameObject* ball)) = nullptr;

  /// Starts the ball booster for `seconds`; a running booster restarts at that length.
  static void SetBoostTime(float seconds) {
    if (setBoostTime) setBoostTime(seconds);
  }
  /// Starts the tap booster for `seconds`; a running booster restarts at that length.
  static void SetTapBoostTime(float seconds) {
    if (setTapBoostTime) setTapBoostTime(seconds);
  }
  /// Visits the cannon's balls; nothing without a cannon.
  static void ForEachBall(void (*visit)(GameObject* ball)) {
    if (forEachBall) forEachBall(visit);
  }
};
