#pragma once
// UpgradePop: a purchase is felt. When an upgrade is bought its card pops
// (grows and settles back in a fifth of a second, real time) and a short
// chime plays. Touches the card only while it pops. Main thread.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

class UpgradePop : public Behaviour<UpgradePop> {
 public:
  static constexpr float kPopSeconds = 0.2f;
  static constexpr float kPopScale = 0.12f;

  /// Scene data: the cards in the order of Statistics::kUpgrades, the chime.
  std::vector<Ref<Transform>> cards;
  Ref<AudioSource> chime;

  void Start() override;
  void OnDestroy() override;
  void Update() override;

  /// Pops the card of row `index` and plays the chime.
  void Pop(int index);
  /// The card popping now, none at rest.
  Transform* popping() const { return popping_.get(); }

 private:
  Ref<Transform> popping_;
  float left_ = 0;
  EventToken token_ = 0;
};
