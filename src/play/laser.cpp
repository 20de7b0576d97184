#include "play/laser.h"

void Laser::Start() {}
void Laser::Update() {}
void Laser::OnTriggerEnter2D(Collider2D*) {}
Routine Laser::LaserUp() { co_return; }
