#include "play/ui_rotate.h"

#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect_transform.h"

void UIRotate::Awake() { rect = GetComponent<RectTransform>(); }

void UIRotate::Update() {
  // A rectangle turns with its object's Transform (about the screen's axis).
  if (rect) rect->transform()->Rotate(speed * Time::deltaTime());
}
