#include "play/boss_modifier.h"

void BossModifier::Start() {}
Routine BossModifier::ApplyMultiplier() { co_return; }
