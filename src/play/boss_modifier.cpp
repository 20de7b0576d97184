#include "play/boss_modifier.h"

#include "economy/amount_display.h"
#include "platform/engine/game_object.h"
#include "platform/render/text_mesh.h"
#include "play/block.h"

void BossModifier::Start() { StartCoroutine(ApplyMultiplier()); }

Routine BossModifier::ApplyMultiplier() {
  Ref<Block> block = GetComponent<Block>();
  // maxHp stays 0 until the block's own start-up has copied its hit points.
  while (block && block->maxHp == Amount(0)) co_await NextFrame();
  if (!block) co_return;
  block->maxHp = block->maxHp * Amount(multiplier);
  block->hp = block->maxHp;
  if (block->hpText) block->hpText->text = AmountDisplay::GetSuffix(block->hp);
}
