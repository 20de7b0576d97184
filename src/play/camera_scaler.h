#pragma once
// CameraScaler: keeps the visible width of the main camera on every screen.
//
// The play field is laid out for 9:16 with 2.8125 world units on each side of
// the centre; on a taller screen the view grows in height, and
// `adaptPosition` says which edge stays where a 9:16 screen has it.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/vector3.h"

class CameraScaler : public Behaviour<CameraScaler> {
 public:
  /// Keep the visible width (true) or the visible height (false).
  bool maintainWidth = true;
  /// Scene data: 1 keeps the top edge, -1 the bottom edge, 0 keeps the view centred.
  int32_t adaptPosition = 0;
  /// Half of the visible width in world units; set to 2.8125 at start-up.
  float defaultWidth = 2.8125f;
  /// Half of the reference visible height; set to 5 at start-up.
  float defaultHeight = 5;
  /// The main camera's position at start-up.
  Vector3 CameraPos;

  /// Fits the main camera once, before the first frame.
  void Start() override;
};
