#pragma once
// RenderSystem: the Render stage of the frame. It clears the frame's
// DrawList, lets every listed world renderer (see renderer.h) and then every
// registered ScreenPass (the UI canvases) append their items, sorts the list
// (world first, then screen items by layer; see draw_list.h) and hands it to
// the backend with the main camera's view. A backend that does not need the
// list (see RenderBackend::needsDrawList) gets an empty one.
//
// Owned by the World (world.AddSystem<RenderSystem>(backend)); main thread.

#include <memory>
#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_backend.h"

class ScreenPass;

class RenderSystem : public FrameSystem {
 public:
  /// Takes the backend; a NullRenderBackend when none is given.
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend = nullptr);
  ~RenderSystem() override;

  void BeginFrame() override;
  void Render() override;

  /// Adds a pass (not owned); it submits after the world renderers, in the
  /// order added. Adding one twice has no effect.
  void AddScreenPass(ScreenPass* pass);
  /// Removes a pass; safe for one that was never added.
  void RemoveScreenPass(ScreenPass* pass);

  RenderBackend& backend() { return *backend_; }
  /// Replaces the backend.
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  /// The list of the last rendered frame, sorted.
  const DrawList& drawList() const { return list_; }
  /// The view of the last rendered frame.
  const RenderView& view() const { return view_; }

 private:
  std::unique_ptr<RenderBackend> backend_;
  DrawList list_;
  RenderView view_;
  std::vector<ScreenPass*> passes_;
};
