#pragma once
// DangerFeedback: the player always knows when a block reached the bottom
// and when the next one would end the run. It watches the level bar's
// counter: when it drops (a block reached the bottom and cost its five
// points) the bottom edge flashes red, a low buzz plays and the level bar
// shakes; while one more block at the bottom would end the run and a block
// is within a row of the bottom, the bar is in its warning state: a red
// glow pulses over it. So red means danger only: not after a level-up or at
// a first start, where the counter is low but no block is near.
//
// Runs on real time, so the cues finish under a stopped game clock, and
// touches only colours and one position, and only while a cue or the
// warning runs: no allocation per frame, no work in a frame at rest.

#include <cstdint>

#include "economy/level_bar.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

class DangerFeedback : public Behaviour<DangerFeedback> {
 public:
  /// What one block at the bottom costs the counter.
  static constexpr int32_t kBottomCost = LevelBar::kBottomCost;
  /// How long the bottom flash and the bar's shake last, in seconds.
  static constexpr float kCueTime = 0.45f;

  /// Scene data: the level bar (shaken), its warning glow, the bottom edge
  /// strip and the buzz.
  Ref<RectTransform> levelBar;
  Ref<Image> warningGlow;
  Ref<Image> bottomEdge;
  Ref<AudioSource> buzz;
  /// Scene data: the bottom line, where a block is lost.
  Ref<Transform> bottom;

  /// A row of the field: the waves' cell pitch, in world units.
  static constexpr float kRowHeight = 0.67f;

  /// Whether a counter of `destroyedBlocks` is one block at the bottom away
  /// from the game-over panel (a block takes its points only while the
  /// counter is not negative; a negative counter ends the run) while the
  /// lowest block's centre is `lowestAboveBottom` world units above the
  /// bottom line (within a row: about to be there).
  static bool IsWarning(int32_t destroyedBlocks, float lowestAboveBottom) {
    return destroyedBlocks >= 0 && destroyedBlocks < kBottomCost && lowestAboveBottom <= kRowHeight;
  }

  void Start() override;
  void LateUpdate() override;

  bool warning() const { return warning_; }
  /// How far the lowest listed block's centre is above the bottom line; a
  /// large number without blocks.
  float LowestAboveBottom() const;
  /// Seconds left of the last bottom cue; 0 when none runs.
  float cueLeft() const { return cueLeft_; }

 private:
  int32_t lastCount_ = 0;
  bool warning_ = false;
  float cueLeft_ = 0;
  /// Whether the resting look (no flash, no glow, the bar home) is written.
  bool atRest_ = false;
  Vector2 barHome_;
};
