// SceneBuilder: the world part of the main scene — camera, background,
// walls, cannon with its muzzle and aiming dots, the bottom boundary, and
// the object that carries the game's managers.

#include <algorithm>
#include <memory>
#include <string>

#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "content/background_by_level.h"
#include "content/debug_controls.h"
#include "content/scene_builder.h"
#include "platform/engine/game_object.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "play/bottom_boundary_set.h"
#include "play/camera_scaler.h"
#include "play/game_manager.h"
#include "play/lerpos.h"
#include "play/player.h"
#include "play/screen_scaler.h"
#include "play/screen_scaler_ignore.h"
#include "play/sound_manager.h"

namespace {

// The draw orders leave gaps on purpose: the cannon's parts spread from kOrderCannon - 1 (glow, 9)
// to kOrderCannon + 2 (hub, 12), so the aiming dots at 6 stay beneath all of them and above the
// background.
constexpr int kOrderBackground = -100;
constexpr int kOrderAim = 6;
constexpr int kOrderCannon = 10;
/// Half of the visible width; the walls stand just outside it.
constexpr float kHalfWidth = 2.8125f;
constexpr PhysicsMaterial2D kBounce{0.0f, 1.0f};

SpriteRenderer* AddShape(GameObject* object, SpriteShape shape, Vector2 size, Color color, int order,
                       const std::string& name, float corner = 0.3f) {
  SpriteRenderer* renderer = object->AddComponent<SpriteRenderer>();
  renderer->sprite = ::Sprite::Make(name, shape, corner);
  renderer->size = size;
  renderer->color = color;
  renderer->sortingOrder = order;
  return renderer;
}

// The position is set after the parent, so it counts from the parent's origin: a cannon part keeps
// its offset wherever the cannon is moved.
GameObject* ChildAt(Transform* parent, const std::string& name, Vector3 position) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent, false);
  child->transform()->localPosition = position;
  return child;
}

// The position is the centre of the box, so a caller who wants a face at a given place adds half
// the thickness. The wall has a collider and no renderer.
GameObject* Wall(const std::string& name, Vector3 position, Vector2 size) {
  GameObject* wall = GameObject::Create(name);
  wall->transform()->localPosition = position;
  auto* box = wall->AddComponent<BoxCollider2D>();
  box->size = size;
  box->sharedMaterial = kBounce;
  return wall;
}

}  // namespace

void SceneBuilder::BuildCamera() {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  camera->transform()->localPosition = Vector3(0, 0, -10);
  Camera* view = camera->AddComponent<Camera>();
  // Half the view's height: 5 gives a half-width of 5 * 9 / 16 = 2.8125 on a 9:16 screen, which is
  // kHalfWidth. Change one and the walls no longer meet the screen's edges.
  view->orthographicSize = 5;
  view->backgroundColor = content_.playField.backgroundColor;
  // Taller screens grow downward: the top panel and the top wall stay put.
  CameraScaler* scaler = camera->AddComponent<CameraScaler>();
  scaler->maintainWidth = true;
  scaler->adaptPosition = 1;
  // The camera scaler alone fits the camera; both fitters would compound.
  camera->AddComponent<ScreenScalerIgnore>();

  GameObject* screen = GameObject::Create("ScreenScaler");
  screen->AddComponent<ScreenScaler>();
}

// Leaves the renderer without a picture; BuildManagers gives it the first one and reads
// background_, so this has to run before it.
void SceneBuilder::BuildBackground() {
  background_ = GameObject::Create("Background");
  SpriteRenderer* renderer = background_->AddComponent<SpriteRenderer>();
  // Tall enough for a 9:21 screen whose view grows downward.
  renderer->size = Vector2(2 * kHalfWidth + 1, 18);
  // Centred at -1 with a height of 18, the picture reaches from 8 down to -10.
  background_->transform()->localPosition = Vector3(0, -1, 0);
  renderer->sortingOrder = kOrderBackground;
  // The fade's resting tint; the pictures carry the rest of their colour.
  const float tint = BackgroundLook::kRestingTint;
  renderer->color = Color(tint, tint, tint, 1);
}

// The side walls are 1 thick and centred half a unit out, so their inner faces lie exactly at
// -2.8125 and 2.8125, and the top wall's lower face at topWallY. The top wall is 7.625 wide, which
// covers the thickness of both side walls and leaves no gap at the corners.
void SceneBuilder::BuildWalls() {
  const float top = content_.playField.topWallY;
  Wall("Left wall", Vector3(-kHalfWidth - 0.5f, 0, 0), Vector2(1, 40));
  Wall("Right wall", Vector3(kHalfWidth + 0.5f, 0, 0), Vector2(1, 40));
  Wall("Top wall", Vector3(0, top + 0.5f, 0), Vector2(2 * kHalfWidth + 2, 1));
}

void SceneBuilder::BuildCannon() {
  const PlayFieldLook& look = content_.playField;
  cannon_ = GameObject::Create("Cannon");
  // Where Lerpos puts it on a 9:16 screen (half-height 5), until it does.
  float t = (5.0f - 4.65f) * 1.5f;
  // Here t is 0.35 * 1.5 = 0.525, a little over halfway: with a low of -4 and a high of -3 the
  // cannon starts at -3.475.
  cannon_->transform()->localPosition = Vector3(0, look.cannonLowY + (look.cannonHighY - look.cannonLowY) * t, 0);
  Lerpos* place = cannon_->AddComponent<Lerpos>();
  place->min = look.cannonLowY;
  place->max = look.cannonHighY;

  Transform* c = cannon_->transform();
  AddShape(ChildAt(c, "Barrel", Vector3(0, 0.3f, 0)), SpriteShape::RoundedBox, Vector2(0.26f, 0.64f), look.cannonBarrel,
         kOrderCannon, "cannon barrel", 0.4f);
  AddShape(ChildAt(c, "Base glow", Vector3()), SpriteShape::Glow, Vector2(1.3f, 1.3f),
         Color(look.cannonMuzzle.r, look.cannonMuzzle.g, look.cannonMuzzle.b, 0.35f), kOrderCannon - 1, "cannon glow");
  AddShape(ChildAt(c, "Base", Vector3()), SpriteShape::Circle, Vector2(0.62f, 0.62f), look.cannonBase, kOrderCannon + 1,
         "cannon base");
  AddShape(ChildAt(c, "Hub", Vector3()), SpriteShape::Circle, Vector2(0.28f, 0.28f), look.cannonMuzzle, kOrderCannon + 2,
         "cannon hub");
  // The barrel's tip: its centre at 0.3 plus half its length, 0.32. A change to the barrel's size
  // or offset has to be repeated here, or balls leave from the wrong point.
  GameObject* muzzle = ChildAt(c, "Muzzle", Vector3(0, 0.62f, 0));

  GameObject* dots = ChildAt(c, "Trajectories", Vector3());
  for (int i = 0; i < look.aimDots; ++i) {
    // The dots thin out with distance.
    float share = 1.0f - 0.6f * static_cast<float>(i) / static_cast<float>(look.aimDots);
    Color colour = look.aimColor;
    // The same share scales opacity and size. With 10 dots the first keeps 1.0 and the last 1 -
    // 0.6 * 0.9 = 0.46. With none the loop never runs, so nothing divides by zero.
    colour.a *= share;
    AddShape(ChildAt(dots->transform(), "Dot " + std::to_string(i), Vector3(0, 0.95f + look.aimSpacing * i, 0)),
           SpriteShape::Circle, Vector2(look.aimDotSize, look.aimDotSize) * share, colour, kOrderAim, "aim dot");
  }
  // Switching off the parent hides the whole row at once; Player receives that parent as its
  // trajectories.
  dots->SetActive(false);

  player_ = cannon_->AddComponent<Player>();
  player_->ballTemplate = ballTemplate_;
  player_->fireTransform = muzzle->transform();
  player_->trajectories = dots;
}

// Reads the cannon's position, so BuildCannon comes first. The game-over window finds this object
// by its name.
void SceneBuilder::BuildBoundary() {
  GameObject* boundary = GameObject::Create("Bottom Boundary");
  boundary->tag = "Boundary";
  Vector3 cannon = cannon_->transform()->position();
  boundary->transform()->localPosition = Vector3(cannon.x, cannon.y - 0.1f, cannon.z);
  auto* box = boundary->AddComponent<BoxCollider2D>();
  // Twice the visible width, 11.25, so nothing slips past its ends. It is a trigger: it reports
  // contact and does not bounce.
  box->size = Vector2(4 * kHalfWidth, 0.3f);
  box->SetIsTrigger(true);
  boundary->AddComponent<BottomBoundarySet>()->player = cannon_->transform();
}

// Runs after the background and the templates are built, since it reads them, and before the
// interface and the ads, which write into stats_, levelBar_ and sound_ and add to managers_.
void SceneBuilder::BuildManagers() {
  managers_ = GameObject::Create("Game");
  gm_ = managers_->AddComponent<GameManager>();
  stats_ = managers_->AddComponent<Statistics>();
  levelBar_ = managers_->AddComponent<LevelBar>();
  sound_ = managers_->AddComponent<SoundManager>();
  managers_->AddComponent<BackgroundByLevel>();
  managers_->AddComponent<DebugControls>();

  gm_->colors = content_.palette.colors;
  gm_->fadeColors = content_.palette.fadeColors;
  for (GameObject* t : blockTemplates_) gm_->blocksToSpawn.emplace_back(t);
  gm_->laser = laserTemplate_;
  for (GameObject* t : bossTemplates_) gm_->blockMaps.emplace_back(t);
  for (GameObject* t : explosionTemplates_) gm_->explosionTemplates.emplace_back(t);
  for (const BackgroundLook& look : content_.backgrounds) {
    auto sprite = std::make_shared<::Sprite>();
    sprite->name = look.name;
    sprite->shape = SpriteShape::Box;
    const float tint = BackgroundLook::kRestingTint;
    auto lift = [tint](Color c) {
      auto ch = [tint](float v) { return std::min(1.0f, v / tint); };
      return Color(ch(c.r), ch(c.g), ch(c.b), 1);
    };
    // Dividing by the resting tint cancels the tint the renderer multiplies in. With a tint of
    // 0.5, a channel of 0.3 is stored as 0.6 and shows as 0.3; one of 0.7 is capped at 1 and shows
    // as 0.5.
    sprite->top = lift(look.top);
    sprite->bottom = lift(look.bottom);
    gm_->bgs.push_back(sprite);
  }
  gm_->bg = background_;
  // Needs at least one entry in content_.backgrounds, because front() has nothing to return from
  // an empty list.
  background_->GetComponent<SpriteRenderer>()->sprite = gm_->bgs.front();
}
