/*
 * Builds simple screens in code from game objects and components. CreateCanvas makes the root,
 * CreateRect adds rectangles below it, and ShowUnhideableWindow combines them into a shade, a box
 * and a label. CameraPixels gives both the canvas and full-size rectangles the same measure, so a
 * full-size rectangle matches the canvas's reference resolution.
 */
#include "adnetworks/ui_helper.h"

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace AdNetworks {
namespace {

// Without a main camera the screen size stands in, so the builders also work before a scene has
// one.
Vector2 CameraPixels() {
  if (Camera* camera = Camera::main())
    return {static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight())};
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace

GameObject* UIHelper::CreateCanvas() {
  GameObject* object = GameObject::Create("Canvas");
  Canvas* canvas = object->AddComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->worldCamera = Camera::main();
  canvas->sortingOrder = 90;
  CanvasScaler* scaler = object->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = CameraPixels();
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  // At 0 only the width sets the scale: with a reference width of 1080, a screen 2160 wide scales
  // by 2 whatever its height.
  scaler->matchWidthOrHeight = 0;
  return object;
}

RectTransform* UIHelper::CreateRect(Transform* parent, float w, float h) {
  GameObject* object = GameObject::Create("Rect");
  object->transform()->SetParent(parent, false);
  RectTransform* rect = object->AddComponent<RectTransform>();
  // Both sizes must be -1 to mean full size; a single -1, as in -1 x 300, is used as a literal
  // width.
  if (w == -1 && h == -1) {
    Vector2 pixels = CameraPixels();
    w = pixels.x;
    h = pixels.y;
  }
  rect->sizeDelta = {w, h};
  rect->pivot = {0.5f, 0.5f};
  rect->SetAnchoredPosition({0, 0});
  return rect;
}

SpriteRef UIHelper::spriteZero() {
  if (!_sprZero) _sprZero = Sprite::Make("spriteZero", SpriteShape::Box);
  return _sprZero;
}

GameObject* UIHelper::ShowUnhideableWindow(const std::string& message) {
  GameObject* canvas = CreateCanvas();
  RectTransform* shade = CreateRect(canvas->transform(), -1, -1);
  Image* shadeImage = shade->gameObject()->AddComponent<Image>();
  shadeImage->sprite = spriteZero();
  // An opacity of 0.75 leaves a quarter of the game's brightness showing through.
  shadeImage->color = Color(0, 0, 0, 0.75f);
  RectTransform* box = CreateRect(canvas->transform(), 500, 300);
  box->gameObject()->AddComponent<Image>();
  // The label has the box's own size, so text centred in the label is also centred in the box.
  RectTransform* label = CreateRect(box->transform(), 500, 300);
  Text* text = label->gameObject()->AddComponent<Text>();
  text->fontSize = 40;
  text->alignment = Text::Anchor::MiddleCenter;
  text->color = Color(0, 0, 0, 1);
  text->text = message;
  return canvas;
}

}  // namespace AdNetworks
