#pragma once
// DebugControls: developer shortcuts of the main scene. The input layer has
// no keyboard yet, so the key that clears the field is a hook: whoever can
// read keys (the app, a test) sets `destroyAllKey`, and every frame that it
// answers true every listed block is destroyed (GameManager.DestroyAllBlocks).

#include <functional>

#include "platform/engine/component.h"

class DebugControls : public Behaviour<DebugControls> {
 public:
  /// True on the frame the clear-the-field key goes down; none by default.
  std::function<bool()> destroyAllKey;

  void Update() override;

  /// Destroys every listed block now (the key's action).
  void DestroyAllBlocks();
};
