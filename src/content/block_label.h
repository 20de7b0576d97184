#pragma once
// BlockLabel: the white number on a block. The block's own label (its first
// text, which the block recolours with itself as it fades) is not drawn;
// this label shows the same text at the same size on top, so the numbers
// stay white and readable on every colour.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class TextMesh;

class BlockLabel : public Behaviour<BlockLabel> {
 public:
  /// Scene data: the block's own label, and the label drawn on top.
  Ref<TextMesh> source;
  Ref<TextMesh> shown;

  /// After the block's frame work, so a hit shows in the same frame.
  void LateUpdate() override;
};
