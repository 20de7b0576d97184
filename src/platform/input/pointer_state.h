#pragma once
// PointerState: the mouse buttons, the mouse position and the touches as
// they are during one frame.
//
// Raw events are queued as they arrive and applied once per frame by
// Advance, in order, with at most one press or release per button or
// finger per frame: a press and release that arrive within one frame are
// seen on two frames (down, then up), so no tap is lost. Touches also move
// the mouse: button 0 is held while any finger is down and the mouse
// follows the first touch. Touch phases:
// Began on the frame a finger goes down, Moved or Stationary while it stays,
// Ended on the frame it lifts (the touch is gone on the next frame).

#include <cstdint>
#include <cstddef>
#include <vector>

#include "platform/engine/vector2.h"
#include "platform/input/pointer_event.h"
#include "platform/input/touch.h"

class PointerState {
 public:
  static constexpr int kMouseButtons = 3;

  /// Queues a raw event for the next Advance.
  void Queue(const PointerEvent& event);
  /// Applies the queued events for a new frame (see the rules above).
  void Advance();
  /// Forgets everything (buttons up, no touches, nothing queued).
  void Reset();
  /// Drops the events not yet applied; what is held stays held.
  void DropQueued() { queue_.clear(); }

  /// Button held during this frame (0 primary, also held by touches).
  bool held(int button = 0) const;
  /// Button went down / up this frame.
  bool down(int button = 0) const;
  bool up(int button = 0) const;
  /// The mouse (or simulated mouse) position in screen pixels.
  Vector2 position() const { return position_; }
  /// Movement of the position since the previous frame.
  Vector2 delta() const { return delta_; }
  /// A position exists: a mouse moved or a finger touched at some point.
  bool hasPosition() const { return hasPosition_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// The touch at `index` (0 .. touchCount-1, press order); a default Touch otherwise.
  Touch touch(int index) const;
  /// Events waiting for the next frame.
  size_t pendingCount() const { return queue_.size(); }

 private:
  struct Finger {
    int64_t rawId;
    Touch touch;
  };
  /// Applies one event; false when it must wait for the next frame.
  bool Apply(const PointerEvent& event, std::vector<int64_t>& changedKeys);
  int FreeFingerId() const;
  Finger* FindFinger(int64_t rawId);

  std::vector<PointerEvent> queue_;
  std::vector<int64_t> changedKeys_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  bool mouseHeld_[kMouseButtons] = {};
  bool mouseDown_[kMouseButtons] = {};
  bool mouseUp_[kMouseButtons] = {};
  Vector2 position_;
  Vector2 delta_;
  bool hasPosition_ = false;
};
