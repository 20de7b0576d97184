/*
 * Start subscribes to bought upgrades and OnDestroy unsubscribes; each purchase runs Pop, which
 * picks a card and starts the countdown that Update turns into its scale.
 */
#include "content/upgrade_pop.h"

#include <cmath>

#include "economy/statistics.h"
#include "platform/engine/time.h"
#include "play/sound_manager.h"

void UpgradePop::Start() {
  if (Statistics* stats = Statistics::_instance.get()) {
    Ref<UpgradePop> self = this;
    token_ = stats->onUpgradeBought.Add([self](int index) {
      if (self) self->Pop(index);
    });
  }
}

void UpgradePop::OnDestroy() {
  if (Statistics* stats = Statistics::_instance.get(); stats && token_) stats->onUpgradeBought.Remove(token_);
}

void UpgradePop::Pop(int index) {
  // Update follows one card only, so a card interrupted by another purchase would stay enlarged
  // without this reset.
  if (popping_) popping_->localScale = Vector3::one();
  popping_ = index >= 0 && index < static_cast<int>(cards.size()) ? cards[static_cast<size_t>(index)] : nullptr;
  left_ = kPopSeconds;
  if (chime && SoundManager::SoundOn()) chime->PlayOneShot(chime->clip);
}

void UpgradePop::Update() {
  if (!popping_) return;
  left_ -= Time::unscaledDeltaTime();
  if (left_ <= 0) {
    popping_->localScale = Vector3::one();
    popping_ = nullptr;
    return;
  }
  // Up at once, then back down along half a sine.
  const float grow = 1 + kPopScale * std::sin(3.14159265f * left_ / kPopSeconds * 0.5f);
  // With 0.2 s left the scale is 1.12, with 0.1 s about 1.085.
  popping_->localScale = Vector3(grow, grow, 1);
}
