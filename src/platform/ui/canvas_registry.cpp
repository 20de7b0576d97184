/*
 * Keeps one list of canvas pointers per world serial in a function-local static. The pointers are
 * not owned, so a canvas has to be removed before it is freed.
 */
#include "platform/ui/canvas_registry.h"

#include <algorithm>
#include <utility>

#include "platform/ui/canvas.h"

namespace {
// One entry per world that has enabled canvases; worlds are few (one at a
// time in practice), so a flat list beats a map.
std::vector<std::pair<uint64_t, std::vector<Canvas*>>>& Lists() {
  static std::vector<std::pair<uint64_t, std::vector<Canvas*>>> lists;
  return lists;
}

std::vector<Canvas*>* Find(uint64_t worldSerial) {
  for (auto& [serial, list] : Lists())
    if (serial == worldSerial) return &list;
  return nullptr;
}
}  // namespace

const std::vector<Canvas*>& CanvasRegistry::Canvases(uint64_t worldSerial) {
  // Static, so the returned reference stays valid for a world with no entry.
  static const std::vector<Canvas*> none;
  const std::vector<Canvas*>* list = Find(worldSerial);
  return list ? *list : none;
}

void CanvasRegistry::Add(uint64_t worldSerial, Canvas* canvas) {
  std::vector<Canvas*>* list = Find(worldSerial);
  // Taken after the append, because growing the outer vector moves the earlier lists.
  if (!list) list = &Lists().emplace_back(worldSerial, std::vector<Canvas*>{}).second;
  if (std::find(list->begin(), list->end(), canvas) != list->end()) return;
  // Re-enabling serial 5 in a list of 3 and 7 puts it back between them.
  auto at = std::upper_bound(list->begin(), list->end(), canvas, [](const Canvas* a, const Canvas* b) {
    return a->creationSerial() < b->creationSerial();
  });
  list->insert(at, canvas);
}

void CanvasRegistry::Remove(uint64_t worldSerial, Canvas* canvas) {
  auto& lists = Lists();
  for (auto it = lists.begin(); it != lists.end(); ++it) {
    if (it->first != worldSerial) continue;
    std::erase(it->second, canvas);
    // Erasing invalidates the iterator, so the loop has to end here.
    if (it->second.empty()) lists.erase(it);
    return;
  }
}
