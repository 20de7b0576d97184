#pragma once
// WorldToken: a number that names the lifetime of the current World.
//
// Static state of the kit (a singleton's "destroyed this frame" mark) must not
// leak from one World into the next: tests make a fresh World per case, often
// at the same address, and its clock starts again at the same times and frame
// numbers. The token differs for every World that has lived, so such marks can
// tell which World wrote them. It lives in a listener parked on the World's
// scene-loaded event, which dies with the World.

#include <cstdint>

namespace WexaKit {

class WorldToken {
 public:
  /// The token of World::Current() (never 0). Main thread; needs a current World.
  static uint64_t Current();
};

}  // namespace WexaKit
