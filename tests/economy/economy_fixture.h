#pragma once
// A small economy scene for the money, level-bar, quest and message tests.
//
// It builds Statistics with the whole upgrade panel (each row: a button image
// holding the price label, and a value label with its level caption below),
// the money labels, the offline-reward panel, LevelBar with its panels and
// labels, and the short-message queue; preferences live in memory unless a
// test opens a file, and the local clock is a manual one. The scene's
// start-up runs on the first frame, so a test writes the preferences it
// needs, calls BuildScene() and then runs frames.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "economy/amount.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/local_clock.h"
#include "economy/statistics.h"
#include "economy/toast.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/block.h"
#include "play/game_manager.h"
#include "support/game_state_fixture.h"

namespace economy_test {

using std::chrono::local_days;
using std::chrono::local_seconds;

/// A local clock that stands where the test puts it.
class ManualLocalClock : public LocalClock {
 public:
  local_seconds now = local_days{std::chrono::year{2024} / 5 / 1} + std::chrono::hours{12};
  local_seconds Now() const override { return now; }
};

/// One upgrade row of the panel as the test reads it.
struct UpgradeRow {
  Image* button = nullptr;
  Text* price = nullptr;
  Text* value = nullptr;
  Text* caption = nullptr;
};

/// The six rows in panel order.
enum RowIndex { kBallCount, kBallDamage, kTapDamage, kBallSpeed, kOffline, kFireRate, kRowCount };

/// What a quest row shows, for the quest tests.
struct QuestRow {
  Level* level = nullptr;
  GameObject* locked = nullptr;
  GameObject* indicator = nullptr;
  GameObject* button = nullptr;
  Image* fill = nullptr;
};

class EconomyFixture : public GameStateFixture {
 protected:
  void SetUp() override { LocalClock::SetCurrent(&clock); }
  void TearDown() override {
    world->Shutdown();
    LocalClock::SetCurrent(nullptr);
  }

  /// Makes a labelled text element under `parent`.
  static Text* MakeText(const std::string& name, Transform* parent) {
    GameObject* object = GameObject::Create(name);
    if (parent) object->transform()->SetParent(parent, false);
    return object->AddComponent<Text>();
  }
  static GameObject* MakeObject(const std::string& name, Transform* parent, bool active) {
    GameObject* object = GameObject::Create(name);
    if (parent) object->transform()->SetParent(parent, false);
    object->SetActive(active);
    return object;
  }

  /// One upgrade row: a button image holding the price label; the value label
  /// with its level caption as first child.
  UpgradeRow MakeRow(const std::string& name, Transform* panel) {
    UpgradeRow row;
    GameObject* button = MakeObject(name + " button", panel, true);
    row.button = button->AddComponent<Image>();
    row.price = MakeText(name + " price", button->transform());
    row.value = MakeText(name + " value", panel);
    row.caption = MakeText(name + " caption", row.value->transform());
    return row;
  }

  /// Builds the scene; its start-up runs on the next frame.
  void BuildScene() {
    GameObject* economy = GameObject::Create("Economy");
    stats = economy->AddComponent<Statistics>();
    bar = economy->AddComponent<LevelBar>();

    stats->moneyText = MakeText("Money", nullptr);
    stats->moneySuffixText = MakeText("Money short", nullptr);
    panel = MakeObject("Upgrades", nullptr, true);
    stats->upgradeHolder = panel;
    const char* names[kRowCount] = {"Balls", "Damage", "Tap", "Speed", "Offline", "Fire rate"};
    for (int i = 0; i < kRowCount; ++i) rows[i] = MakeRow(names[i], panel->transform());
    stats->maxBallPrice = rows[kBallCount].price;
    stats->maxBallPieces = rows[kBallCount].value;
    stats->ballDamagePrice = rows[kBallDamage].price;
    stats->ballDamagePieces = rows[kBallDamage].value;
    stats->tapDamagePrice = rows[kTapDamage].price;
    stats->tapDamagePieces = rows[kTapDamage].value;
    stats->ballSpeedPrice = rows[kBallSpeed].price;
    stats->ballSpeedPieces = rows[kBallSpeed].value;
    stats->offlinePrice = rows[kOffline].price;
    stats->offlinePercentText = rows[kOffline].value;
    stats->fireRatePrice = rows[kFireRate].price;
    stats->fireRatePieces = rows[kFireRate].value;

    offlinePanel = MakeObject("Offline panel", nullptr, false);
    GameObject* frame = MakeObject("Offline frame", offlinePanel->transform(), true);
    stats->offlineIncomeText = MakeText("Offline income", frame->transform());

    bar->fillImage = MakeObject("Bar", nullptr, true)->AddComponent<Image>();
    bar->lv1 = MakeText("Level", nullptr);
    bar->upgradeButton = MakeObject("Upgrade button", nullptr, true);
    bar->upgradePanel = MakeObject("Level-up panel", nullptr, false);
    bar->upgradeEffect = MakeObject("Level-up effect", nullptr, false);
    bar->gameOverPanel = MakeObject("Game-over panel", nullptr, false);
    bar->gameOverEffect = MakeObject("Game-over effect", nullptr, false);
    bar->upgradeBonus = MakeText("Bonus", nullptr);
    bar->progress = MakeText("Progress", nullptr);
    bar->share = MakeObject("Share", nullptr, true);

    GameObject* toastObject = GameObject::Create("Toast");
    message = MakeText("Message", toastObject->transform());
    toast = toastObject->AddComponent<Toast>();
    toast->messageTransform = message->transform();
  }

  /// A quest row listed in Statistics::levels (call after BuildScene, before the first frame).
  QuestRow AddQuest(int32_t id, Level::Type type, int32_t target, int32_t levelToUnlock) {
    QuestRow row;
    GameObject* object = MakeObject("Quest " + std::to_string(id), questPanel(), true);
    row.level = object->AddComponent<Level>();
    row.level->id = id;
    row.level->type = type;
    row.level->allProgression = target;
    row.level->levelToUnlock = levelToUnlock;
    row.fill = MakeObject("Quest bar", object->transform(), true)->AddComponent<Image>();
    row.level->fillBar = row.fill;
    row.locked = MakeObject("Quest lock", object->transform(), true);
    row.level->locked = row.locked;
    row.indicator = MakeObject("Quest done", object->transform(), true);
    row.level->completedIndicator = row.indicator;
    row.button = MakeObject("Quest collect", object->transform(), true);
    row.level->button = row.button->AddComponent<Button>();
    stats->levels.emplace_back(row.level);
    return row;
  }
  Transform* questPanel() {
    if (!quests) quests = MakeObject("Quests", nullptr, true);
    return quests->transform();
  }

  /// A GameManager with its own frame work off (no waves): blocks need its
  /// palette and live list, the boosters its timers.
  GameManager* AddGameManager() {
    GameObject* object = GameObject::Create("Game manager");
    GameManager* gm = object->AddComponent<GameManager>();
    gm->SetEnabled(false);
    gm->colors = {Color(1, 0, 0, 1)};
    gm->fadeColors = {Color(0, 0, 1, 1)};
    return gm;
  }
  /// A live block of `hp` hit points listed in the GameManager's blocks.
  Block* AddBlock(GameManager* gm, int64_t hp) {
    GameObject* object = GameObject::Create("Block");
    object->tag = "Block";
    object->AddComponent<SpriteRenderer>();
    Block* block = object->AddComponent<Block>();
    block->hp = Amount(hp);
    gm->blocks.emplace_back(object);
    return block;
  }
  /// The bottom boundary's collider, for the blocks' bottom rule.
  Collider2D* Boundary() {
    if (!boundary) {
      GameObject* object = GameObject::Create("Bottom");
      object->tag = "Boundary";
      boundary = object->AddComponent<BoxCollider2D>();
    }
    return boundary;
  }

  /// Tears the scene down and starts a fresh one on the same preferences, as
  /// a new start of the app does.
  void Restart() {
    world->Shutdown();
    world.reset();
    world = std::make_unique<World>();
    quests = nullptr;
    boundary = nullptr;
    BuildScene();
  }

  ManualLocalClock clock;
  std::unique_ptr<World> world = std::make_unique<World>();

  Statistics* stats = nullptr;
  LevelBar* bar = nullptr;
  Toast* toast = nullptr;
  Text* message = nullptr;
  GameObject* panel = nullptr;
  GameObject* offlinePanel = nullptr;
  GameObject* quests = nullptr;
  Collider2D* boundary = nullptr;
  UpgradeRow rows[kRowCount];
};

}  // namespace economy_test
