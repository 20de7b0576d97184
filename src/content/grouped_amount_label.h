#pragma once
// GroupedAmountLabel: draws an amount in its grouped full form (1.234.567)
// so that it never reads as a decimal. The text stays exactly what the
// game writes into `source` (which is itself left undrawn); the groups of
// three digits are drawn as labels of their own with a clear gap between
// them, and the points that part them as round marks sitting low in the gap.
// So "1.640" reads as one thousand six hundred and forty, not as a number
// below two.
//
// Relayouts only when the source text changes; it then assigns short texts
// (each fits the string's own small buffer) and moves a few rectangles:
// nothing is allocated per frame.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class GroupedAmountLabel : public Behaviour<GroupedAmountLabel> {
 public:
  /// Scene data: the label the game writes the grouped form into; one
  /// label per group of digits, and one mark per point, all children of the
  /// same rectangle, centred in it.
  Ref<Text> source;
  std::vector<Ref<Text>> groups;
  std::vector<Ref<Image>> marks;
  /// Canvas units a digit takes at the labels' font size, and a gap with its mark.
  float digitWidth = 13;
  float gapWidth = 9;

  void Start() override;
  void LateUpdate() override;

  /// Groups shown now.
  int groupsShown() const { return groupsShown_; }

 private:
  std::string shown_;
  int groupsShown_ = 0;

  void Layout();
};
