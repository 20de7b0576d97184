#include "content/toast_placement.h"

#include "platform/ui/rect_transform.h"

void ToastPlacement::LateUpdate() {
  if (!toast) return;
  const bool overList = list && list->activeInHierarchy();
  const bool shown = toast->gameObject()->activeSelf();
  // The title comes back as soon as the message or the list goes.
  if (listTitle && listTitle->activeSelf() == (overList && shown)) listTitle->SetActive(!(overList && shown));
  // On the field the message keeps its distance from the top panel, which a top banner moves down.
  Vector2 at = overList ? listPosition : fieldPosition;
  if (!overList && topPanel) at.y += topPanel->anchoredPosition().y;
  if (!overList)
    for (const Ref<GameObject>& chip : chips)
      if (chip && chip->activeSelf()) at.y -= chipStep;
  const Vector2 size = overList ? listSize : fieldSize;
  if (toast->anchoredPosition() != at) toast->SetAnchoredPosition(at);
  if (toast->sizeDelta != size) toast->sizeDelta = size;
}
