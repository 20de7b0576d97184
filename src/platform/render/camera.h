#pragma once
// Camera: the orthographic view of the play field.
//
// The view is centred on the camera's world position; it shows
// 2 * orthographicSize world units from bottom to top and
// 2 * orthographicSize * aspect() from left to right (5.625 units across on
// a 9:16 screen with the default half-height 5). Screen points are in
// pixels with the origin at the bottom left, as pointer positions are.
// The camera's rotation is not used: the play field is never turned.

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/vector3.h"

class World;

class Camera : public Behaviour<Camera> {
 public:
  Camera() = default;
  /// A copy (Instantiate) joins the camera list when it is enabled itself.
  Camera(const Camera& other);

  /// Half of the visible height in world units; scene data, fitters may change it.
  float orthographicSize = 5;
  /// What the frame is cleared to before the world is drawn.
  Color backgroundColor = Color::FromBytes(25, 25, 35);

  /// Screen width over height (Screen::width() / Screen::height()).
  float aspect() const;
  /// The surface size in pixels (the Screen's).
  int pixelWidth() const;
  int pixelHeight() const;
  /// Pixels per world unit along both axes.
  float pixelsPerUnit() const;

  /// Pixel position (origin bottom left; z = distance in front of the
  /// camera) to the world point under it; z of the result = camera z + z.
  Vector3 ScreenToWorldPoint(Vector3 screenPixels) const;
  /// World point to pixels (origin bottom left); z = world z - camera z.
  Vector3 WorldToScreenPoint(Vector3 world) const;

  /// The first enabled camera tagged "MainCamera", else the first enabled
  /// camera, of the current world; nullptr when there is none. Cheap: the
  /// enabled cameras keep themselves on a list.
  static Camera* main();

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  /// The world whose camera list this camera is on (not owned); null when off.
  const World* listedIn_ = nullptr;
};
