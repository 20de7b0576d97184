#pragma once
// CanvasSystem: lays out and draws every canvas and answers pointer
// raycasts against them.
//
// Layout places each root canvas for the current screen and brings every
// RectTransform below it up to date, top-down. Submit (the ScreenPass the
// RenderSystem calls in the Render stage) appends the Image and Text items
// of every active canvas in screen pixels: layer = the canvas'
// sortingOrder, order = hierarchy order across all canvases, so the sorted
// list draws canvases by sortingOrder and children after their parents in
// sibling order. Register it with `render.AddScreenPass(&canvases)`.
// Owned by the World (world.AddSystem<CanvasSystem>()); main thread only.

#include <vector>

#include "platform/engine/frame_system.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector2.h"
#include "platform/render/screen_pass.h"
#include "platform/ui/rect.h"
#include "platform/ui/event_system.h"

class Canvas;
class Graphic;
class Transform;

class CanvasSystem : public FrameSystem, public ScreenPass {
 public:
  CanvasSystem();
  ~CanvasSystem() override;

  /// The current world's CanvasSystem, or nullptr.
  static CanvasSystem* current();

  /// Places every root canvas and syncs every RectTransform below it.
  void Layout();
  /// Lays out, then appends every visible UI item to `list`.
  void Submit(DrawList& list) override;
  /// Raycast-target graphics under `screenPoint`, topmost first.
  std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
  /// The topmost raycast-target graphic under `screenPoint`, or nullptr.
  Graphic* Raycast(Vector2 screenPoint);

  EventSystem& eventSystem() { return events_; }

 private:
  /// One graphic in drawing order, with its map to screen pixels.
  struct Placed {
    Graphic* graphic;
    Affine2D toScreen;
    Rect rect;
    int layer;
    int order;
    bool raycast;
  };
  /// Root canvases that are active and enabled, in drawing order.
  std::vector<Canvas*> RootCanvases() const;
  /// Fills `placed_` for every active canvas in drawing order.
  void Collect();
  void CollectTree(Transform* node, const Affine2D& parentToScreen, int layer, bool raycast);

  EventSystem events_;
  std::vector<Placed> placed_;
  int order_ = 0;
};
