/*
 * Turns raw pointer events into one frame's view of buttons, position and touches. Queue only
 * stores events; Advance clears the last frame's downs and ups, lets Apply work through the queue
 * in order, then derives the position, the delta and the touch list. An event whose button or
 * finger already changed this frame stops the queue, and everything behind it waits too, so the
 * order is kept.
 */
#include "platform/input/pointer_state.h"

#include <algorithm>

namespace {
// Keys of the things that may change once per frame: mouse buttons, fingers.
int64_t MouseKey(int button) { return -1 - button; }
// Keeps negative finger ids clear of the mouse keys, which run from -1 to -3: finger -1 becomes
// -1001, while finger 5 stays 5.
int64_t FingerKey(int64_t rawId) { return rawId < 0 ? rawId - 1000 : rawId; }
bool Changed(const std::vector<int64_t>& keys, int64_t key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}
bool Active(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }
}  // namespace

void PointerState::Queue(const PointerEvent& event) { queue_.push_back(event); }

void PointerState::Reset() {
  *this = PointerState();
}

bool PointerState::held(int button) const { return button >= 0 && button < kMouseButtons && mouseHeld_[button]; }
bool PointerState::down(int button) const { return button >= 0 && button < kMouseButtons && mouseDown_[button]; }
bool PointerState::up(int button) const { return button >= 0 && button < kMouseButtons && mouseUp_[button]; }

Touch PointerState::touch(int index) const {
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<size_t>(index)];
}

// Tries 0, 1, 2 and so on: with 0 and 2 in use it returns 1. A finger that ended this frame is
// still listed, so its id is free only from the next Advance.
int PointerState::FreeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touch.fingerId == id; });
    if (!used) return id;
  }
}

// Skips ended fingers, so a raw id pressed again is not taken for the touch that just lifted.
PointerState::Finger* PointerState::FindFinger(int64_t rawId) {
  for (Finger& f : fingers_)
    if (f.rawId == rawId && Active(f.touch)) return &f;
  return nullptr;
}

bool PointerState::Apply(const PointerEvent& e, std::vector<int64_t>& changed) {
  if (e.source == PointerSource::Mouse) {
    int button = static_cast<int>(e.id);
    if (e.action == PointerAction::Move) {
      position_ = e.position;
      hasPosition_ = true;
      return true;
    }
    // An unknown button counts as applied; returning false would leave it at the head of the queue
    // and block all later events.
    if (button < 0 || button >= kMouseButtons) return true;
    bool press = e.action == PointerAction::Press;
    if (mouseHeld_[button] == press) return true;  // nothing to change
    if (Changed(changed, MouseKey(button))) return false;
    changed.push_back(MouseKey(button));
    mouseHeld_[button] = press;
    (press ? mouseDown_ : mouseUp_)[button] = true;
    if (press) {
      position_ = e.position;
      hasPosition_ = true;
    }
    return true;
  }

  int activeBefore = static_cast<int>(std::count_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return Active(f.touch); }));
  Finger* finger = FindFinger(e.id);
  switch (e.action) {
    case PointerAction::Press: {
      if (finger) return true;  // already down
      bool firstFinger = activeBefore == 0;
      // The first finger also presses button 0, so it waits if that button already changed this
      // frame, even when the finger itself has not.
      if (Changed(changed, FingerKey(e.id)) || (firstFinger && Changed(changed, MouseKey(0)))) return false;
      changed.push_back(FingerKey(e.id));
      Finger f{e.id, {}};
      f.touch.position = e.position;
      f.touch.phase = TouchPhase::Began;
      f.touch.fingerId = FreeFingerId();
      fingers_.push_back(f);
      if (firstFinger && !mouseHeld_[0]) {
        changed.push_back(MouseKey(0));
        mouseHeld_[0] = mouseDown_[0] = true;
      }
      hasPosition_ = true;
      return true;
    }
    case PointerAction::Move: {
      if (!finger) return true;
      finger->touch.deltaPosition += e.position - finger->touch.position;
      finger->touch.position = e.position;
      // A touch that began this frame stays Began when it also moves, so its start is still seen.
      if (finger->touch.phase == TouchPhase::Stationary) finger->touch.phase = TouchPhase::Moved;
      return true;
    }
    case PointerAction::Release: {
      if (!finger) return true;
      bool lastFinger = activeBefore == 1;
      if (Changed(changed, FingerKey(e.id)) || (lastFinger && Changed(changed, MouseKey(0)))) return false;
      changed.push_back(FingerKey(e.id));
      finger->touch.phase = TouchPhase::Ended;
      if (lastFinger && mouseHeld_[0]) {
        changed.push_back(MouseKey(0));
        mouseHeld_[0] = false;
        mouseUp_[0] = true;
      }
      return true;
    }
  }
  return true;
}

void PointerState::Advance() {
  std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
  std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
  // Must come before the phases are reset: an ended finger would otherwise turn Stationary and
  // stay listed.
  std::erase_if(fingers_, [](const Finger& f) { return !Active(f.touch); });
  for (Finger& f : fingers_) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.deltaPosition = {};
  }
  Vector2 before = position_;
  std::vector<int64_t>& changed = changedKeys_;  // kept between frames: no allocation once warm
  changed.clear();
  // The rest waits for the next frame once an event cannot apply now. A
  // plain list keeps its room from frame to frame: queueing allocates nothing.
  size_t applied = 0;
  while (applied < queue_.size() && Apply(queue_[applied], changed)) ++applied;
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
  // The simulated mouse follows the first finger still listed this frame.
  if (!fingers_.empty()) position_ = fingers_.front().touch.position;
  // Several moves in one frame give one delta: from x 10 through 14 to 20 it is 10.
  delta_ = position_ - before;
  touches_.clear();
  for (const Finger& f : fingers_) touches_.push_back(f.touch);
}
