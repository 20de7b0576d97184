#pragma once
// QuestList: lays the quest rows out in the list's order (QuestOrder):
// ready to collect at the top, then running, then locked, then done. It
// sits on the list, so it works while the quest tab is open, and moves a
// row in the frame its state changes. Main thread.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class Level;

class QuestList : public Behaviour<QuestList> {
 public:
  /// Scene data: the rows in the content's order.
  std::vector<Ref<Level>> rows;
  /// Centre of the first row below the list's top edge, and the step to the next.
  float firstY = 20;
  float pitch = 43;

  void LateUpdate() override;

 private:
  std::vector<int32_t> order_;
};
