#pragma once
// ScreenPass: something that adds screen-space items (the UI canvases) to
// the frame's DrawList after the world renderers. The UI layer registers
// one with the RenderSystem; the render layer knows nothing else of the UI.

class DrawList;

class ScreenPass {
 public:
  virtual ~ScreenPass() = default;
  /// Appends this pass's items; called once per rendered frame.
  virtual void Submit(DrawList& list) = 0;
};
