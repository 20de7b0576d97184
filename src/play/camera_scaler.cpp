/*
 * Sizes the view from the aspect, or keeps its size, then shifts the camera along the other axis
 * from its starting position.
 */
#include "play/camera_scaler.h"

#include "platform/engine/transform.h"
#include "platform/render/camera.h"

void CameraScaler::Start() {
  Camera* camera = Camera::main();
  if (!camera) return;
  Transform* view = camera->transform();
  CameraPos = view->position();
  // The layout's reference view; scene values are not trusted for these two.
  defaultWidth = 2.8125f;
  defaultHeight = 5;
  float aspect = camera->aspect();
  if (maintainWidth) {
    camera->orthographicSize = defaultWidth / aspect;
    // At aspect 0.45 the size becomes 6.25; with adaptPosition 1 the camera drops 1.25, so the top
    // edge stays 5 above CameraPos.y.
    view->SetPosition(Vector3(CameraPos.x, CameraPos.y + (defaultHeight - camera->orthographicSize) * adaptPosition,
                              CameraPos.z));
  } else {
    view->SetPosition(Vector3(CameraPos.x + (defaultWidth - camera->orthographicSize * aspect) * adaptPosition,
                              CameraPos.y, CameraPos.z));
  }
}
