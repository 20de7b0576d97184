#include "play/ball.h"

void Ball::Start() {}
void Ball::OnEnable() {}
void Ball::Update() {}
void Ball::OnCollisionEnter2D(const Collision2D&) {}
void Ball::OnTriggerEnter2D(Collider2D*) {}
void Ball::ResetBall() {}
