/*
 * Counts each draw and keeps its item count and view.
 */
#include "platform/render/null_render_backend.h"

#include "platform/render/draw_list.h"

void NullRenderBackend::Draw(const DrawList& list, const RenderView& view) {
  ++frames_;
  lastItems_ = list.size();
  lastView_ = view;
}
