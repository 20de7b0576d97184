/*
 * Collects key changes in queued_ and, on Advance, replays them in order against held_ to build
 * the frame's down and up lists.
 */
#include "platform/input/key_state.h"

#include <algorithm>

namespace {
bool Contains(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

void KeyState::Queue(std::string key, bool down) { queued_.push_back({std::move(key), down}); }

void KeyState::Advance() {
  down_.clear();
  up_.clear();
  for (Change& change : queued_) {
    // Only real changes count: a down for a held key or an up for a free one is dropped. A press
    // and release in one batch put the key in both down_ and up_, with held false.
    if (change.down && !Contains(held_, change.key)) {
      held_.push_back(change.key);
      down_.push_back(change.key);
    } else if (!change.down && Contains(held_, change.key)) {
      std::erase(held_, change.key);
      up_.push_back(change.key);
    }
  }
  queued_.clear();
}

bool KeyState::held(const std::string& key) const { return Contains(held_, key); }
bool KeyState::down(const std::string& key) const { return Contains(down_, key); }
bool KeyState::up(const std::string& key) const { return Contains(up_, key); }
