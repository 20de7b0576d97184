#pragma once
// NextStepHints: a new player is told the next thing to try, once per
// installation. After the aiming tutorial, once blocks are in the field: a
// hint that blocks can be tapped. The first time the money covers an
// upgrade: a hint pointing at that card, its arrow over the card for a few
// seconds. Each is remembered in the save when shown, so a later start
// never shows it again. Neither starts while a panel covers the field, and
// the arrow hides under an open panel (its time runs on). Looks at the game
// only until both are shown.
// Main thread.

#include <string>
#include <vector>

#include "content/field_cover_pause.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

class NextStepHints : public Behaviour<NextStepHints> {
 public:
  /// Preference keys: set to 1 once the hint was shown.
  static constexpr const char* kTapHintKey = "HINT_TAP_BLOCKS";
  static constexpr const char* kUpgradeHintKey = "HINT_UPGRADE_READY";
  /// How long a hint and the arrow stay, in seconds.
  static constexpr float kHintSeconds = 3.5f;

  /// Scene data: the hints' texts, the upgrade cards in the order of
  /// Statistics::kUpgrades, the arrow (hidden) and the splash.
  std::string tapHint = "Tap a block to hit it too";
  std::string upgradeHint = "An upgrade is ready: tap its gold price";
  std::vector<Ref<Transform>> cards;
  Ref<GameObject> arrow;
  Ref<GameObject> splash;
  /// The panels that cover the field.
  Ref<FieldCoverPause> cover;

  void Start() override;
  void Update() override;

 private:
  bool tapShown_ = false;
  bool upgradeShown_ = false;
  float arrowLeft_ = 0;

  static void Say(const std::string& hint);
  /// The first row whose price the money covers, else -1.
  static int AffordableRow();
};
