#pragma once
// Renderer: base of the world renderers (sprites, text labels, lines,
// particles). An enabled renderer on an active object keeps itself on the
// current world's renderer list (joined in OnEnable, left in OnDisable), and
// the RenderSystem asks each listed renderer to append its DrawItems once
// per rendered frame: no frame walks the whole component list.
//
// A renderer that overrides OnEnable or OnDisable calls Renderer's as well.
//
// Drawing order in the world: lower sortingOrder first; equal sorting orders
// draw in the order the renderers were enabled (a parent's before its
// children's when a hierarchy is created).

#include "platform/engine/component.h"

class DrawList;
class World;

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);
  ~Renderer() override;

  /// Order within the world; higher draws on top. Scene data.
  int sortingOrder = 0;

  /// Appends this renderer's items; called by the RenderSystem in the
  /// Render stage, only while the renderer is active and enabled.
  virtual void Submit(DrawList& list) = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The world whose list this renderer is on (not owned); null when off.
  const World* listedIn_ = nullptr;
};
