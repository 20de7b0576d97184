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
// An enabled canvas on an active object is on its world's CanvasRegistry.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/vector2.h"
#include "platform/ui/component_signature.h"
#include "platform/ui/rect.h"

class Camera;
class CanvasScaler;
class RectTransform;

class Canvas : public Behaviour<Canvas> {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  /// Takes the next creation serial.
  Canvas();
  /// The copy is not listed yet: it joins when the engine enables it.
  Canvas(const Canvas& other);
  /// Leaves the registry if it is still listed.
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// The camera a ScreenSpaceCamera canvas is attached to (may be none).
  Ref<Camera> worldCamera;
  /// Higher orders are drawn later (on top) and hit first by the pointer.
  int sortingOrder = 0;
  /// Whether its graphics take part in pointer raycasts; when false, the
  /// pointer passes through the whole canvas.
  bool receivesRaycasts = true;

  /// Makes sure the object has a RectTransform.
  void Awake() override;
  /// Joins the world's CanvasRegistry.
  void OnEnable() override;
  /// Leaves the world's CanvasRegistry.
  void OnDisable() override;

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
  /// Rises with every canvas made (copies included): the creation order
  /// that breaks ties of sortingOrder.
  uint64_t creationSerial() const { return creationSerial_; }

 private:
  /// The rectangle for a scale factor already computed.
  Rect RectFor(float scale) const;
  /// Looks the object's RectTransform and CanvasScaler up again when its
  /// components changed.
  void RefreshLookups() const;
  RectTransform* ownRect() const;

  uint64_t creationSerial_;
  /// Serial of the world whose registry lists this canvas; 0 when unlisted.
  uint64_t listedIn_ = 0;
  mutable ComponentSignature lookedUp_;
  mutable Ref<RectTransform> rect_;
  mutable Ref<CanvasScaler> scaler_;
};
