#include "play/player.h"

void Player::Awake() { _instance = this; }
void Player::Start() {
  ballPool.clear();
  difference = Vector2(0, 1);
}
void Player::Update() {}
void Player::BallsReturn() {}
void Player::Rotate() {}
void Player::Shoot() {}
GameObject* Player::GetBallFromPool() { return nullptr; }
void Player::StopAiming() {}
