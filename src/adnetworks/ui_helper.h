#pragma once
// UIHelper: builders for the advertising framework's own screens — an
// overlay canvas over the game, centred rectangles, a plain white sprite
// and a message window that nothing closes. Main thread only.

#include <string>

#include "platform/render/sprite.h"

class GameObject;
class RectTransform;
class Transform;

namespace AdNetworks {

class UIHelper {
 public:
  UIHelper() = delete;

  /// A message on a dimmed screen; stays until the game ends.
  static GameObject* ShowUnhideableWindow(const std::string& message);
  /// A screen-space canvas over the game (sorting order 90), scaled with the
  /// screen from the camera's pixel size.
  static GameObject* CreateCanvas();
  /// A w x h rectangle centred under `parent`; -1 x -1 is the camera's pixel size.
  static RectTransform* CreateRect(Transform* parent, float w, float h);
  /// A plain white sprite, made once.
  static SpriteRef spriteZero();

 private:
  static inline SpriteRef _sprZero;
};

}  // namespace AdNetworks
