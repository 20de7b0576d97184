/*
 * Builds a small self-running scene in code: a camera, four walls, a row of boxes on a moving
 * parent, balls, and a canvas with a bar and a button. The moving parent is the link between the
 * two halves: its height sets the bar's fill, and the button puts it back at the top. World
 * objects are made before the canvas, so the bar is handed to the falling parent late in the
 * build.
 */
#include "content/demo_scene.h"

#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// The balls have a layer of their own so that collisions among them can be switched off as a
// group.
constexpr int kBallLayer = 8;

// Moves the boxes' parent down and back to the top; fills the bar with it.
class DemoFall : public Behaviour<DemoFall> {
 public:
  Ref<Image> bar;
  void Update() override {
    Transform* t = transform();
    // Half a unit per second over the five units from 3 down to -2 makes one pass last about ten
    // seconds.
    t->localPosition.y -= 0.5f * Time::deltaTime();
    if (t->localPosition.y < -2) t->localPosition.y = 3;
    // Maps the height to a fill of 0 to 1: 3 gives 0, 0.5 gives 0.5 and -2 gives 1. The 5 is the
    // length of the fall, so it must change together with the two limits above.
    if (bar) bar->SetFillAmount((3 - t->localPosition.y) / 5);
  }
};

GameObject* Wall(const char* name, Vector3 position, Vector2 size, const SpriteRef& sprite) {
  GameObject* wall = GameObject::Create(name);
  wall->transform()->localPosition = position;
  // The size lives in the scale alone; neither the collider nor the renderer is given one.
  wall->transform()->localScale = {size.x, size.y, 1};
  wall->AddComponent<BoxCollider2D>()->sharedMaterial = {0, 1};
  auto* renderer = wall->AddComponent<SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->color = Color::FromBytes(90, 96, 140);
  return wall;
}

// With both anchors at one point, size is the node's own size; with anchors {0, 0} and {1, 1} it
// is added to the parent's, so a zero size fills the parent exactly.
RectTransform* UiNode(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                      Vector2 position) {
  GameObject* node = GameObject::Create(name);
  node->transform()->SetParent(parent, false);
  auto* rect = node->AddComponent<RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->sizeDelta = size;
  rect->SetAnchoredPosition(position);
  return rect;
}

void BuildDemoScene() {
  SpriteRef box = Sprite::Make("box", SpriteShape::Box);
  SpriteRef rounded = Sprite::Make("rounded", SpriteShape::RoundedBox, 0.25f);
  SpriteRef circle = Sprite::Make("circle", SpriteShape::Circle);

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = 5;
  camera->backgroundColor = Color::FromBytes(22, 24, 40);

  Wall("left wall", {-2.75f, 0, 0}, {0.2f, 10.4f}, box);
  Wall("right wall", {2.75f, 0, 0}, {0.2f, 10.4f}, box);
  Wall("top wall", {0, 4.95f, 0}, {6, 0.2f}, box);
  Wall("floor", {0, -4.95f, 0}, {6, 0.2f}, box);

  GameObject* boxes = GameObject::Create("boxes");
  boxes->transform()->localPosition = {0, 3, 0};
  boxes->transform()->localScale = {0.9f, 0.9f, 1};
  auto* fall = boxes->AddComponent<DemoFall>();
  const Color palette[] = {Color::FromBytes(239, 71, 111), Color::FromBytes(255, 209, 102),
                           Color::FromBytes(6, 214, 160), Color::FromBytes(17, 138, 178)};
  for (int i = 0; i < 8; ++i) {
    GameObject* block = GameObject::Create("block");
    block->tag = "Block";
    block->transform()->SetParent(boxes->transform(), false);
    // Centres run from -2.1 to 2.1 in steps of 0.6, with odd boxes 0.7 higher. At a scale of 0.55
    // neighbours keep a gap, and under the parent's 0.9 the outermost centres lie at 1.89, clear
    // of the side walls.
    block->transform()->localPosition = {-2.1f + 0.6f * static_cast<float>(i), (i % 2) * 0.7f, 0};
    block->transform()->localScale = {0.55f, 0.55f, 1};
    block->AddComponent<BoxCollider2D>();
    auto* renderer = block->AddComponent<SpriteRenderer>();
    renderer->sprite = rounded;
    renderer->color = palette[i % 4];
    GameObject* label = GameObject::Create("label");
    label->transform()->SetParent(block->transform(), false);
    auto* text = label->AddComponent<TextMesh>();
    text->text = std::to_string(10 * (i + 1));
    text->color = Color::white();
    text->characterSize = 0.35f;
    text->sortingOrder = 1;
  }

  // Balls pass through one another and still hit walls and boxes.
  Physics2D::IgnoreLayerCollision(kBallLayer, kBallLayer, true);
  for (int i = 0; i < 6; ++i) {
    GameObject* ball = GameObject::Create("ball");
    ball->tag = "Ball";
    ball->layer = kBallLayer;
    ball->transform()->localPosition = {-1.5f + 0.6f * static_cast<float>(i), -3, 0};
    ball->transform()->localScale = {0.25f, 0.25f, 1};
    auto* body = ball->AddComponent<Rigidbody2D>();
    // Without gravity a ball is not pulled down, so its launch speed is not spent on climbing.
    body->SetGravityScale(0);
    auto* collider = ball->AddComponent<CircleCollider2D>();
    collider->sharedMaterial = {0, 1};
    // The factor turns degrees into radians. Angles from 20 to 160 all point upwards, towards the
    // boxes, and none is close to level: the vertical speed starts at 6 * sin(20°), about 2, or
    // more.
    float angle = Random::Range(20.0f, 160.0f) * 0.0174533f;
    body->SetVelocity({6 * std::cos(angle), 6 * std::sin(angle)});
    auto* renderer = ball->AddComponent<SpriteRenderer>();
    renderer->sprite = circle;
    renderer->sortingOrder = 2;
  }

  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>();
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};
  // Matching the width alone keeps the canvas 1080 units across on every screen shape; only its
  // height in units varies.
  scaler->matchWidthOrHeight = 0;
  Transform* root = canvasObject->transform();

  RectTransform* back = UiNode("bar back", root, {0.5f, 1}, {0.5f, 1}, {800, 60}, {0, -120});
  auto* backImage = back->gameObject()->AddComponent<Image>();
  backImage->sprite = rounded;
  backImage->color = Color::FromBytes(40, 44, 70);
  // Stretched over the bar's back, so it follows any change of that size.
  RectTransform* fill = UiNode("bar fill", back->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* fillImage = fill->gameObject()->AddComponent<Image>();
  fillImage->sprite = rounded;
  fillImage->type = Image::Type::Filled;
  fillImage->color = Color::FromBytes(255, 209, 102);
  // The boxes were made before this image existed; DemoFall skips the bar while it is unset.
  fall->bar = fillImage;

  RectTransform* button = UiNode("button", root, {0.5f, 0}, {0.5f, 0}, {420, 140}, {0, 160});
  auto* buttonImage = button->gameObject()->AddComponent<Image>();
  buttonImage->sprite = rounded;
  buttonImage->color = Color::FromBytes(6, 214, 160);
  auto* clicker = button->gameObject()->AddComponent<Button>();
  RectTransform* caption = UiNode("caption", button->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* captionText = caption->gameObject()->AddComponent<Text>();
  captionText->text = "SHAKE";
  captionText->fontSize = 56;
  captionText->alignment = Text::Anchor::MiddleCenter;
  captionText->color = Color::white();
  // The click handler keeps a Ref and tests it on each click instead of holding a bare pointer to
  // the boxes.
  Ref<GameObject> boxesRef = boxes;
  clicker->onClick.Add([boxesRef] {
    // Only the height changes; the next DemoFall update brings the bar back to nearly empty.
    if (boxesRef) boxesRef->transform()->localPosition.y = 3;
  });
}

}  // namespace

void RegisterDemoScene() { SceneManager::RegisterScene("demo", BuildDemoScene); }
