#pragma once
// Rigidbody2D: puts an object under the physics simulation.
//
// The body lives in the current world's PhysicsWorld2D from OnEnable to
// OnDisable; values set while there is no body (on a template, before the
// system exists, while inactive) are kept and applied when it is created.
// Colliders on this object and on its descendants without a body of their
// own become the body's shapes.
//
// Dynamic and kinematic bodies move by the simulation: after each step their
// position and rotation are written to the transform. Moving the transform
// from code teleports the body at the next step (velocity kept). Static
// bodies follow their transform.
//
// Main thread only; may be called from contact callbacks.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"

class b2Body;
class PhysicsWorld2D;

/// How a body takes part in the simulation.
enum class RigidbodyType2D {
  /// Moved by forces, gravity and contacts.
  Dynamic,
  /// Moved by its velocity only; pushes dynamic bodies, is never pushed.
  Kinematic,
  /// Does not move by itself; follows its transform.
  Static,
};

/// How AddForce applies its vector.
enum class ForceMode2D {
  /// A force in newtons over the next step.
  Force,
  /// An instant change of momentum.
  Impulse,
};

class Rigidbody2D : public Behaviour<Rigidbody2D> {
 public:
  /// A dynamic body of mass 1 with full gravity.
  Rigidbody2D() = default;
  /// Copies the settings, never the live body.
  Rigidbody2D(const Rigidbody2D& other);
  /// Lets go of the body if OnDisable did not.
  ~Rigidbody2D() override;

  /// Body type; switching it while running re-creates the body's contacts.
  RigidbodyType2D bodyType() const { return bodyType_; }
  /// Changes the body type (contacts end and begin again under the new type).
  void SetBodyType(RigidbodyType2D type);

  /// Linear velocity in world units per second; readable right after setting.
  Vector2 velocity() const;
  /// Sets the velocity (ignored by static bodies, as in Box2D).
  void SetVelocity(Vector2 velocity);
  /// Angular velocity in degrees per second, counter-clockwise.
  float angularVelocity() const;
  /// Sets the spin; ignored while `freezeRotation` is set.
  void SetAngularVelocity(float degreesPerSecond);
  /// Multiplier of the world's gravity for this body (1 by default).
  float gravityScale() const { return gravityScale_; }
  /// Sets the gravity multiplier and wakes the body.
  void SetGravityScale(float scale);
  /// Mass in kilograms (1 by default), independent of the collider sizes.
  float mass() const { return mass_; }
  /// Sets the mass; the shapes keep deciding its centre and spread.
  void SetMass(float mass);
  /// When set, contacts and torques never turn the body.
  bool freezeRotation() const { return freezeRotation_; }
  /// Freezes (clearing any spin) or frees the rotation.
  void SetFreezeRotation(bool freeze);
  /// When cleared, the body and its colliders leave the simulation (no contacts).
  bool simulated() const { return simulated_; }
  /// Takes the body out of the simulation or back in.
  void SetSimulated(bool simulated);

  /// Applies a force over the next step, or an impulse at once, at the centre of mass.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  /// World position of the body (the transform's before the body exists).
  Vector2 position() const;
  /// World rotation in degrees.
  float rotation() const;
  /// Moves the body to `target` during the next step: kinematic bodies
  /// travel there (pushing what is in the way), others are placed there.
  void MovePosition(Vector2 target);
  /// True while the body is in the simulation.
  bool hasBody() const { return runtime_.body != nullptr; }

  /// Creates the body in the current world's PhysicsWorld2D (engine hook).
  void OnEnable() override;
  /// Destroys the body, keeping its velocity for a later OnEnable (engine hook).
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  friend class Collider2D;

  /// Live state, never copied to clones.
  struct Runtime {
    PhysicsWorld2D* world = nullptr;
    b2Body* body = nullptr;
    int index = -1;
    /// The transform's local values as last written by the step; any other
    /// value means code moved the object and the body is teleported.
    Vector3 writtenPosition;
    float writtenRotation = 0;
    /// Body pose at the last write-back, so a resting body writes nothing.
    Vector2 lastBodyPosition;
    float lastBodyAngle = 0;
    bool massDirty = false;
    bool moveQueued = false;
    Vector2 moveTarget;
    bool restoreVelocity = false;
    Vector2 velocityBeforeMove;
    Vector2 pendingForce;
    Vector2 pendingImpulse;
  };

  void CreateBody(PhysicsWorld2D& world);
  void DestroyBody();
  /// Before a step or a query: teleport after a transform change, follow
  /// the transform when static.
  void SyncPose();
  /// Right before a step: queued moves.
  void PrepareStep(float dt);
  /// After a step: writes the pose to the transform.
  void WriteBack();
  /// Recomputes the mass data from the shapes and `mass`.
  void ApplyMass();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  Vector2 velocity_;
  float angularVelocity_ = 0;
  float gravityScale_ = 1;
  float mass_ = 1;
  bool freezeRotation_ = false;
  bool simulated_ = true;
  Runtime runtime_;
};
