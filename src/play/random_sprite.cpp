#include "play/random_sprite.h"

void RandomSprite::OnEnable() {}
