#pragma once
// BossHealthMark: a thin bar that rides just below the boss on the field,
// showing the share of hit points it has left, so the player need not look
// away to the boss bar at the top. It reads the boss bar's sums and changes
// nothing; hidden while no boss stands.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

class BossProgression;

class BossHealthMark : public Behaviour<BossHealthMark> {
 public:
  /// Canvas units from the centre of the boss's lowest block down to the bar.
  static constexpr float kDrop = 40;

  /// Scene data: the bar's back (under a canvas root anchored at its lower
  /// left corner), its fill (anchored at the back's left edge), the view and
  /// the boss bar whose boss is shown.
  Ref<RectTransform> back;
  Ref<RectTransform> fill;
  Ref<Camera> view;
  Ref<BossProgression> bossBar;
  /// The top panel: while the boss is still coming in under it, the bar
  /// waits just below the panel's lower edge instead of over the money.
  Ref<RectTransform> ceiling;

  void Start() override;
  void LateUpdate() override;

  /// The share shown now (0 when hidden).
  float shownShare() const { return shown_; }

 private:
  float fullWidth_ = 0;
  float shown_ = 0;

  void Hide();
};
