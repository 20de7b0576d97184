#pragma once
// Canvas: the root of a screen-space UI tree.
//
// Everything below a Canvas is drawn in screen pixels over the world, one
// canvas after another by `sortingOrder` (then creation order), children in
// hierarchy order, by the CanvasSystem. The canvas' own rectangle is the
// screen divided by the scale factor that a CanvasScaler on the same object
// computes (1 without one), and its Transform is placed at the screen's
// centre scaled by that factor, so UI world space is screen pixels.
// A camera-attached canvas (ScreenSpaceCamera with `worldCamera`) is laid
// out and drawn the same way: the game's one camera covers the screen.
// Nested canvases are drawn as part of their outermost canvas.

#include "platform/engine/component.h"
#include "platform/engine/vector2.h"
#include "platform/ui/rect.h"

class Camera;

class Canvas : public Behaviour<Canvas> {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// The camera a ScreenSpaceCamera canvas is attached to (may be none).
  Ref<Camera> worldCamera;
  /// Higher orders are drawn later (on top) and hit first by the pointer.
  int sortingOrder = 0;
  /// Whether its graphics take part in pointer raycasts (the classic
  /// engines' graphic raycaster on the canvas object).
  bool receivesRaycasts = true;

  /// Makes sure the object has a RectTransform.
  void Awake() override;

  /// The factor from canvas units to pixels, from the CanvasScaler (1 without one).
  float scaleFactor() const;
  /// The screen size in pixels that this canvas covers.
  Vector2 pixelSize() const;
  /// The canvas rectangle in its own units (pivot at the centre).
  Rect rect() const;
  /// No Canvas above this one.
  bool isRootCanvas() const;
  /// Places and scales the canvas' Transform and sizes its RectTransform
  /// for the current screen. Called by the layout; harmless to repeat.
  void PlaceRoot();
};
