#pragma once
// GameManager: the spine of the play field. Decides when the next wave
// enters, builds normal waves from a random grid and boss waves from ready-made
// layouts, computes block hit points from the level and the ball damage, keeps
// the live-block list that gates the next wave, counts down the two boosters,
// holds waves back during the first-launch tutorial, fades the background and
// owns the pause flag that falling blocks, taps and the cannon obey.
//
// One per scene, reached through `_instance`. Everything runs on the frame loop.

#include <cstdint>
#include <vector>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"
#include "platform/render/sprite.h"

class Block;
class GameObject;
class Transform;

class GameManager : public Behaviour<GameManager> {
 public:
  /// The one GameManager of the scene; set in Awake, none once it is gone.
  inline static Ref<GameManager> _instance;

  /// Block palette (scene data); blocks and lasers pick an entry at random.
  std::vector<Color> colors;
  /// Entry i is what a block of palette entry i fades to (scene data, at least as long as `colors`).
  std::vector<Color> fadeColors;
  /// Live blocks: every block of a normal wave (lasers excluded) and of a boss
  /// layout. Blocks remove themselves when destroyed or at the bottom.
  std::vector<Ref<GameObject>> blocks;
  /// Block templates (scene data): entry 0 the common block, 1.. the rarer kinds.
  std::vector<Ref<GameObject>> blocksToSpawn;
  /// The laser pick-up template (scene data).
  Ref<GameObject> laser;
  /// Boss layout templates (scene data); their descendants carry Blocks.
  std::vector<Ref<GameObject>> blockMaps;
  /// Hit-point level of the wave being built.
  int64_t averageHp = 0;
  /// Explosion effect templates used when a block bursts (scene data).
  std::vector<Ref<GameObject>> explosionTemplates;
  /// Root of the most recent wave, normal or boss.
  Ref<Transform> prevWaveCenter;
  /// Waves started since the scene started; never reset.
  int32_t waveNum = 0;
  /// Seconds left of the ball booster (on while above 0); the boosters assign 120.
  float boostTime = 0;
  /// Seconds left of the tap booster (on while above 0); the booster assigns 60.
  float tapBoostTime = 0;
  /// Background pictures (scene data), at least two differently named.
  std::vector<SpriteRef> bgs;
  /// The background object; carries a SpriteRenderer.
  Ref<GameObject> bg;
  /// Penalty label copied when a block reaches the bottom (scene data).
  Ref<GameObject> minusText;
  /// The boss hit-point bar; carries BossProgression.
  Ref<GameObject> bossProgress;
  /// Pause flag: waves hang, taps are ignored, the cannon holds fire.
  bool isPaused = false;
  /// How long the first-launch tutorial holds waves back.
  static constexpr float kTutorialSeconds = 8;
  /// True while the first-launch tutorial holds waves back.
  bool firstLaunch = false;
  /// The tutorial message shown on the very first launch.
  Ref<GameObject> tutorialMsg;

  /// Registers `_instance`.
  void Awake() override;
  /// Frame rate, a random background, and the first-launch tutorial on the very first start.
  void Start() override;
  /// Counts the boosters down, starts the next wave when the gate allows and
  /// clones one block ahead for the waves to come.
  void Update() override;
  /// Takes the blocks made ahead with it.
  void OnDestroy() override;

  /// Entry point for the scene's controls: fades to another background picture.
  void ChangeBg();
  /// Entry point for the scene's controls: bursts every listed block (no money,
  /// no counting) and empties `blocks`.
  void DestroyAllBlocks();
  /// The way back from a game over: bursts every listed block whose centre
  /// is below `y` (no money, no counting, no quest credit) and takes away
  /// whole any wave left without a block (so it pays no wave-clear bonus).
  /// Returns how many blocks went.
  int ClearBlocksBelow(float y);
  /// Entry point for the scene's controls: sets or clears `isPaused`; pausing
  /// also recalls the balls.
  void Pause(bool pause);

  // Internal steps, public so that tests can drive them.
  /// Starts the next wave when the gate allows; called every frame.
  void StartNewWave();
  /// Builds a normal wave.
  void Spawn();
  /// Builds a boss wave.
  void BossWave();
  /// Picks a free grid cell, records it in `pos` and returns its local position.
  Vector3 GetBlockPosition(std::vector<Vector2>& pos);
  /// The first-launch tutorial: 8 seconds of game time without waves,
  /// counted while the message is visible and the game is not paused.
  Routine FirstLaunch();
  /// The background fade: out, swap the picture, in (about two seconds).
  Routine FadeBg();
  /// Clones ahead of play (see the source): how many of each template.
  static constexpr int kMostItems = 52;
  static constexpr int kCommonBlocksAhead = 6 * kMostItems;
  static constexpr int kRareBlocksAhead = 48;
  static constexpr int kLasersAhead = 24;
  static constexpr int kLayoutsAhead = 2;
  static constexpr int kBurstsAhead = 96;
  /// Blocks and lasers kept ready for the next wave, of each template.
  static constexpr int kCommonReady = kMostItems;
  static constexpr int kRareReady = 12;
  static constexpr int kLasersReady = 8;
  /// How many clones wait ready for the next wave.
  int readyCount() const;
  /// A block made ahead, or a fresh clone when none is ready, under `parent`.
  GameObject* TakeReady(const GameObject* source, Transform* parent);
  /// Clones one missing ready block or laser, if any is missing.
  void MakeOneReady();

 private:
  /// Makes and frees clones of every template play clones (see the source).
  void PrepareClones();
  /// The wave's taken grid cells, kept for the next wave.
  std::vector<Vector2> taken_;
  /// The boss layout's blocks, a list kept for the next boss.
  std::vector<Block*> layoutBlocks_;
  /// The clones made ahead of one template; they wait as templates.
  struct Ready {
    Ref<GameObject> source;
    int wanted = 0;
    std::vector<Ref<GameObject>> clones;
  };
  std::vector<Ready> ready_;
  /// The template the ready clones wait under.
  Ref<GameObject> readyHolder_;
  /// The first-launch tutorial ran this start (its first wave comes from the top).
  bool tutorialRan_ = false;
};
