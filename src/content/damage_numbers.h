#pragma once
// DamageNumbers: every block hit shows what it took off, as a number that
// rises from the block and fades; blocks destroyed in quick succession show
// "COMBO x3" above the field.
//
// The numbers are a fixed pool of labels made with the scene; a hit takes
// the next one in turn (the oldest when all are shown), so nothing is
// allocated per hit or per frame. While a panel covers the field (the
// quest list, the settings...) no number or combo is drawn over it: shown
// ones go at once and hits under the panel start none, so the field comes
// back clean when it closes. Runs on real time; looks only, the game's
// rules and its random numbers are untouched.

#include <string>
#include <vector>

#include "content/combo_counter.h"
#include "content/field_cover_pause.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/vector2.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "play/block.h"

class DamageNumbers : public Behaviour<DamageNumbers> {
 public:
  /// Seconds a number shows, and canvas units it rises meanwhile.
  static constexpr float kNumberTime = 0.7f;
  static constexpr float kRise = 70;
  /// Seconds the combo caption stays after the run's last destroy.
  static constexpr float kComboTime = 0.9f;

  /// Scene data: the pooled labels (under a canvas root anchored at its
  /// lower left corner), the combo caption and the view to place them.
  std::vector<Ref<Text>> labels;
  Ref<Text> combo;
  Ref<Camera> view;
  /// The combo caption, followed by the run's length.
  std::string comboCaption = "COMBO x";
  /// The top panel: numbers stay below it, so that its money and level bar
  /// stay readable while blocks come in beneath it.
  Ref<RectTransform> ceiling;
  /// The panels that cover the field: nothing shows while one is open.
  Ref<FieldCoverPause> cover;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

  /// What a block's hit shows (the handler of Block::onStrike).
  void OnStrike(const Block::Strike& strike);

  /// Numbers shown now, and the combo run the caption shows (0: none).
  int numbersShown() const;
  int comboShown() const { return comboLeft_ > 0 ? comboShown_ : 0; }

 private:
  struct Number {
    Vector2 from;  // canvas units
    float age = kNumberTime;
  };
  EventToken token_ = 0;
  std::vector<Number> numbers_;
  size_t next_ = 0;
  ComboCounter counter_;
  int comboShown_ = 0;
  float comboLeft_ = 0;

  int ceilingFrame_ = -1;
  float ceilingY_ = 0;
  /// Canvas units a number needs above where it starts: its rise and half its height.
  float headroom_ = kRise;

  void ShowNumber(const Block::Strike& strike);
  /// The top panel's lower edge in screen pixels, measured once a frame.
  float CeilingY();
  void ShowCombo(int run);
  /// Takes every number and the combo off the screen.
  void HideAll();
};
