#pragma once
// ToastPlacement: keeps the short messages clear of the list they talk
// about. On the field a message stands in the upper field, under the top
// panel and under the booster chips that are shown; while the quest list is
// open ("Reward Collected" comes from it) it takes the place of the list's
// title instead, above the first row, and the title steps aside while it
// is up. Put it on an object that stays active with the toast's canvas.
// Main thread.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector2.h"
#include "platform/engine/ref.h"

class RectTransform;

class ToastPlacement : public Behaviour<ToastPlacement> {
 public:
  /// Scene data: the message's pill, the list and the list's title.
  Ref<RectTransform> toast;
  Ref<GameObject> list;
  Ref<GameObject> listTitle;
  /// The top panel: on the field the message moves with it.
  Ref<RectTransform> topPanel;
  /// Chips under the top panel: the message moves down by `chipStep` for each one shown.
  std::vector<Ref<GameObject>> chips;
  float chipStep = 0;
  /// The pill's place and size on the field and over the list (anchored
  /// to the top of the screen, in interface units).
  Vector2 fieldPosition, fieldSize;
  Vector2 listPosition, listSize;

  void LateUpdate() override;
};
