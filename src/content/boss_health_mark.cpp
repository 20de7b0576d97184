/*
 * Places the bar each frame from the boss's standing blocks: their positions give a world point,
 * the view turns it into screen pixels, and the root's scale turns those into canvas units. Start
 * measures the full width of the fill first, because LateUpdate then resizes it to the share of
 * hit points left.
 */
#include "content/boss_health_mark.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "play/block.h"
#include "play/boss_progression.h"

void BossHealthMark::Start() {
  if (fill) fullWidth_ = fill->sizeDelta.x;
  Hide();
}

void BossHealthMark::Hide() {
  shown_ = 0;
  if (back && back->gameObject()->activeSelf()) back->gameObject()->SetActive(false);
}

void BossHealthMark::LateUpdate() {
  BossProgression* bar = bossBar.get();
  if (!back || !fill || !view || !bar || !bar->gameObject()->activeInHierarchy() || bar->allHp <= 0) {
    Hide();
    return;
  }
  // Centred under the blocks still standing, below the lowest of them: a
  // boss comes in from the top, so its lower edge is the part on screen.
  float left = 0, right = 0, bottom = 0;
  // Until a block is found the zeros are no real bounds, so the first block sets all three.
  bool any = false;
  for (const Ref<Block>& block : bar->blocks) {
    if (!block) continue;
    const Vector3 at = block->transform()->position();
    left = any ? std::min(left, at.x) : at.x;
    right = any ? std::max(right, at.x) : at.x;
    bottom = any ? std::min(bottom, at.y) : at.y;
    any = true;
  }
  const float share = std::clamp(bar->currentHp / bar->allHp, 0.0f, 1.0f);
  if (!any || share <= 0) {
    Hide();
    return;
  }
  const Vector3 screen = view->WorldToScreenPoint(Vector3((left + right) / 2, bottom, 0));
  const Transform* root = back->transform()->parent();
  const float scale = root ? root->lossyScale().x : 1.0f;
  if (!back->gameObject()->activeSelf()) back->gameObject()->SetActive(true);
  float y = screen.y / scale - kDrop;
  // The smaller y wins: the bar stays under the panel until the blocks have come down far enough.
  if (RectTransform* panel = ceiling.get()) y = std::fmin(y, panel->GetWorldCorners()[0].y / scale - back->rect().height / 2);
  back->SetAnchoredPosition({screen.x / scale, y});
  fill->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, fullWidth_ * share);
  shown_ = share;
}
