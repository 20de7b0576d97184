#include "play/resolve_bug.h"

#include "platform/engine/time.h"

namespace {
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void ResolveBug::Start() {
  // One full hide/show cycle of both panels, in this order, settles their layout.
  Show(a, false);
  Show(b, true);
  Show(b, false);
  Show(a, true);
  if (content) content->transform()->localPosition = Vector3(350, 0, 0);
}

void ResolveBug::Update() {
  if (b && b->activeSelf()) timer = 0;
  timer += Time::deltaTime();
  if (timer > 180) {
    timer = 0;
    Show(b, true);
    Show(a, false);
    Show(c, false);
  }
}
