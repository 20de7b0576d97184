/*
 * Ranks quest rows by sorting indices on a key of stage, unlock level and position; the rows
 * themselves stay unmoved.
 */
#include "economy/quest_order.h"

#include <algorithm>
#include <tuple>

#include "economy/level.h"

QuestOrder::Stage QuestOrder::StageOf(const Level& row) {
  // Tested first, so a collected row closes the list even when it is also locked or full.
  if (row.rewardCollected) return Stage::collected;
  if (!row.isUnlocked) return Stage::locked;
  return row.FillFraction() >= 1 ? Stage::collectable : Stage::running;
}

void QuestOrder::Sort(const std::vector<Ref<Level>>& rows, std::vector<int32_t>& order) {
  order.resize(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) order[i] = static_cast<int32_t>(i);
  // The index breaks every tie, so the plain sort is stable and allocates nothing.
  auto key = [&rows](int32_t i) {
    const Level* row = rows[static_cast<size_t>(i)].get();
    if (!row) return std::make_tuple(INT32_MAX, INT32_MAX, i);
    const Stage stage = StageOf(*row);
    // Zero outside the locked stage leaves those ties to the index; locked rows needing levels 5,
    // 3, 5 at indices 0, 1, 2 sort as 1, 0, 2.
    const int32_t unlock = stage == Stage::locked ? row->levelToUnlock : 0;
    return std::make_tuple(static_cast<int32_t>(stage), unlock, i);
  };
  std::sort(order.begin(), order.end(), [&key](int32_t a, int32_t b) { return key(a) < key(b); });
}
