#include "play/boss_progression.h"

#include "economy/level.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "play/block.h"

namespace {

// The bar waits this long after being shown, so every block and multiplier has started.
constexpr float kCollectDelay = 0.15f;
// Below this share of hit points the boss counts as destroyed.
constexpr float kDestroyedShare = 0.01f;

}  // namespace

void BossProgression::OnEnable() {
  if (fillImage) fillImage->SetFillAmount(1);
  StartCoroutine(AssignBlocks());
}

Routine BossProgression::AssignBlocks() {
  while (!bossHolder) co_await NextFrame();
  co_await WaitForSeconds(kCollectDelay);
  if (!bossHolder) co_return;
  blocks.clear();
  // One list for every boss, keeping its room.
  static std::vector<Block*> found;
  bossHolder->GetComponentsInChildren(found);
  for (Block* block : found) blocks.emplace_back(block);
  lastHp_.assign(blocks.size(), 0.0f);
  collected_ = true;
  GetHPs();
  allHp = currentHp;
}

void BossProgression::Update() {
  // 0 / 0 before the first collection is not a number and never counts as fallen.
  const float fill = currentHp / allHp;
  if (fillImage) fillImage->SetFillAmount(fill);
  if (fill < kDestroyedShare && !questCounted) {
    questCounted = true;
    Block::AddQuestProgress(Level::Type::destroyBoss, 1);
  }
  GetHPs();
}

void BossProgression::GetHPs() {
  if (!collected_) return;
  float sum = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i]) lastHp_[i] = blocks[i]->hp.ToFloat();
    sum += lastHp_[i];
  }
  currentHp = sum;
}
