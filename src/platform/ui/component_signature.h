#pragma once
// ComponentSignature: a cheap fingerprint of the component list of an
// object, so the UI can keep what it found there (its RectTransform, its
// graphics, its canvas) and know when to look again without a dynamic_cast.
//
// Components are only ever appended to an object's list and removed from
// it, so the count with the id of the last one changes whenever the set
// does (ids are never reused). Main thread only.

#include <cstddef>

#include "platform/engine/object.h"

class GameObject;

struct ComponentSignature {
  /// How many components the object has.
  size_t count = 0;
  /// The id of its newest one (none without components).
  ObjectId last;

  /// The signature of `object`'s components now; none for nullptr.
  static ComponentSignature Of(const GameObject* object);
  /// Equal signatures: the same components (the same objects, in the same order).
  bool operator==(const ComponentSignature&) const = default;
};
