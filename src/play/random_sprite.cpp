#include "play/random_sprite.h"

#include "platform/engine/random.h"
#include "platform/ui/image.h"

void RandomSprite::OnEnable() {
  // An empty list has nothing to pick; the image keeps its picture.
  if (sprites.empty()) return;
  Image* image = GetComponent<Image>();
  if (!image) return;
  image->sprite = sprites[static_cast<size_t>(Random::Range(0, static_cast<int>(sprites.size())))];
}
