/*
 * Turns each placement into anchors, a pivot, a position and a size, where a stretched axis stores
 * its size as a difference from the parent's.
 */
#include "platform/ui/ui_rect.h"

UiRect UiRect::At(Vector2 anchor, Vector2 position, Vector2 size) { return At(anchor, {0.5f, 0.5f}, position, size); }

UiRect UiRect::At(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
  UiRect r;
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.position = position;
  r.size = size;
  return r;
}

UiRect UiRect::Row(float anchorY, float left, float right, float y, float height) {
  UiRect r;
  r.anchorMin = {0, anchorY};
  r.anchorMax = {1, anchorY};
  r.pivot = {0, 0.5f};
  r.position = {left, y};
  // In a parent 540 wide, insets of 20 and 30 give -50, so the row is 490 wide; with its pivot on
  // the left edge it runs from 20 to 510.
  r.size = {-(left + right), height};
  return r;
}

UiRect UiRect::Fill(float inset) {
  UiRect r;
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.size = {-2 * inset, -2 * inset};
  return r;
}

UiRect UiRect::TopStrip(float height, float offset) {
  UiRect r;
  r.anchorMin = {0, 1};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 1};
  r.position = {0, -offset};
  r.size = {0, height};
  return r;
}

UiRect UiRect::BottomStrip(float height, float offset) {
  UiRect r;
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 0};
  r.pivot = {0.5f, 0};
  r.position = {0, offset};
  r.size = {0, height};
  return r;
}
