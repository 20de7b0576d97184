#pragma once
// DebugControls: developer shortcuts of the main scene. The Delete key clears
// the field: every frame that `destroyAllKey` answers true, every listed
// block is destroyed (GameManager.DestroyAllBlocks). Tests may replace the key.

#include <functional>

#include "platform/engine/component.h"
#include "platform/input/input.h"

class DebugControls : public Behaviour<DebugControls> {
 public:
  /// True on the frame the clear-the-field key goes down (Delete by default).
  std::function<bool()> destroyAllKey = [] { return Input::GetKeyDown("delete"); };

  void Update() override;

  /// Destroys every listed block now (the key's action).
  void DestroyAllBlocks();
};
