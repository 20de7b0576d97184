/*
 * Maps between screen pixels and world units and keeps enabled cameras on their world's registry
 * list. OnEnable joins the list, OnDisable and the destructor leave it, and main() searches it.
 * Both point conversions use pixelsPerUnit() and centre on the camera's position, so one reverses
 * the other.
 */
#include "platform/render/camera.h"

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/render/renderer_registry.h"

// listedIn_ stays null because the copy is on no list yet; a copied value would make OnEnable
// return early.
Camera::Camera(const Camera& other)
    : Behaviour<Camera>(other),
      orthographicSize(other.orthographicSize),
      backgroundColor(other.backgroundColor) {}

Camera::~Camera() {
  if (listedIn_) RendererRegistry::For(listedIn_).Remove(this);
}

void Camera::OnEnable() {
  if (listedIn_) return;
  // Remembered so that removal reaches the same list even if another world is current by then.
  listedIn_ = &World::Current();
  RendererRegistry::For(listedIn_).Add(this);
}

void Camera::OnDisable() {
  if (!listedIn_) return;
  RendererRegistry::For(listedIn_).Remove(this);
  listedIn_ = nullptr;
}

float Camera::aspect() const {
  int h = Screen::height();
  return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::pixelsPerUnit() const {
  return orthographicSize > 0 ? static_cast<float>(Screen::height()) / (2 * orthographicSize) : 1.0f;
}

// With height 960 and half-height 5 a unit is 96 pixels; at width 540, x = 366 gives (366 - 270) /
// 96 = 1 unit right of the eye.
Vector3 Camera::ScreenToWorldPoint(Vector3 screenPixels) const {
  Vector3 eye = transform()->position();
  float ppu = pixelsPerUnit();
  return {eye.x + (screenPixels.x - 0.5f * static_cast<float>(pixelWidth())) / ppu,
          eye.y + (screenPixels.y - 0.5f * static_cast<float>(pixelHeight())) / ppu, eye.z + screenPixels.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 eye = transform()->position();
  float ppu = pixelsPerUnit();
  return {(world.x - eye.x) * ppu + 0.5f * static_cast<float>(pixelWidth()),
          (world.y - eye.y) * ppu + 0.5f * static_cast<float>(pixelHeight()), world.z - eye.z};
}

Camera* Camera::main() {
  if (!World::HasCurrent()) return nullptr;
  const auto& cameras = RendererRegistry::Current().cameras();
  for (Camera* camera : cameras)
    if (camera->gameObject()->CompareTag("MainCamera")) return camera;
  return cameras.empty() ? nullptr : cameras.front();
}
