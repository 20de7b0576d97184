/*
 * Turns the bar once at start; later direction changes are not followed.
 */
#include "content/laser_direction.h"

#include "platform/engine/game_object.h"
#include "play/laser.h"

void LaserDirection::Start() {
  Laser* laser = GetComponent<Laser>();
  if (bar && laser) bar->localRotation = laser->isVertical ? 90.0f : 0.0f;
}
