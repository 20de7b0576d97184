#include "play/move_down.h"

#include <string>
#include <vector>

#include "economy/amount.h"
#include "economy/amount_display.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/render/text_mesh.h"
#include "play/block.h"
#include "play/game_manager.h"
#include "play/laser.h"

namespace {

// Entry speed of a new wave, in world units per second.
constexpr float kEntrySpeed = 2;
// How long a new wave falls at the entry speed.
constexpr float kEntrySeconds = 1.5f;
// A root this far down is off the screen for good.
constexpr float kRemoveBelowY = -10;
// The wave-clear bonus never shows or pays less than this.
constexpr int32_t kBonusFloor = 75;

}  // namespace

void MoveDown::Start() {
  StartCoroutine(StartGravity());
  // One list for every wave, keeping its room.
  static std::vector<Laser*> lasers;
  gameObject()->GetComponentsInChildren(lasers);
  laserNum = static_cast<int32_t>(lasers.size());
}

Routine MoveDown::StartGravity() {
  speed = kEntrySpeed;
  co_await WaitForSeconds(kEntrySeconds);
  speed = Statistics::_instance->blockSpeed;
}

void MoveDown::FixedUpdate() {
  if (GameManager::_instance && GameManager::_instance->isPaused) return;
  transform()->Translate(Vector3(0, -speed * Time::fixedDeltaTime(), 0));
}

void MoveDown::Update() {
  if (GameManager::_instance && GameManager::_instance->isPaused) return;
  // The entry phase keeps its speed; afterwards a new block speed applies at once.
  if (speed != kEntrySpeed) speed = Statistics::_instance->blockSpeed;
  // Blocks leave the root when they burst or reach the bottom; lasers stay.
  if (transform()->childCount() - laserNum <= 0) DestructionBonus();
  if (transform()->position().y < kRemoveBelowY) Destroy(gameObject());
}

void MoveDown::DestructionBonus() {
  const Amount damage = Statistics::_instance->ballDamage;
  const Amount fireRate(static_cast<int32_t>(Statistics::_instance->fireRate));
  const Amount level(LevelBar::_instance->level);
  const Amount base = damage * fireRate * fireRate * level;

  const std::string name = "perfectWave" + std::to_string(Random::Range(0, 3));
  if (const GameObject* display = Resources::Load(name)) {
    GameObject* shown = Instantiate(display, Vector3::zero());
    shown->transform()->localScale = Vector3::one();
    // The first label is the caption; the second shows the value.
    // One list for every wave's bonus, keeping its room.
    static std::vector<TextMesh*> labels;
    shown->GetComponentsInChildren(labels);
    if (labels.size() >= 2) {
      labels[1]->text = "+ " + AmountDisplay::GetSuffix(AmountDisplay::DMax(kBonusFloor, Amount::Round(base)));
    }
  }

  Statistics::_instance->AddMoney(Amount::Round(AmountDisplay::DMax(kBonusFloor, Amount::Round(base * Amount(2)))));
  Block::AddQuestProgress(Level::Type::perfectWave, 1);
  Destroy(gameObject());
}
