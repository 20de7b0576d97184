#pragma once
// NullRenderBackend: draws nothing; counts frames. For tests and for runs
// that need no pictures. Made with `keepsDrawList` false (headless runs) it
// also spares the frame the building of its draw list.

#include "platform/render/render_backend.h"

class NullRenderBackend : public RenderBackend {
 public:
  /// Reports the given size; leaves Screen alone.
  explicit NullRenderBackend(int width = 540, int height = 960, bool keepsDrawList = true)
      : width_(width), height_(height), keepsDrawList_(keepsDrawList) {}

  std::string_view name() const override { return "null"; }
  void Draw(const DrawList& list, const RenderView& view) override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  bool needsDrawList() const override { return keepsDrawList_; }

  /// Frames drawn so far.
  int frameCount() const { return frames_; }
  /// Items in the last frame drawn.
  size_t lastItemCount() const { return lastItems_; }
  /// View of the last frame drawn.
  const RenderView& lastView() const { return lastView_; }

 private:
  int width_;
  int height_;
  bool keepsDrawList_;
  int frames_ = 0;
  size_t lastItems_ = 0;
  RenderView lastView_;
};
