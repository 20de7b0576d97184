#pragma once
// SoftwareRasterizer: draws a sorted DrawList into a PixelCanvas with
// anti-aliased procedural shapes (box, rounded box, circle, glow, ring,
// vertical gradient), fill fractions (horizontal, vertical, radial 360),
// lines blended between two colours and widths, and text from a TextCache.
// World items go through the view (camera position and half-height);
// screen items are pixels, origin bottom left. Text is drawn upright at the
// item's box: rotation of a text box is not applied.

#include "platform/render/render_view.h"

class DrawList;
struct DrawItem;
class PixelCanvas;
class TextCache;

class SoftwareRasterizer {
 public:
  /// `text` may be null (text is then skipped).
  explicit SoftwareRasterizer(TextCache* text) : text_(text) {}

  /// Clears the canvas to the background, then draws every item in list order.
  void Draw(const DrawList& list, const RenderView& view, PixelCanvas& canvas);
  /// Draws one item (already in list order) without clearing.
  void DrawItemOn(const DrawItem& item, const RenderView& view, PixelCanvas& canvas);

 private:
  TextCache* text_;
};
