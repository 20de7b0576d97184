#include "content/toast_placement.h"

#include "platform/ui/rect_transform.h"

void ToastPlacement::LateUpdate() {
  if (!toast) return;
  const bool overList = list && list->activeInHierarchy();
  const bool shown = toast->gameObject()->activeSelf();
  // The title comes back as soon as the message or the list goes.
  if (listTitle && listTitle->activeSelf() == (overList && shown)) listTitle->SetActive(!(overList && shown));
  if (overList == overList_) return;
  overList_ = overList;
  toast->SetAnchoredPosition(overList ? listPosition : fieldPosition);
  toast->sizeDelta = overList ? listSize : fieldSize;
}
