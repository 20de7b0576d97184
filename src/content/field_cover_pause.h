#pragma once
// FieldCoverPause: nothing hides danger. While any of `panels` (windows and
// tabs that cover the play field, the splash) is shown, the VPN gate's
// overlay stands over the field, or any ScreenCover is up (the consent
// form, a native dialog, the ad-break popup, a full-screen ad), the waves
// hold through the game's own pause; when the last one goes, the game goes on — unless the player had
// paused it before, in which case it stays paused.

#include <vector>

#include "content/pause_button.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "services/vpn_checker_controller.h"

class FieldCoverPause : public Behaviour<FieldCoverPause> {
 public:
  /// Scene data: the panels that cover the field.
  std::vector<Ref<GameObject>> panels;
  /// Scene data: the VPN gate, when the scene has one; its overlay (made
  /// by the gate when it first needs it) covers the field until the test passes.
  Ref<VpnCheckerController> vpnGate;
  /// Scene data: the pause button, whose "PAUSED" caption follows the
  /// pause at once (no frame of it after the splash lifts).
  Ref<PauseButton> pauseButton;

  /// A panel open from the start holds the waves from the first frame.
  void Start() override { LateUpdate(); }
  void LateUpdate() override;

  /// Whether a covering panel is shown now (as of this frame's last look).
  bool covered() const { return covered_; }
  /// Whether a covering panel is shown at this moment: effects over the
  /// field ask this, so that none starts in the frame a panel opens.
  bool CoveredNow() const;

 private:
  bool covered_ = false;
  /// Whether the pause now in force is ours to lift.
  bool pausedByCover_ = false;
};
