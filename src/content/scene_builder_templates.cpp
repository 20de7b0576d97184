// SceneBuilder: the templates the game copies at run time — block kinds,
// the laser pick-up, the boss layouts, the explosions, the ball and the
// three wave-clear displays.

#include <string>

#include "content/block_label.h"
#include "content/fade_away.h"
#include "content/hit_feedback.h"
#include "content/laser_direction.h"
#include "content/scene_builder.h"
#include "content/trail_emitter.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_synth.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/render/camera.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/image.h"
#include "play/ball.h"
#include "play/block.h"
#include "play/boss_modifier.h"
#include "play/laser.h"
#include "play/move_down.h"

namespace {

// World drawing order.
constexpr int kOrderBlockBack = 1;
// Higher numbers are drawn over lower ones. A block's second sprite goes to 1 or 3, behind or in
// front of the body at 2, and the laser spreads its glow, bar and core over the same three levels.
constexpr int kOrderBlock = 2;
constexpr int kOrderBlockInlay = 3;
constexpr int kOrderBlockLabel = 4;
constexpr int kOrderBeam = 5;
// Beam and trail share a level above the labels and below the ball. Level 6 looks free but is
// taken by the ball's glow, which uses kOrderBall - 1.
constexpr int kOrderTrail = 5;
constexpr int kOrderBall = 7;
// The hit sparks and flashes use the next level, 9, so keep that one clear too.
constexpr int kOrderExplosion = 8;
constexpr int kOrderWaveClear = 20;

/// The bounce every ball contact keeps its speed through.
constexpr PhysicsMaterial2D kBounce{0.0f, 1.0f};

/// The laser pick-up sits at scale 0.2 in a wave root of scale 1, so a
/// collider this long at scale 1 spans 8 x lineLength x this = 2 x
/// lineLength: exactly the drawn beam. Square, so it serves both directions.
constexpr float kBeamColliderSize = 0.25f;

// Passing false keeps the child's local position, rotation and scale as they are, so it starts at
// the parent's origin and follows the parent's turn and scale.
GameObject* Child(Transform* parent, const std::string& name) {
  GameObject* child = GameObject::CreateTemplate(name);
  child->transform()->SetParent(parent, false);
  return child;
}

// Returns the renderer so that a caller can store it in a component, as the block does with its
// second sprite and the laser with its bar and glow.
SpriteRenderer* AddSprite(GameObject* object, const SpriteLook& look, const std::string& spriteName, int order) {
  SpriteRenderer* renderer = object->AddComponent<SpriteRenderer>();
  renderer->sprite = look.MakeSprite(spriteName);
  renderer->size = look.size;
  renderer->color = look.color;
  renderer->sortingOrder = order;
  return renderer;
}

}  // namespace

// Serves two callers: BuildTemplates passes no parent and gets a block that stands alone,
// BossTemplate passes the boss's root and gets one cell of the boss. The order in which the
// children are made matters, because the block's first text is found by position.
GameObject* SceneBuilder::BlockTemplate(const BlockKind& kind, Transform* parent) {
  GameObject* block = GameObject::CreateTemplate("Block " + kind.name);
  if (parent) block->transform()->SetParent(parent, false);
  block->tag = "Block";
  block->transform()->localRotation = kind.rotation;
  AddSprite(block, kind.body, "block " + kind.name, kOrderBlock);
  if (kind.collider == BlockKind::ColliderShape::Circle) {
    auto* circle = block->AddComponent<CircleCollider2D>();
    // Only the width counts: a body 1.2 wide gets a radius of 0.6. A circle kind whose body is not
    // as high as it is wide would collide differently from how it looks.
    circle->radius = kind.body.size.x * 0.5f;
    circle->sharedMaterial = kBounce;
  } else {
    auto* box = block->AddComponent<BoxCollider2D>();
    box->size = kind.body.size;
    box->sharedMaterial = kBounce;
  }
  Block* component = block->AddComponent<Block>();
  component->font1 = kind.font1;
  component->font2 = kind.font2;
  component->font3 = kind.font3;
  component->coloring = kind.coloring;
  // The second sprite first, so the label stays the first text below the block.
  GameObject* second = Child(block->transform(), "Second");
  // A second sprite marked as above is drawn on the body as an inlay at level 3; otherwise it lies
  // behind at level 1 and shows only where it reaches past the body.
  component->sp = AddSprite(second, kind.second, "block " + kind.name + " second",
                            kind.second.above ? kOrderBlockInlay : kOrderBlockBack);
  // The block's own label comes first (it is the block's first text); it
  // takes the block's colour and is not drawn. The white copy on top is
  // what the player reads.
  GameObject* label = Child(block->transform(), "Label");
  // Cancels the block's own rotation so that the digits stay upright: a block turned by 45 degrees
  // holds a label turned by -45. The number below needs the same correction.
  label->transform()->localRotation = -kind.rotation;
  TextMesh* text = label->AddComponent<TextMesh>();
  text->characterSize = kind.labelCharacterSize;
  text->fontSize = kind.font3;
  text->color = kind.labelColor;
  text->sortingOrder = kOrderBlockLabel;
  // Only the text component is switched off, not its object, so the label keeps its place as the
  // block's first text.
  text->SetEnabled(false);
  GameObject* number = Child(block->transform(), "Number");
  number->transform()->localRotation = -kind.rotation;
  TextMesh* shown = number->AddComponent<TextMesh>();
  shown->characterSize = kind.labelCharacterSize;
  shown->fontSize = kind.font3;
  shown->color = kind.labelColor;
  shown->sortingOrder = kOrderBlockLabel;
  // Ties the two texts together: the hidden label is the source and the white number is what is
  // shown. Without this link the visible number would have nothing to follow.
  BlockLabel* mirror = block->AddComponent<BlockLabel>();
  mirror->source = text;
  mirror->shown = shown;
  return block;
}

// Builds the pick-up from three sprites, a round trigger for the ball, a line that draws the beam
// and a separate box that the beam hits with. Line and box are distinct objects, so a change in
// the beam's length has to reach both.
GameObject* SceneBuilder::LaserTemplate() {
  const LaserLook& look = content_.laser;
  GameObject* laser = GameObject::CreateTemplate("Laser");
  Laser* component = laser->AddComponent<Laser>();
  auto* trigger = laser->AddComponent<CircleCollider2D>();
  trigger->radius = look.ballTriggerRadius;
  // A trigger reports the touch without a bounce, so the ball flies on through the pick-up.
  trigger->SetIsTrigger(true);
  GameObject* glow = Child(laser->transform(), "Glow");
  component->sp2 = AddSprite(glow, look.glow, "laser glow", kOrderBlockBack);
  GameObject* bar = Child(laser->transform(), "Bar");
  component->sp1 = AddSprite(bar, look.bar, "laser bar", kOrderBlock);
  GameObject* core = Child(laser->transform(), "Core");
  AddSprite(core, look.core, "laser core", kOrderBlockInlay);
  // Only the bar's transform is handed over; the glow and the core are not.
  laser->AddComponent<LaserDirection>()->bar = bar->transform();
  GameObject* line = Child(laser->transform(), "Beam line");
  LineRenderer* beam = line->AddComponent<LineRenderer>();
  beam->positionCount = 2;
  // The two end points are read as world positions, so the pick-up's own scale does not shorten
  // the drawn line. The box below is a scaled child and does depend on that scale.
  beam->useWorldSpace = true;
  beam->startWidth = beam->endWidth = look.beamWidth;
  beam->sortingOrder = kOrderBeam;
  component->lineRenderer = beam;
  GameObject* beamCollider = Child(laser->transform(), "Beam");
  // The beam's box has a tag of its own, on its own object, so a collision with it can be told
  // from one with the pick-up's round trigger.
  beamCollider->tag = "Merge";
  // With an x scale of 0 the box has no width, so a new laser hits nothing until the scale is
  // changed. The y scale stays 1, which leaves the box its full height for then.
  beamCollider->transform()->localScale = Vector3(0, 1, 1);
  auto* box = beamCollider->AddComponent<BoxCollider2D>();
  box->size = Vector2(kBeamColliderSize, kBeamColliderSize);
  box->SetIsTrigger(true);
  component->collider = beamCollider;
  return laser;
}

// Assembles a whole boss under one root, so the mover on the root carries all the blocks together.
// The blocks are built anew for each cell and not taken from blockTemplates_, so bosses do not
// depend on the block list having been filled first.
GameObject* SceneBuilder::BossTemplate(const BossLayout& layout) {
  GameObject* root = GameObject::CreateTemplate("Boss " + layout.name);
  // A boss falls like a wave: without a mover it would wait above the
  // screen at y = 8 for ever. The mover also pays the wave-clear bonus.
  root->AddComponent<MoveDown>();
  for (const BossLayout::Cell& cell : layout.cells) {
    const BlockKind* kind = nullptr;
    for (const BlockKind& k : content_.blocks)
      if (k.name == cell.kind) kind = &k;
    GameObject* block = BlockTemplate(*kind, root->transform());
    // Kind and cell, short enough that a clone copies the name without the heap.
    block->name = kind->name + " " + std::to_string(cell.column) + "," + std::to_string(cell.row);
    block->transform()->localPosition = layout.CellPosition(cell);
    // Scales the whole block, with its colliders and texts: a body 1 unit wide becomes 0.55 wide.
    // The cell's position is in the root's units and is not shrunk by this.
    block->transform()->localScale = Vector3(0.55f, 0.55f, 0.55f);
    // A cell with a multiplier of 1 or less gets no modifier at all, so code that looks for one
    // must accept that a boss block has none.
    if (cell.multiplier > 1) block->AddComponent<BossModifier>()->multiplier = cell.multiplier;
  }
  return root;
}

GameObject* SceneBuilder::ExplosionTemplate(const ExplosionLook& look) {
  // Short, like every name of what play clones: a name that fits in the
  // string itself is copied without the heap.
  GameObject* burst = GameObject::CreateTemplate("Burst " + look.name);
  ParticleSystem* particles = burst->AddComponent<ParticleSystem>();
  // Burst and maximum are the same number, so the whole burst fits and no room is kept for more.
  particles->burstCount = look.particles;
  particles->maxParticles = look.particles;
  particles->startSpeed = look.speed;
  particles->speedRandomness = look.speedRandomness;
  particles->startLifetime = look.lifetime;
  particles->startSize = look.size;
  particles->gravityModifier = look.gravity;
  // A copy starts by itself and removes itself when its particles are gone, so whoever spawns one
  // has nothing to clean up.
  particles->playOnAwake = true;
  particles->destroyOnStop = true;
  particles->sortingOrder = kOrderExplosion;
  // Only the shape is taken for the sprite. The particles' size comes from startSize above, and no
  // start colour is set here.
  SpriteLook shape;
  shape.shape = look.shape;
  particles->sprite = shape.MakeSprite("explosion " + look.name);
  return burst;
}

// Makes a particle system that emits nothing on its own: no burst, no start on waking and a speed
// of 0, so particles stay where they were released while the ball moves on. Their number follows
// the lifetime: 0.5 s gives 30 + 8 = 38.
GameObject* SceneBuilder::TrailObject(const std::string& name, const TrailLook& look, Transform* parent) {
  GameObject* trail = Child(parent, name);
  ParticleSystem* particles = trail->AddComponent<ParticleSystem>();
  particles->playOnAwake = false;
  particles->burstCount = 0;
  particles->startSpeed = 0;
  particles->startColor = look.color;
  particles->startLifetime = look.lifetime;
  particles->startSize = look.size;
  // One particle per 1/60 s of its lifetime, and a little headroom.
  particles->maxParticles = static_cast<int>(look.lifetime * 60) + 8;
  particles->sortingOrder = kOrderTrail;
  SpriteLook glow;
  glow.shape = SpriteShape::Glow;
  particles->sprite = glow.MakeSprite(name);
  trail->AddComponent<TrailEmitter>();
  // Both trails of a ball are built switched off, so a new ball draws neither until one of them is
  // activated.
  trail->SetActive(false);
  return trail;
}

// The ball takes its look from the play field settings and its two trails from the effects. Its
// tag and layer are set here once, so every copy carries them.
GameObject* SceneBuilder::BallTemplate() {
  const PlayFieldLook& field = content_.playField;
  GameObject* ball = GameObject::CreateTemplate("Ball");
  ball->tag = "Ball";
  ball->layer = kBallLayer;
  SpriteLook body;
  body.shape = SpriteShape::Circle;
  body.color = field.ballColor;
  AddSprite(ball, body, "ball", kOrderBall);
  SpriteLook glow;
  glow.shape = SpriteShape::Glow;
  // Looks only: the glow reaches 1.2 units from the centre, while the collider stops at 0.5.
  glow.size = Vector2(2.4f, 2.4f);
  glow.color = field.ballGlow;
  AddSprite(Child(ball->transform(), "Glow"), glow, "ball glow", kOrderBall - 1);
  auto* body2d = ball->AddComponent<Rigidbody2D>();
  // No gravity keeps the flight straight between contacts. The frozen rotation stops a glancing
  // hit from spinning the ball, and with it the glow and the trails that are its children.
  body2d->SetGravityScale(0);
  body2d->SetFreezeRotation(true);
  auto* circle = ball->AddComponent<CircleCollider2D>();
  circle->radius = 0.5f;
  circle->sharedMaterial = kBounce;
  AudioSource* hit = ball->AddComponent<AudioSource>();
  AudioSystem* audio = AudioSystem::current();
  // Uses the audio system's hit clip if there is one and a synthesised sound otherwise. The system
  // itself may be absent, so it has to be tested before it is asked for its clip.
  hit->clip = audio && audio->hitClip() ? audio->hitClip() : SoundSynth::Hit();
  hit->volume = 0.5f;
  Ball* component = ball->AddComponent<Ball>();
  component->music = hit;
  component->trail = TrailObject("Trail", content_.effects.trail, ball->transform());
  component->trailBooster = TrailObject("Booster trail", content_.effects.boosterTrail, ball->transform());
  return ball;
}

// The index picks the text and becomes part of the object's name. It must be a valid position in
// perfectWave; BuildTemplates passes 0, 1 and 2.
GameObject* SceneBuilder::PerfectWaveTemplate(int index) {
  const GameTexts::WaveClear& look = content_.texts.perfectWave[index];
  GameObject* root = GameObject::CreateTemplate("perfectWave" + std::to_string(index));
  FadeAway* fade = root->AddComponent<FadeAway>();
  fade->riseSpeed = 0.6f;
  fade->holdTime = 0.6f;
  fade->fadeTime = 0.7f;
  SpriteLook glow;
  glow.shape = SpriteShape::Glow;
  glow.size = Vector2(4.5f, 2.2f);
  // Keeps the title's hue but sets its own alpha of 0.25, whatever alpha the text's colour has.
  glow.color = Color(look.color.r, look.color.g, look.color.b, 0.25f);
  AddSprite(Child(root->transform(), "Glow"), glow, "wave clear glow", kOrderWaveClear - 1);
  // The wave-clear bonus writes its amount into the second label.
  GameObject* title = Child(root->transform(), "Title");
  title->transform()->localPosition = Vector3(0, 0.32f, 0);
  TextMesh* titleText = title->AddComponent<TextMesh>();
  titleText->text = look.title;
  titleText->characterSize = 0.1f;
  titleText->fontSize = 52;
  titleText->color = look.color;
  titleText->sortingOrder = kOrderWaveClear;
  // Must be created after the title. The bonus finds its label by order, so another text placed
  // before this one would receive the amount instead.
  GameObject* value = Child(root->transform(), "Value");
  value->transform()->localPosition = Vector3(0, -0.28f, 0);
  TextMesh* valueText = value->AddComponent<TextMesh>();
  valueText->text = "+ 75";
  valueText->characterSize = 0.1f;
  valueText->fontSize = 40;
  valueText->color = Color::white();
  valueText->sortingOrder = kOrderWaveClear;
  return root;
}

// Fills each list in the order of its content, so template i belongs to entry i of the same list.
// The lists are cleared first, so a second call starts them afresh instead of appending and
// shifting that match.
void SceneBuilder::BuildTemplates() {
  blockTemplates_.clear();
  for (const BlockKind& kind : content_.blocks) blockTemplates_.push_back(BlockTemplate(kind, nullptr));
  laserTemplate_ = LaserTemplate();
  bossTemplates_.clear();
  for (const BossLayout& layout : content_.bosses) bossTemplates_.push_back(BossTemplate(layout));
  explosionTemplates_.clear();
  for (const ExplosionLook& look : content_.effects.explosions) explosionTemplates_.push_back(ExplosionTemplate(look));
  ballTemplate_ = BallTemplate();
  // These three are found by name, unlike the lists above, so the registered names must stay the
  // same as those the game loads.
  for (int i = 0; i < 3; ++i) Resources::Register("perfectWave" + std::to_string(i), PerfectWaveTemplate(i));
}

// Sets up one shared pair of particle systems and three coins for all hits, instead of an object
// for each hit. The canvas, the money coin and the main camera must exist before this runs, since
// they are read here once.
void SceneBuilder::BuildHitEffects() {
  auto particles = [](GameObject* object, const std::string& spriteName, SpriteShape shape) {
    ParticleSystem* p = object->AddComponent<ParticleSystem>();
    // Nothing plays until the systems are told to emit.
    p->playOnAwake = false;
    // Looks only: a seeded game plays the same with or without them.
    p->ownRandom = true;
    p->sortingOrder = kOrderExplosion + 1;
    SpriteLook look;
    look.shape = shape;
    p->sprite = look.MakeSprite(spriteName);
    return p;
  };
  GameObject* effects = GameObject::Create("Hit Effects");
  // Sparks: small, fast, short-lived, pale gold.
  ParticleSystem* sparks = particles(Child(effects->transform(), "Sparks"), "hit spark", SpriteShape::Circle);
  // The limit and the lifetime together bound the rate: 160 sparks of 0.28 s allow about 570 a
  // second before the system is full.
  sparks->maxParticles = 160;
  sparks->startLifetime = 0.28f;
  sparks->startSpeed = 5.5f;
  sparks->speedRandomness = 0.6f;
  sparks->startSize = 0.09f;
  sparks->gravityModifier = 0.3f;
  sparks->startColor = Color::FromBytes(255, 236, 170);
  // Flash: one soft white disc that shrinks away at once.
  ParticleSystem* flash = particles(Child(effects->transform(), "Flash"), "hit flash", SpriteShape::Circle);
  flash->maxParticles = 24;
  flash->startLifetime = 0.09f;
  // Without speed, and with no randomness to add any, the disc stays at the point of the hit. With
  // a life of 0.09 s, 24 discs are enough for some 260 flashes a second.
  flash->startSpeed = 0;
  flash->speedRandomness = 0;
  flash->startSize = 0.85f;
  flash->startColor = Color(1, 1, 1, 0.55f);

  HitFeedback* feedback = effects->AddComponent<HitFeedback>();
  feedback->sparks = sparks;
  feedback->flash = flash;
  // Without a camera of that name the view is simply left unset, and the rest is built all the
  // same.
  if (GameObject* camera = GameObject::Find("Main Camera")) feedback->view = camera->GetComponent<Camera>();
  feedback->counter = moneyCoin_;
  // Three coins are enough: a fourth destroy reuses the oldest.
  for (int i = 0; i < 3; ++i) {
    Image* coin = ui_.Circle(canvas_, "Flying coin", UiRect::At({0, 0}, {0, 0}, {22, 22}), ui_.theme().gold);
    // A coin in flight must not catch presses meant for what lies under it. The coins wait hidden
    // in the corner until they are needed.
    coin->raycastTarget = false;
    coin->gameObject()->SetActive(false);
    feedback->coins.emplace_back(coin->gameObject()->GetComponent<RectTransform>());
  }
}
