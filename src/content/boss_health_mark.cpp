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
  // Centred over the blocks still standing, above the highest of them.
  float left = 0, right = 0, top = 0;
  bool any = false;
  for (const Ref<Block>& block : bar->blocks) {
    if (!block) continue;
    const Vector3 at = block->transform()->position();
    left = any ? std::min(left, at.x) : at.x;
    right = any ? std::max(right, at.x) : at.x;
    top = any ? std::max(top, at.y) : at.y;
    any = true;
  }
  const float share = std::clamp(bar->currentHp / bar->allHp, 0.0f, 1.0f);
  if (!any || share <= 0) {
    Hide();
    return;
  }
  const Vector3 screen = view->WorldToScreenPoint(Vector3((left + right) / 2, top, 0));
  const Transform* root = back->transform()->parent();
  const float scale = root ? root->lossyScale().x : 1.0f;
  if (!back->gameObject()->activeSelf()) back->gameObject()->SetActive(true);
  back->SetAnchoredPosition({screen.x / scale, screen.y / scale + kLift});
  fill->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, fullWidth_ * share);
  shown_ = share;
}
