#include "play/block.h"

void Block::Start() {}
void Block::OnCollisionEnter2D(const Collision2D&) {}
void Block::OnTriggerEnter2D(Collider2D*) {}
void Block::OnMouseDown() {}
void Block::OnMouseExit() {}
void Block::OnDestroy() {}
void Block::HitByBall(float) {}
void Block::DestroyBlock() {}
void Block::SetFontSize() {}
Amount Block::DMin(Amount d1, Amount d2) const { return d1 < d2 ? d1 : d2; }
Routine Block::Scale(float) { co_return; }
Routine Block::ScaleBack(float) { co_return; }
void Block::HitByLaser() {}
void Block::HitBottom() {}
void Block::HitByBallDamage(Amount) {}
bool Block::IsGone() const { return false; }
