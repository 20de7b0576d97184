#include "play/game_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "economy/amount.h"
#include "economy/level_bar.h"
#include "economy/play_field_hooks.h"
#include "economy/statistics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/render/sprite_renderer.h"
#include "play/block.h"
#include "play/boss_progression.h"
#include "play/laser.h"
#include "play/move_down.h"
#include "play/player.h"

namespace {

// Waves enter this far above the play field's centre.
constexpr Vector3 kWaveEntry{0, 8, 0};
// The first wave of a start with a save comes in this far down, its lower
// rows already in the field, so the field is not empty when the splash
// lifts; after the tutorial it comes in from the top like the others.
constexpr Vector3 kFirstWaveEntry{0, 3, 0};
// A listed wave lets the next one in once its root has fallen below this.
constexpr float kNextWaveBelowY = -5;
// Grid pitch and the columns' shift to the left.
constexpr float kCellPitch = 0.67f;
constexpr float kColumnShift = 0.3f;
// Tint of the background while it fades (80/255 grey).
constexpr float kBgGrey = 80.0f / 255.0f;

// Float to 32-bit integer, dropping the fraction. Values beyond the 32-bit
// range saturate instead of being undefined; the game's values stay far inside.
int32_t TruncateToInt32(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (v < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Float to 64-bit integer, dropping the fraction (saturating as above).
int64_t TruncateToInt64(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775808.0f) return std::numeric_limits<int64_t>::max();
  if (v < -9223372036854775808.0f) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

// Uniform hit points between 0.6 and 0.8 of the average (plus a per-item term).
Amount RollHp(float average, float extra) {
  return Amount(TruncateToInt64(Random::Range(extra + 0.6f * average, extra + 0.8f * average)));
}

}  // namespace

// The economy's rewards start the boosters of whichever manager is current.
[[maybe_unused]] const bool kBoosterHooksInstalled = [] {
  PlayFieldHooks::setBoostTime = [](float seconds) {
    if (GameManager::_instance) GameManager::_instance->boostTime = seconds;
  };
  PlayFieldHooks::setTapBoostTime = [](float seconds) {
    if (GameManager::_instance) GameManager::_instance->tapBoostTime = seconds;
  };
  return true;
}();

void GameManager::Awake() { _instance = this; }

void GameManager::Start() {
  Time::SetTargetFrameRate(300);
  if (!bgs.empty()) {
    if (bg) {
      if (auto* renderer = bg->GetComponent<SpriteRenderer>()) {
        renderer->sprite = bgs[Random::Range(0, static_cast<int>(bgs.size()))];
      }
    }
  }
  blocks.clear();
  PrepareClones();
  firstLaunch = true;
  if (!PlayerPrefs::HasKey("FIRST_LAUNCH")) {
    PlayerPrefs::SetInt("FIRST_LAUNCH", 1);
    StartCoroutine(FirstLaunch());
  } else {
    firstLaunch = false;
  }
}

void GameManager::PrepareClones() {
  // Waves, boss layouts and bursts are cloned all through play. Clones of a
  // few waves, made and freed now, leave their memory in the engine's pool,
  // so a wave that comes in later takes nothing from the heap. Templates
  // only: nothing wakes, so no random number is drawn.
  World& world = World::Current();
  for (size_t i = 0; i < blocksToSpawn.size(); ++i)
    world.Prewarm(blocksToSpawn[i].get(), i == 0 ? kCommonBlocksAhead : kRareBlocksAhead);
  world.Prewarm(laser.get(), kLasersAhead);
  for (const Ref<GameObject>& layout : blockMaps) world.Prewarm(layout.get(), kLayoutsAhead);
  for (const Ref<GameObject>& effect : explosionTemplates) world.Prewarm(effect.get(), kBurstsAhead);
  blocks.reserve(kCommonBlocksAhead + 2 * kRareBlocksAhead);
  taken_.reserve(kMostItems);
  // A wave's blocks are cloned one a frame ahead of it, as templates, so a
  // spawn only moves them into the wave, where they wake as a clone does.
  readyHolder_ = GameObject::CreateTemplate("Ready blocks");
  ready_.clear();
  for (size_t i = 0; i < blocksToSpawn.size(); ++i)
    ready_.push_back({blocksToSpawn[i], i == 0 ? kCommonReady : kRareReady, {}});
  ready_.push_back({laser, kLasersReady, {}});
  for (Ready& r : ready_) r.clones.reserve(static_cast<size_t>(r.wanted));
}

GameObject* GameManager::TakeReady(const GameObject* source, Transform* parent) {
  for (Ready& r : ready_) {
    if (r.source.get() != source) continue;
    while (!r.clones.empty()) {
      GameObject* clone = r.clones.back().get();
      r.clones.pop_back();
      if (!clone) continue;
      clone->transform()->SetParent(parent, false);
      return clone;
    }
  }
  return Instantiate(source, parent);
}

int GameManager::readyCount() const {
  int n = 0;
  for (const Ready& r : ready_)
    for (const Ref<GameObject>& clone : r.clones) n += static_cast<bool>(clone);
  return n;
}

void GameManager::MakeOneReady() {
  if (!readyHolder_) return;
  for (Ready& r : ready_) {
    if (!r.source || static_cast<int>(r.clones.size()) >= r.wanted) continue;
    r.clones.emplace_back(Instantiate(r.source.get(), readyHolder_->transform()));
    return;
  }
}

void GameManager::OnDestroy() {
  if (readyHolder_) Destroy(readyHolder_.get());
}

void GameManager::Update() {
  boostTime -= Time::deltaTime();
  tapBoostTime -= Time::deltaTime();
  StartNewWave();
  MakeOneReady();
}

Routine GameManager::FirstLaunch() {
  if (tutorialMsg) tutorialMsg->SetActive(true);
  // The message counts its eight seconds only while the player can see it
  // and the game runs (the splash, a consent form or a dialog may cover
  // it, and a covered game is paused); no wave comes before.
  Ref<GameObject> message = tutorialMsg;
  for (float seen = 0; seen < kTutorialSeconds;) {
    co_await NextFrame();
    if ((!message || message->activeInHierarchy()) && !isPaused) seen += Time::deltaTime();
  }
  if (tutorialMsg) tutorialMsg->SetActive(false);
  tutorialRan_ = true;
  firstLaunch = false;
}

void GameManager::StartNewWave() {
  if (firstLaunch) return;
  if (!blocks.empty()) {
    // Only a root that is still there and has fallen far enough lets the next wave in.
    if (!prevWaveCenter || !(prevWaveCenter->position().y < kNextWaveBelowY)) return;
  }

  const int32_t level = LevelBar::_instance->level;
  const float levelF = static_cast<float>(level);
  averageHp = TruncateToInt32(5.0f * levelF + 5.0f);
  if (level >= 10) {
    const float over = static_cast<float>(level - 6);
    const int32_t s = TruncateToInt32(over * over);
    const int64_t v = averageHp + s;
    // Widened so that a huge damage cannot overflow the bounds.
    const int64_t damage = Statistics::_instance->ballDamage.ToInt32();
    const float lower = static_cast<float>(4 * damage);
    const float upper = static_cast<float>(40 * damage);
    float clamped = static_cast<float>(v);
    if (clamped < lower) {
      clamped = lower;
    } else if (clamped > upper) {
      clamped = upper;
    }
    averageHp = TruncateToInt32(clamped);
  }
  averageHp += static_cast<int64_t>(45) * (level / 30) + static_cast<int64_t>(20) * (level / 15);

  const int32_t n = waveNum;
  waveNum = n + 1;
  if ((n + 2) % 5 == 0) {
    BossWave();
  } else {
    Spawn();
  }
}

void GameManager::Spawn() {
  if (bossProgress) bossProgress->SetActive(false);

  GameObject* root = GameObject::Create("Wave");
  root->transform()->SetPosition(waveNum == 1 && !tutorialRan_ ? kFirstWaveEntry : kWaveEntry);
  root->transform()->localScale = Vector3::one();
  root->AddComponent<MoveDown>();
  prevWaveCenter = root->transform();

  std::vector<Vector2>& taken = taken_;
  taken.clear();
  const float average = static_cast<float>(averageHp);
  // The bound is drawn anew before every item: 39 items always, up to 52.
  for (int i = 0; i < Random::Range(39, kMostItems + 1); ++i) {
    const float perItem = static_cast<float>(i) * 0.5f * 0.2f;
    const Amount h = RollHp(average, perItem);

    const int e = Random::Range(0, 100);
    const bool isLaser = e <= 3;
    const GameObject* source = nullptr;
    if (e >= 21) {
      source = blocksToSpawn[0].get();
    } else if (!isLaser) {
      source = blocksToSpawn[Random::Range(1, static_cast<int>(blocksToSpawn.size()))].get();
    } else {
      source = laser.get();
    }
    // A template missing from the scene data leaves its item out.
    if (!source) continue;

    GameObject* item = TakeReady(source, root->transform());
    item->transform()->localScale = Vector3(0.55f, 0.55f, 0.55f);
    if (isLaser) {
      item->transform()->localScale = Vector3(0.2f, 0.2f, 0.2f);
      if (Random::Range(0, 100) <= 24) {
        if (auto* beam = item->GetComponent<Laser>()) beam->isVertical = true;
      }
    }
    item->transform()->localPosition = GetBlockPosition(taken);
    if (auto* block = item->GetComponent<Block>()) block->hp = h;
    if (!item->GetComponent<Laser>()) blocks.emplace_back(item);
  }
}

Vector3 GameManager::GetBlockPosition(std::vector<Vector2>& pos) {
  Vector2 cell;
  do {
    // Drawn one after the other: the order of function arguments is up to the
    // compiler, and a fixed seed must give the same layout on every build.
    const int x = Random::Range(-3, 5);
    const int y = Random::Range(-3, 4);
    cell = Vector2(static_cast<float>(x), static_cast<float>(y));
  } while (std::find(pos.begin(), pos.end(), cell) != pos.end());
  pos.push_back(cell);
  return Vector3(kCellPitch * cell.x - kColumnShift, kCellPitch * cell.y, 0);
}

void GameManager::BossWave() {
  // Showing the bar starts its own set-up; the layout is handed over below.
  if (bossProgress) bossProgress->SetActive(true);

  const GameObject* layoutTemplate = blockMaps[Random::Range(0, static_cast<int>(blockMaps.size()))].get();
  // Without a layout nothing is listed, so the next frame starts the next wave.
  if (!layoutTemplate) return;
  GameObject* layout = Instantiate(layoutTemplate, kWaveEntry);
  if (BossProgression* bar = bossProgress ? bossProgress->GetComponent<BossProgression>() : nullptr)
    bar->bossHolder = layout;
  prevWaveCenter = layout->transform();

  const float average = static_cast<float>(averageHp);
  layout->GetComponentsInChildren(layoutBlocks_);
  for (Block* block : layoutBlocks_) {
    block->hp = RollHp(average, 0);
    blocks.emplace_back(block->gameObject());
  }
}

void GameManager::ChangeBg() { StartCoroutine(FadeBg()); }

Routine GameManager::FadeBg() {
  SpriteRenderer* renderer = bg ? bg->GetComponent<SpriteRenderer>() : nullptr;
  if (!renderer) co_return;
  Ref<SpriteRenderer> tint = renderer;
  const std::string previous = tint->sprite ? tint->sprite->name : std::string();

  float t = 1;
  while (t > 0) {
    t -= Time::deltaTime();
    tint->color = Color(kBgGrey, kBgGrey, kBgGrey, t);
    co_await NextFrame();
    if (!tint) co_return;
  }

  // With no differently named picture to go to, the picture stays.
  const bool canChange = std::any_of(bgs.begin(), bgs.end(), [&](const SpriteRef& s) {
    return s && s->name != previous;
  });
  if (canChange) {
    do {
      tint->sprite = bgs[Random::Range(0, static_cast<int>(bgs.size()))];
    } while (!tint->sprite || tint->sprite->name == previous);
  }

  while (t < 1) {
    t += Time::deltaTime();
    tint->color = Color(kBgGrey, kBgGrey, kBgGrey, t);
    co_await NextFrame();
    if (!tint) co_return;
  }
}

void GameManager::DestroyAllBlocks() {
  for (const Ref<GameObject>& entry : blocks) {
    if (!entry) continue;
    if (auto* block = entry->GetComponent<Block>()) block->DestroyBlock();
  }
  blocks.clear();
}

int GameManager::ClearBlocksBelow(float y) {
  // The wave (or boss layout) a block falls with: the ancestor that moves it.
  const auto waveOf = [](GameObject* block) -> GameObject* {
    for (Transform* t = block->transform()->parent(); t; t = t->parent())
      if (t->gameObject()->GetComponent<MoveDown>()) return t->gameObject();
    return nullptr;
  };
  std::vector<GameObject*> touched;
  int cleared = 0;
  std::erase_if(blocks, [&](const Ref<GameObject>& entry) {
    if (!entry) return true;
    if (!(entry->transform()->position().y < y)) return false;
    if (GameObject* wave = waveOf(entry.get()); wave && std::find(touched.begin(), touched.end(), wave) == touched.end())
      touched.push_back(wave);
    if (auto* block = entry->GetComponent<Block>()) block->DestroyBlock();
    else Destroy(entry.get());
    ++cleared;
    return true;
  });
  for (GameObject* wave : touched) {
    const bool blockLeft = std::any_of(blocks.begin(), blocks.end(),
                                       [&](const Ref<GameObject>& entry) { return entry && waveOf(entry.get()) == wave; });
    if (!blockLeft) Destroy(wave);
  }
  return cleared;
}

void GameManager::Pause(bool pause) {
  if (pause) {
    isPaused = true;
    if (Player::_instance) Player::_instance->BallsReturn();
  } else {
    isPaused = false;
  }
}
