#include "play/lerpos.h"

#include "platform/engine/mathf.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"

void Lerpos::Start() { StartCoroutine(LateStart()); }

Routine Lerpos::LateStart() {
  // The end of the first frame comes after every fitter's start-up step.
  co_await WaitForEndOfFrame();
  Camera* camera = Camera::main();
  if (!camera) co_return;
  float t = Mathf::Clamp01((camera->orthographicSize - 4.65f) * 1.5f);
  transform()->SetPosition(Vector3(0, Mathf::Lerp(min, max, t), 0));
}
