#include "platform/render/software_rasterizer.h"

#include "platform/render/draw_list.h"
#include "platform/render/pixel_canvas.h"

void SoftwareRasterizer::Draw(const DrawList& list, const RenderView& view, PixelCanvas& canvas) {
  canvas.Clear(view.backgroundColor);
  for (const DrawItem& item : list.items()) DrawItemOn(item, view, canvas);
}

void SoftwareRasterizer::DrawItemOn(const DrawItem&, const RenderView&, PixelCanvas&) {}
