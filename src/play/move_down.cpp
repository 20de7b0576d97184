#include "play/move_down.h"

void MoveDown::Start() {}
void MoveDown::FixedUpdate() {}
void MoveDown::Update() {}
Routine MoveDown::StartGravity() { co_return; }
void MoveDown::DestructionBonus() {}
