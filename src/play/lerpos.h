#pragma once
// Lerpos: places its object at a height between `min` and `max` chosen by how
// tall the fitted view is, once the cameras have been fitted.

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class Lerpos : public Behaviour<Lerpos> {
 public:
  /// Scene data: the height used for a view of half-height 4.65 or less.
  float min = 0;
  /// Scene data: the height used for a view of half-height 5.3167 or more.
  float max = 0;

  /// Starts LateStart.
  void Start() override;

 private:
  /// Waits for the end of the first frame, then places the object.
  Routine LateStart();
};
