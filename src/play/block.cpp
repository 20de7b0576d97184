#include "play/block.h"

#include <algorithm>

#include "economy/amount_display.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "play/ball.h"
#include "play/game_manager.h"
#include "play/player.h"

namespace {

// Alpha of the second sprite's tint.
constexpr float kSecondSpriteAlpha = 80.0f / 255.0f;
// The pulse runs at 17 steps of t per second (about 1/17 s per half).
constexpr float kPulseRate = 17;
// Every contact rule settles its hit with this pulse size.
constexpr float kHitPulse = 0.05f;

Color WithAlpha(Color c, float a) { return Color(c.r, c.g, c.b, a); }

void RemoveFrom(std::vector<Ref<GameObject>>& list, const GameObject* object) {
  std::erase_if(list, [object](const Ref<GameObject>& entry) { return entry.get() == object; });
}

}  // namespace

void Block::Start() {
  // The manager registers itself as it wakes: no walk over the scene's
  // objects when a whole wave starts in one frame.
  gm = GameManager::_instance;
  hpText = GetComponentInChildren<TextMesh>();
  if (hpText) hpText->text = AmountDisplay::GetSuffix(hp);
  sr = GetComponent<SpriteRenderer>();

  const int a = Random::Range(0, static_cast<int>(gm->colors.size()));
  // A block template without its sprite still counts and fades its label.
  if (sr) sr->color = gm->colors[a];
  startColor = gm->colors[a];
  fadeColor = gm->fadeColors[a];

  maxHp = hp;
  if (coloring) {
    if (hpText) hpText->color = startColor;
    if (sp) sp->color = WithAlpha(startColor, kSecondSpriteAlpha);
  }
  SetFontSize();
  baseScale = transform()->localScale;
}

void Block::OnCollisionEnter2D(const Collision2D& collision) {
  GameObject* other = collision.gameObject;
  if (!other || !other->CompareTag("Ball")) return;
  if (auto* ball = other->GetComponent<Ball>()) HitByBallDamage(ball->damage);
}

void Block::OnTriggerEnter2D(Collider2D* other) {
  if (!other) return;
  // A collider carries one tag, so at most one of the two rules applies.
  if (other->CompareTag("Boundary")) HitBottom();
  if (other->CompareTag("Merge")) HitByLaser();
}

void Block::HitByBallDamage(Amount damage) {
  if (IsGone()) return;
  Statistics::_instance->AddMoney(DMin(hp, damage));
  hp = hp - damage;
  if (gm->boostTime > 0) {
    // The booster pays three times the damage on top and hits a second time.
    Statistics::_instance->AddMoney(Amount(3) * damage);
    hp = hp - damage;
  }
  HitByBall(kHitPulse);
}

void Block::HitByLaser() {
  if (IsGone()) return;
  // The beam deals the current upgrade's damage, as a whole number.
  const Amount damage(Statistics::_instance->ballDamage.ToInt32());
  Statistics::_instance->AddMoney(DMin(hp, damage));
  hp = hp - damage;
  if (hp <= Amount(0)) AddQuestProgress(Level::Type::laserDestroy, 1);
  HitByBall(kHitPulse);
}

void Block::HitBottom() {
  if (IsGone()) return;
  RemoveFrom(gm->blocks, gameObject());
  // While a game over is pending the block costs nothing and shows no label.
  if (LevelBar::_instance->BlockAtBottom()) {
    if (GameObject* label = gm->minusText.get()) {
      GameObject* copy = Instantiate(label, label->transform()->parent());
      // x before y, whatever order the compiler gives function arguments.
      const int x = Random::Range(-250, 250);
      const int y = Random::Range(140, 167);
      copy->transform()->localPosition = Vector3(static_cast<float>(x), static_cast<float>(y), 0);
      copy->transform()->localScale = Vector3::one();
      copy->SetActive(true);
    }
  }
  Destroy(gameObject());
}

void Block::OnMouseDown() {
  if (IsGone()) return;
  if (gm->isPaused) return;
  if (Player::_instance) Player::_instance->isBlockTapped = true;
  const Amount tapDamage = Statistics::_instance->tapDamage;
  AddQuestProgress(Level::Type::tapDamage, tapDamage.ToInt32());
  const int32_t m = gm->tapBoostTime > 0 ? 5 : 1;
  hp = hp - tapDamage * Amount(m);
  // A tap pays up to five times the tap damage out of what is left, and a tap
  // that finishes the block pays nothing rather than taking money away.
  if (hp > Amount(0)) Statistics::_instance->AddMoney(DMin(hp, Amount(5) * tapDamage));
  HitByBall(kHitPulse);
}

void Block::OnMouseExit() {
  if (Player::_instance) Player::_instance->isBlockTapped = false;
}

void Block::OnDestroy() {
  if (Player::_instance) Player::_instance->isBlockTapped = false;
}

void Block::HitByBall(float scaleDif) {
  SetFontSize();
  if (hp <= Amount(0)) {
    if (gm) RemoveFrom(gm->blocks, gameObject());
    LevelBar::_instance->BlockDestroyed();
    AddQuestProgress(Level::Type::destroyBlock, 1);
    onHit.Invoke(transform()->position(), true);
    DestroyBlock();
    return;
  }
  onHit.Invoke(transform()->position(), false);
  if (hpText) hpText->text = AmountDisplay::GetSuffix(hp);
  if (coloring) {
    const float t = 1.0f - (hp / maxHp).ToFloat();
    const Color colour = Color::Lerp(startColor, fadeColor, t);
    if (sr) sr->color = colour;
    if (hpText) hpText->color = colour;
    if (sp) sp->color = WithAlpha(colour, kSecondSpriteAlpha);
  }
  StopAllCoroutines();
  StartCoroutine(Scale(scaleDif));
}

void Block::DestroyBlock() {
  const auto& effects = GameManager::_instance->explosionTemplates;
  if (!effects.empty()) {
    const GameObject* effect = effects[Random::Range(0, static_cast<int>(effects.size()))].get();
    if (effect) {
      GameObject* burst = Instantiate(effect, transform()->position());
      if (auto* particles = burst->GetComponentInChildren<ParticleSystem>()) {
        if (sr) particles->startColor = sr->color;
      }
    }
  }
  Destroy(gameObject());
}

void Block::SetFontSize() {
  if (!hpText) return;
  if (hp < Amount(10)) {
    hpText->fontSize = font1;
  } else if (hp < Amount(100)) {
    hpText->fontSize = font2;
  } else {
    hpText->fontSize = font3;
  }
}

Amount Block::DMin(Amount d1, Amount d2) const { return AmountDisplay::DMin(d1, d2); }

Routine Block::Scale(float scaleDif) {
  const Vector3 squeezed = baseScale - Vector3(scaleDif, scaleDif, 0);
  float t = 0;
  while (t < 1) {
    t += kPulseRate * Time::deltaTime();
    transform()->localScale = Vector3::Lerp(baseScale, squeezed, t);
    co_await NextFrame();
  }
  StartCoroutine(ScaleBack(-scaleDif));
}

Routine Block::ScaleBack(float scaleDif) {
  const Vector3 from = baseScale - Vector3(scaleDif, scaleDif, 0);
  float t = 0;
  while (t < 1) {
    t += kPulseRate * Time::deltaTime();
    transform()->localScale = Vector3::Lerp(from, baseScale, t);
    co_await NextFrame();
  }
}

void Block::AddQuestProgress(Level::Type type, int32_t n) {
  for (const auto& row : Statistics::_instance->levels) {
    if (row && row->type == type) row->progression += n;
  }
}

bool Block::IsGone() const { return gameObject()->isDestroyQueued(); }
