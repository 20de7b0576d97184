#pragma once
// Input: the pointer as game code reads it, for the current frame (the
// state the current world's InputSystem built at this frame's input stage).
// Without an InputSystem nothing is held and there are no touches.

#include <string>

#include "platform/engine/vector3.h"
#include "platform/input/touch.h"

class Input {
 public:
  /// Button held this frame (0 primary: the mouse button or any touch).
  static bool GetMouseButton(int button);
  /// Button went down this frame.
  static bool GetMouseButtonDown(int button);
  /// Button went up this frame.
  static bool GetMouseButtonUp(int button);
  /// Screen pixels, origin bottom left, z = 0.
  static Vector3 mousePosition();
  static int touchCount();
  /// The touch at `index` (0 .. touchCount-1); a default Touch otherwise.
  static Touch GetTouch(int index);
  /// The key (lower-case name, e.g. "delete") went down this frame.
  static bool GetKeyDown(const std::string& key);
  /// The key is held this frame.
  static bool GetKey(const std::string& key);
};
