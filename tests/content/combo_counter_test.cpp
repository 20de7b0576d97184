// A combo: destroys within the window of the one before extend the run; a
// longer pause starts again at one.
#include "content/combo_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ComboCase {
  const char* name;
  std::vector<float> destroys;  // seconds
  std::vector<int> runs;        // the run after each destroy
};

TEST(ComboCounter, CountsDestroysInQuickSuccessionAndResetsAfterAPause) {
  constexpr float w = ComboCounter::kWindow;
  const std::vector<ComboCase> cases = {
      {"a single destroy", {1}, {1}},
      {"three in one frame", {2, 2, 2}, {1, 2, 3}},
      {"each within the window of the one before", {0, w * 0.9f, w * 1.8f, w * 2.7f}, {1, 2, 3, 4}},
      {"just past the window", {0, w * 1.01f}, {1, 1}},
      {"a pause breaks the run, a new one builds", {0, 0.1f, 0.2f, 5, 5.1f}, {1, 2, 3, 1, 2}},
  };
  for (const ComboCase& c : cases) {
    ComboCounter counter;
    for (size_t i = 0; i < c.destroys.size(); ++i)
      EXPECT_EQ(counter.Destroyed(c.destroys[i]), c.runs[i]) << c.name << ", destroy " << i;
  }
}

TEST(ComboCounter, TheRunIsOverOnceItsWindowHasPassed) {
  ComboCounter counter;
  EXPECT_EQ(counter.Count(0), 0);
  counter.Destroyed(10);
  counter.Destroyed(10.2f);
  EXPECT_EQ(counter.Count(10.2f + ComboCounter::kWindow * 0.5f), 2);
  EXPECT_EQ(counter.Count(10.2f + ComboCounter::kWindow * 1.5f), 0);
}

}  // namespace
