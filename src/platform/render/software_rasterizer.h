#pragma once
// SoftwareRasterizer: draws a sorted DrawList into a PixelCanvas with
// anti-aliased procedural shapes (box, rounded box, circle, glow, ring,
// vertical gradient), fill fractions (horizontal, vertical, radial 360),
// lines blended between two colours and widths, and text from a TextCache.
// World items go through the view (camera position and half-height);
// screen items are pixels, origin bottom left. Text is drawn upright at the
// item's box: rotation of a text box is not applied.
//
// A frame is drawn in horizontal bands side by side on a few threads: every
// band draws every item clipped to its rows, so the picture is the same
// pixel for pixel as one drawn in one pass. Text masks are fetched from the
// cache on the calling thread first.

#include <vector>

#include "platform/render/raster_workers.h"
#include "platform/render/render_view.h"
#include "platform/render/text_cache.h"

class DrawList;
struct DrawItem;
class PixelCanvas;

class SoftwareRasterizer {
 public:
  /// `text` may be null (text is then skipped). `threads`: helper threads
  /// besides the caller; negative picks from the machine's cores (0 draws
  /// on the caller alone).
  explicit SoftwareRasterizer(TextCache* text, int threads = -1);
  ~SoftwareRasterizer();

  /// Clears the canvas to the background, then draws every item in list order.
  void Draw(const DrawList& list, const RenderView& view, PixelCanvas& canvas);
  /// Draws one item (already in list order) without clearing.
  void DrawItemOn(const DrawItem& item, const RenderView& view, PixelCanvas& canvas);
  /// Threads that draw a frame, the caller's included.
  int threadCount() const { return workers_.threadCount(); }
  /// The helper threads a rasteriser gets by default: one less than the
  /// threads set with SetDefaultThreadCount, or picked from the machine's
  /// cores (at most five) when none is set.
  static int DefaultHelperThreads();
  /// Threads that draw a frame, the caller's included, for rasterisers made
  /// from now on (`--render-threads`); 0 goes back to the machine's pick.
  /// Main thread, before the backends are made.
  static void SetDefaultThreadCount(int threads);

 private:
  /// Draws one item on rows firstRow..lastRow with its text mask (if any).
  void DrawOn(const DrawItem& item, const TextMask& mask, const RenderView& view, PixelCanvas& canvas,
              int firstRow, int lastRow);

  TextCache* text_;
  RasterWorkers workers_;
  /// The text mask of every item of the frame being drawn (empty for others).
  std::vector<TextMask> masks_;
};
