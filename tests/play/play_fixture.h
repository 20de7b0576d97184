#pragma once
// A small play field for the wave, block, laser and boss tests.
//
// The economy's Statistics and LevelBar are there as plain data (their own
// start-up, which reads and shows the saved game, is kept off so that a test
// sets exactly the values it needs); the GameManager gets templates built in
// code: a common and a rare block, a laser pick-up, a boss layout of two
// blocks, an explosion, the penalty label, the boss bar, the tutorial message
// and two backgrounds. Preferences live in memory; "FIRST_LAUNCH" is present
// unless a test asks for a very first start.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/amount.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/image.h"
#include "play/block.h"
#include "play/boss_modifier.h"
#include "play/boss_progression.h"
#include "play/game_manager.h"
#include "play/laser.h"
#include "play/move_down.h"
#include "support/game_state_fixture.h"

namespace play_test {

/// Runs test code inside the frame loop, as contacts and taps arrive: what it
/// destroys goes at the end of that frame, after the other components'
/// Update has seen it. Created first, so its Update runs before theirs.
class FrameDriver : public Behaviour<FrameDriver> {
 public:
  std::function<void()> action;
  void Update() override {
    if (!action) return;
    std::function<void()> run = std::move(action);
    action = nullptr;
    run();
  }
};

/// Font sizes of the test block: fewer than 10, fewer than 100, 100 or more hit points.
inline constexpr int32_t kFont1 = 40;
inline constexpr int32_t kFont2 = 32;
inline constexpr int32_t kFont3 = 24;

/// Palette of the test scene: one entry, so every block's colours are known.
inline const Color kStart = Color(1.0f, 0.5f, 0.0f, 1.0f);
inline const Color kFade = Color(0.0f, 0.5f, 1.0f, 0.5f);

class PlayFixture : public GameStateFixture {
 protected:
  /// Builds the economy and, unless `firstStart`, marks the game as launched before.
  void SetUp() override {
    driver = GameObject::Create("Driver")->AddComponent<FrameDriver>();
    if (!firstStart) PlayerPrefs::SetInt("FIRST_LAUNCH", 1);
    BuildEconomy();
    BuildTemplates();
  }
  void TearDown() override { world.Shutdown(); }

  /// Statistics and LevelBar with their start-up kept off: Awake registers
  /// them, the test writes the fields.
  void BuildEconomy() {
    GameObject* economy = GameObject::Create("Economy");
    stats = economy->AddComponent<Statistics>();
    stats->SetEnabled(false);
    stats->ballDamage = Amount(1);
    stats->tapDamage = Amount(1);
    stats->fireRate = 1;
    stats->blockSpeed = 0.25f;
    levelBar = economy->AddComponent<LevelBar>();
    levelBar->SetEnabled(false);
    levelBar->level = 0;
    levelBar->destroyedBlocks = 0;
  }

  /// A quest row of `type`, counted while the test runs (its own frame rule is off).
  Level* AddQuest(Level::Type type) {
    GameObject* row = GameObject::Create("Quest");
    Level* quest = row->AddComponent<Level>();
    quest->SetEnabled(false);
    quest->type = type;
    quest->isUnlocked = true;
    quest->progression = 0;
    stats->levels.emplace_back(quest);
    return quest;
  }

  /// Makes `t` (a template object) a block: sprite, label child, glow child, box collider.
  static Block* DressBlock(GameObject* t) {
    t->tag = "Block";
    t->AddComponent<SpriteRenderer>();
    t->AddComponent<BoxCollider2D>();
    Block* block = t->AddComponent<Block>();
    block->font1 = kFont1;
    block->font2 = kFont2;
    block->font3 = kFont3;
    GameObject* label = GameObject::CreateTemplate(t->name + " label");
    label->transform()->SetParent(t->transform(), false);
    label->AddComponent<TextMesh>();
    GameObject* glow = GameObject::CreateTemplate(t->name + " glow");
    glow->transform()->SetParent(t->transform(), false);
    block->sp = glow->AddComponent<SpriteRenderer>();
    return block;
  }

  /// A block template.
  static GameObject* MakeBlockTemplate(const std::string& name) {
    GameObject* t = GameObject::CreateTemplate(name);
    DressBlock(t);
    return t;
  }

  /// The laser pick-up: two sprites, a trigger for balls, a beam line and
  /// the beam collider (tagged "Merge") 0.25 units long at scale 1.
  GameObject* MakeLaserTemplate() {
    GameObject* t = GameObject::CreateTemplate("Laser");
    Laser* pickUp = t->AddComponent<Laser>();
    pickUp->sp1 = t->AddComponent<SpriteRenderer>();
    BoxCollider2D* trigger = t->AddComponent<BoxCollider2D>();
    trigger->SetIsTrigger(true);
    GameObject* second = GameObject::CreateTemplate("Laser glow");
    second->transform()->SetParent(t->transform(), false);
    pickUp->sp2 = second->AddComponent<SpriteRenderer>();
    GameObject* line = GameObject::CreateTemplate("Laser line");
    line->transform()->SetParent(t->transform(), false);
    pickUp->lineRenderer = line->AddComponent<LineRenderer>();
    GameObject* beam = GameObject::CreateTemplate("Laser beam");
    beam->tag = "Merge";
    beam->transform()->SetParent(t->transform(), false);
    BoxCollider2D* beamShape = beam->AddComponent<BoxCollider2D>();
    beamShape->size = Vector2(0.25f, 0.25f);
    beamShape->SetIsTrigger(true);
    pickUp->collider = beam;
    return t;
  }

  /// A boss layout: a root with three blocks; the second carries BossModifier
  /// when `multiplier` is above 1, and the third is inactive (never listed).
  static GameObject* MakeBossLayout(int32_t multiplier) {
    GameObject* layout = GameObject::CreateTemplate("Boss");
    for (int i = 0; i < 3; ++i) {
      GameObject* part = GameObject::CreateTemplate("Boss block " + std::to_string(i));
      part->transform()->SetParent(layout->transform(), false);
      part->transform()->localPosition = Vector3(-1.0f + static_cast<float>(i), 0, 0);
      DressBlock(part);
      if (i == 1 && multiplier > 1) part->AddComponent<BossModifier>()->multiplier = multiplier;
      if (i == 2) part->SetActive(false);
    }
    return layout;
  }

  void BuildTemplates() {
    blockTemplate = MakeBlockTemplate("Block");
    rareTemplate = MakeBlockTemplate("Rare block");
    laserTemplate = MakeLaserTemplate();
    explosionTemplate = GameObject::CreateTemplate("Explosion");
    explosionTemplate->AddComponent<ParticleSystem>()->playOnAwake = false;
  }

  /// The GameManager with the scene data; it starts on the next frame.
  GameManager* MakeGameManager() {
    GameObject* host = GameObject::Create("GameManager");
    gm = host->AddComponent<GameManager>();
    gm->colors = {kStart};
    gm->fadeColors = {kFade};
    gm->blocksToSpawn = {blockTemplate, rareTemplate};
    gm->laser = laserTemplate;
    gm->explosionTemplates = {explosionTemplate};

    bgA = Sprite::Make("sky", SpriteShape::Box);
    bgB = Sprite::Make("dusk", SpriteShape::Box);
    gm->bgs = {bgA, bgB};
    GameObject* background = GameObject::Create("Background");
    background->AddComponent<SpriteRenderer>();
    gm->bg = background;

    GameObject* canvas = GameObject::Create("Canvas");
    minusText = GameObject::Create("Minus");
    minusText->transform()->SetParent(canvas->transform(), false);
    minusText->AddComponent<TextMesh>()->text = "-5";
    minusText->SetActive(false);
    gm->minusText = minusText;

    bossBar = GameObject::Create("Boss bar");
    bossBar->transform()->SetParent(canvas->transform(), false);
    bossBar->SetActive(false);
    bossProgression = bossBar->AddComponent<BossProgression>();
    GameObject* fill = GameObject::Create("Fill");
    fill->transform()->SetParent(bossBar->transform(), false);
    bossProgression->fillImage = fill->AddComponent<Image>();
    gm->bossProgress = bossBar;

    tutorial = GameObject::Create("Tutorial");
    tutorial->SetActive(false);
    gm->tutorialMsg = tutorial;
    return gm;
  }

  /// Gives the GameManager the boss layout.
  void AddBossLayout(int32_t multiplier = 1) { gm->blockMaps = {MakeBossLayout(multiplier)}; }

  /// A started block of `hp` hit points at `position`, listed like a wave's.
  Block* SpawnBlock(int64_t hp, Vector3 position = Vector3::zero(), Transform* parent = nullptr) {
    GameObject* object = Instantiate(blockTemplate, position, parent);
    Block* block = object->GetComponent<Block>();
    block->hp = Amount(hp);
    gm->blocks.emplace_back(object);
    world.Frame();
    return block;
  }

  /// Runs one frame with `action` done during its Update stage.
  void InFrame(std::function<void()> action) {
    driver->action = std::move(action);
    world.Frame();
  }

  /// True while the object is in the scene (not destroyed).
  static bool Alive(const Ref<GameObject>& object) { return static_cast<bool>(object); }

  bool firstStart = false;
  World world;
  FrameDriver* driver = nullptr;
  Statistics* stats = nullptr;
  LevelBar* levelBar = nullptr;
  GameManager* gm = nullptr;
  GameObject* blockTemplate = nullptr;
  GameObject* rareTemplate = nullptr;
  GameObject* laserTemplate = nullptr;
  GameObject* explosionTemplate = nullptr;
  GameObject* minusText = nullptr;
  GameObject* bossBar = nullptr;
  BossProgression* bossProgression = nullptr;
  GameObject* tutorial = nullptr;
  SpriteRef bgA;
  SpriteRef bgB;
};

}  // namespace play_test
