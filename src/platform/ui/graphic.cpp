/*
 * Finds or adds the RectTransform on demand, so callers before Awake get one too, and multiplies
 * colour by tint per channel, alpha included.
 */
#include "platform/ui/graphic.h"

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"

void Graphic::Awake() { rectTransform(); }

RectTransform* Graphic::rectTransform() {
  RectTransform* rt = GetComponent<RectTransform>();
  return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

Color Graphic::drawColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}
