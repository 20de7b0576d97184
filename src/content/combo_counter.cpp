/*
 * Expiry is judged on reading: Destroyed extends whatever Count still finds alive.
 */
#include "content/combo_counter.h"

int ComboCounter::Destroyed(float now) {
  count_ = Count(now) + 1;
  last_ = now;
  return count_;
}

int ComboCounter::Count(float now) const {
  if (count_ == 0 || now - last_ > kWindow) return 0;
  return count_;
}
