/*
 * Copies the source label's text, when it differs, and font size each frame.
 */
#include "content/block_label.h"

#include "platform/render/text_mesh.h"

void BlockLabel::LateUpdate() {
  TextMesh* from = source.get();
  TextMesh* to = shown.get();
  if (!from || !to) return;
  if (to->text != from->text) to->text = from->text;
  to->fontSize = from->fontSize;
}
