#pragma once
// Collider2D: the shape of an object for contacts, triggers and point
// queries. Concrete shapes are CircleCollider2D and BoxCollider2D.
//
// While enabled on an active object the collider has a Box2D fixture in the
// current world's PhysicsWorld2D (created at the next step or query). It is
// a shape of the nearest enabled Rigidbody2D on its object or an ancestor;
// without one it is a static body of its own that follows its transform
// through the hierarchy every step (position, rotation and scale: a wave root
// moving down carries its blocks' colliders). Shape values (`offset`, size,
// radius, `sharedMaterial`, the object's layer) may be changed at any time
// and take effect at the next step.
//
// Contacts go to every component of the collider's object (and of its
// Rigidbody2D's object) as OnCollisionEnter2D/Exit2D, or as
// OnTriggerEnter2D/Exit2D when either collider is a trigger, after the step.
// Main thread only; may be changed from contact callbacks.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector2.h"
#include "platform/physics/bounds_2d.h"
#include "platform/physics/physics_material_2d.h"

class b2Body;
class b2Fixture;
class PhysicsWorld2D;
class Rigidbody2D;
class TriggerOverlapTracker;

class Collider2D : public Component {
 public:
  /// A solid collider with the default material.
  Collider2D() = default;
  /// Copies the settings, never the live fixture.
  Collider2D(const Collider2D& other);
  /// Lets go of the fixture if OnDisable did not.
  ~Collider2D() override;

  /// Centre of the shape in the object's local space (scaled with it).
  Vector2 offset;
  /// Friction and bounciness of this collider's surface.
  PhysicsMaterial2D sharedMaterial;

  /// A trigger reports overlaps (OnTriggerEnter2D/Exit2D) and never pushes.
  bool isTrigger() const { return isTrigger_; }
  /// Switchable while running: the fixture is rebuilt at the next step, so
  /// current contacts end and overlaps begin again in the new kind.
  void SetIsTrigger(bool trigger);

  /// The body this collider is a shape of, or nullptr for a body-less collider.
  Rigidbody2D* attachedRigidbody() const;
  /// World-space box around the shape as drawn now.
  Bounds2D bounds() const;
  /// True when the world point lies inside the shape as drawn now (false
  /// while the collider is disabled or its object inactive).
  bool OverlapPoint(Vector2 point) const;

  /// Joins the current world's PhysicsWorld2D; the fixture follows at the next step (engine hook).
  void OnEnable() override;
  /// Removes the fixture at once; its contacts end (engine hook).
  void OnDisable() override;

  /// A shape in some space: a circle (`center`, `radius`) or a box
  /// (`center` plus half-axes `axisX`, `axisY`, a parallelogram under shear).
  struct Shape {
    /// Circle or box.
    bool isCircle = false;
    Vector2 center;
    float radius = 0;
    Vector2 axisX;
    Vector2 axisY;
  };

 protected:
  /// The shape mapped by `toSpace` (object local space to the target space).
  virtual Shape ShapeUnder(const Affine2D& toSpace) const = 0;

 private:
  friend class PhysicsWorld2D;
  friend class Rigidbody2D;
  friend class TriggerOverlapTracker;

  /// Live state, never copied to clones.
  struct Runtime {
    PhysicsWorld2D* world = nullptr;
    int index = -1;
    /// Registration order: the tie-break of point queries.
    uint64_t order = 0;
    /// The body the fixture is on: the Rigidbody2D's or `ownBody`.
    Rigidbody2D* rigidbody = nullptr;
    b2Body* ownBody = nullptr;
    b2Fixture* fixture = nullptr;
    /// Changes with every new fixture; keys the overlap bookkeeping.
    uint32_t fixtureSerial = 0;
    /// Owner must be found again (enable, a body came or went).
    bool needsResolve = true;
    /// Fixture must be rebuilt (trigger switch).
    bool needsRebuild = false;
    /// Values the current fixture was built from.
    Shape shape;
    PhysicsMaterial2D material;
    int layer = 0;
    bool trigger = false;
  };

  /// Before a step: owner, fixture, shape, material and layer brought in line.
  void SyncBeforeStep();
  /// Removes the fixture (and own body); the contacts it had end.
  void DestroyFixture();
  /// The nearest Rigidbody2D with a live body on this object or an ancestor.
  Rigidbody2D* FindOwner() const;
  /// Shape in the space of the body it sits on, and for a body-less collider
  /// the pose of its own body; false when too small to simulate.
  bool BodySpaceShape(Shape& out, Vector2& origin, float& angle) const;
  void CreateFixture(const Shape& shape, Vector2 origin, float angle);
  void UpdateShape(const Shape& shape);

  bool isTrigger_ = false;
  Runtime runtime_;
};
