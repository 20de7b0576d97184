#pragma once
// QuestOrder: the order of the quest list. A player looks for what can be
// collected, then for what is under way, then for what comes next: rows
// ready to collect come first, then the running ones, then the locked ones
// by the level that unlocks them; rows already collected close the list.
// Within a group the rows keep their order in the content. The order
// follows each row's state, so a row that fills moves up at once.

#include <cstdint>
#include <vector>

#include "platform/engine/ref.h"

class Level;

class QuestOrder {
 public:
  /// Where a row stands, in list order.
  enum class Stage : int32_t { collectable = 0, running = 1, locked = 2, collected = 3 };

  /// The stage of one row.
  static Stage StageOf(const Level& row);
  /// Fills `order` with the indices of `rows` in list order (a missing row
  /// goes last). Reuses the vector's storage: no allocation once it has
  /// held as many rows.
  static void Sort(const std::vector<Ref<Level>>& rows, std::vector<int32_t>& order);
};
