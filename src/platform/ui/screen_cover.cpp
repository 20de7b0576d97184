/*
 * Each constructor enters its cover in one shared list and the destructor takes it out, so
 * AnyShown walks only living covers.
 */
#include "platform/ui/screen_cover.h"

#include <algorithm>

#include "platform/engine/game_object.h"

std::vector<ScreenCover*>& ScreenCover::All() {
  static std::vector<ScreenCover*> all;
  return all;
}

ScreenCover::ScreenCover() { All().push_back(this); }

// Copies must register themselves too, or AnyShown would miss a cover cloned from a template.
ScreenCover::ScreenCover(const ScreenCover& other) : Behaviour<ScreenCover>(other) { All().push_back(this); }

ScreenCover::~ScreenCover() {
  std::vector<ScreenCover*>& all = All();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool ScreenCover::AnyShown() {
  for (const ScreenCover* cover : All()) {
    const GameObject* object = cover->gameObject();
    // The null test comes first because a cover may have no object.
    if (object && !object->isTemplate() && cover->isActiveAndEnabled()) return true;
  }
  return false;
}
