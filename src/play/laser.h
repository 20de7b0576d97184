#pragma once
// Laser: a pick-up inside a normal wave. A ball touching it fires a short
// beam across the screen, horizontal or vertical; every block that the beam's
// collider (tagged "Merge") starts to overlap takes one laser hit.
//
// Created by GameManager::Spawn; never listed in GameManager::blocks; removed
// with its wave root.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

class GameManager;
class GameObject;
class LineRenderer;
class SpriteRenderer;

class Laser : public Behaviour<Laser> {
 public:
  /// The scene's GameManager, found at start-up.
  Ref<GameManager> gm;
  /// The pick-up's two sprites (scene data), tinted with the laser colour.
  Ref<SpriteRenderer> sp1;
  Ref<SpriteRenderer> sp2;
  /// Two-point line in world coordinates that draws the beam (scene data).
  Ref<LineRenderer> lineRenderer;
  /// Half-length of the beam in world units; 0 when idle.
  float lineLength = 0;
  /// The beam's trigger collider object (scene data, tagged "Merge"); its scale follows the beam.
  Ref<GameObject> collider;
  /// A beam is running.
  bool inUsage = false;
  /// Beam direction; set by the wave builder for one laser in four.
  bool isVertical = false;

  /// Finds the GameManager and tints the pick-up and beam with a palette colour.
  void Start() override;
  /// Lays the beam line and its collider along the current half-length.
  void Update() override;
  /// A ball starting to overlap the idle pick-up fires the beam.
  void OnTriggerEnter2D(Collider2D* other) override;

  /// The beam routine: grows past 7 units at 80 units per second, then shrinks.
  Routine LaserUp();
};
