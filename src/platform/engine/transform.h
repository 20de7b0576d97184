#pragma once
// Transform: where a scene object is, relative to its parent.
//
// Local values are plain fields; world values are computed through the
// parent chain on demand (depths are small in this game). Rotation is a
// single angle about z in degrees, counter-clockwise, as on a 2D play field.
// The owning GameObject keeps the Transform as a member; parent links and
// the ordered child list are kept consistent by SetParent.

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/small_block_pool.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"

class GameObject;

/// 2D affine map (2x2 plus translation) with z carried additively.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1;  // x' = a*x + c*y + tx; y' = b*x + d*y + ty
  float tx = 0, ty = 0, tz = 0;

  Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
  Affine2D operator*(const Affine2D& o) const;
  /// The inverse map; of a collapsed one (a zero scale) the pseudo-inverse,
  /// which finds the nearest reachable point.
  Affine2D Inverse() const;
};

class Transform : public Object {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 localPosition;
  /// Degrees about z, counter-clockwise.
  float localRotation = 0;
  Vector3 localScale = Vector3::one();

  /// The object this transform belongs to; never null.
  GameObject* gameObject() const { return owner_; }

  /// World position.
  Vector3 position() const;
  void SetPosition(Vector3 world);
  /// World rotation about z in degrees.
  float rotation() const;
  void SetRotation(float worldDegrees);
  /// World scale (length of the world axes; exact without shear).
  Vector3 lossyScale() const;
  /// The world direction of local +y and +x.
  Vector2 up() const;
  Vector2 right() const;

  /// Local-to-world map of this transform.
  Affine2D localToWorld() const;
  Vector3 TransformPoint(Vector3 local) const { return localToWorld().Apply(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return localToWorld().Inverse().Apply(world); }
  /// Moves by a world-space offset.
  void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
  /// Adds degrees to the local rotation.
  void Rotate(float degrees) { localRotation += degrees; }

  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world position, rotation and
  /// scale are kept (the scale exactly unless only a shear could keep it),
  /// otherwise the local values are. nullptr makes a root. Refuses (returns
  /// false) a parent inside this transform's own subtree. The object takes
  /// the template state of its new parent; made a root, it keeps its own.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  /// On the engine's block pool: a cloned hierarchy's lists come from it too.
  using ChildList = std::vector<Transform*, PoolAllocator<Transform*>>;
  const ChildList& children() const { return children_; }
  /// Root of the hierarchy this transform is in.
  Transform* root();
  /// True when `other` is this or an ancestor of this.
  bool IsChildOf(const Transform* other) const;
  /// Index among the parent's children.
  int GetSiblingIndex() const;
  /// Moves to the end of the parent's child list (drawn last in UI).
  void SetAsLastSibling();
  /// First direct child with that name, or nullptr.
  Transform* Find(const std::string& childName) const;

 private:
  friend class GameObject;
  friend class World;
  void DetachFromParent();
  /// The local scale under the current parent that keeps `world` (the map
  /// before re-parenting), given the local rotation already set.
  Vector3 ScaleKeeping(const Affine2D& world, Vector3 worldScale) const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  ChildList children_;
};
