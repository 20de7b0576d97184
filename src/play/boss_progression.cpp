#include "play/boss_progression.h"

void BossProgression::OnEnable() {}
void BossProgression::Update() {}
Routine BossProgression::AssignBlocks() { co_return; }
void BossProgression::GetHPs() {}
