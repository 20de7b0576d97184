#include "content/moment_feedback.h"

#include <charconv>
#include <cmath>

#include "economy/level_bar.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "play/block.h"
#include "play/boss_progression.h"
#include "play/sound_manager.h"

namespace {

/// Pixels per second squared that pull the confetti down, in canvas units.
constexpr float kConfettiGravity = -900;
/// Seconds the banner takes to pop to its size.
constexpr float kPopTime = 0.18f;
/// Seconds of the banner's fade at the end.
constexpr float kFadeTime = 0.45f;
/// Room enough for every boss layout, so watching one never allocates.
constexpr size_t kBossBlocksReserved = 128;

}  // namespace

void MomentFeedback::Awake() {
  hitToken_ = Block::onHit.Add([this](Vector3, bool destroyed) {
    if (destroyed) OnBlockDestroyed();
  });
}

void MomentFeedback::OnDestroy() { Block::onHit.Remove(hitToken_); }

void MomentFeedback::OnBlockDestroyed() {
  // The destroyed block is still there, with its hit points used up.
  for (size_t i = 0; i < bossBlocks_.size(); ++i)
    if (Block* block = bossBlocks_[i].get(); block && block->hp <= Amount(0)) bossHpSeen_[i] = 0;
}

void MomentFeedback::Start() {
  if (LevelBar::_instance) lastLevel_ = LevelBar::_instance->level;
  // Sized once, before the first moment.
  pieces_.assign(confetti.size(), Piece{});
  bossBlocks_.reserve(kBossBlocksReserved);
  bossHpSeen_.reserve(kBossBlocksReserved);
  if (banner) banner->text.reserve(levelUpCaption.size() + bossInCaption.size() + bossDownCaption.size() + 16);
  Hide();
}

void MomentFeedback::LateUpdate() {
  WatchBoss();
  // A level-up in the same frame as a fallen boss wins: it opens its window.
  WatchLevel();
  if (timeLeft_ <= 0) return;
  const float dt = Time::unscaledDeltaTime();
  timeLeft_ = std::fmax(0.0f, timeLeft_ - dt);
  if (timeLeft_ <= 0) {
    Hide();
    return;
  }
  Animate(dt);
}

void MomentFeedback::WatchLevel() {
  LevelBar* bar = LevelBar::_instance.get();
  if (!bar) return;
  const int32_t level = bar->level;
  if (level <= lastLevel_) {
    lastLevel_ = level;
    return;
  }
  lastLevel_ = level;
  // The confetti bursts where the banner stands, over the level-up window.
  const Vector3 at = banner ? banner->transform()->position() : Vector3();
  Show(Kind::LevelUp, {at.x, at.y});
}

bool MomentFeedback::BossChanged() const {
  if (!bossBar) return false;
  const std::vector<Ref<Block>>& listed = bossBar->blocks;
  if (listed.size() != bossBlocks_.size()) return true;
  for (size_t i = 0; i < listed.size(); ++i)
    if (listed[i].get() != bossBlocks_[i].get()) return true;
  return false;
}

void MomentFeedback::WatchBoss() {
  if (!bossBar) return;
  if (BossChanged()) {
    // A new boss was collected: watch its blocks from their hit points now.
    bossBlocks_.assign(bossBar->blocks.begin(), bossBar->blocks.end());
    bossHpSeen_.assign(bossBlocks_.size(), 0.0f);
    bossHpAtStart_ = 0;
    for (size_t i = 0; i < bossBlocks_.size(); ++i) {
      if (bossBlocks_[i]) bossHpSeen_[i] = std::fmax(0.0f, bossBlocks_[i]->hp.ToFloat());
      bossHpAtStart_ += bossHpSeen_[i];
    }
    bossStanding_ = bossHpAtStart_ > 0;
    // A boss wave is announced as it comes in.
    if (bossStanding_ && banner) {
      const Vector3 at = banner->transform()->position();
      Show(Kind::BossIn, {at.x, at.y});
    }
  }
  if (!bossStanding_) return;
  float left = 0;
  for (size_t i = 0; i < bossBlocks_.size(); ++i) {
    // A block gone counts with the hit points it had when last seen: none
    // after a destroying hit, its own when it left at the bottom.
    if (Block* block = bossBlocks_[i].get()) {
      bossHpSeen_[i] = std::fmax(0.0f, block->hp.ToFloat());
      bossLastSeenAt_ = block->transform()->position();
    }
    left += bossHpSeen_[i];
  }
  if (left >= kFallenShare * bossHpAtStart_) return;
  bossStanding_ = false;
  Vector2 origin;
  if (view) {
    const Vector3 screen = view->WorldToScreenPoint(bossLastSeenAt_);
    origin = {screen.x, screen.y};
  } else if (banner) {
    const Vector3 at = banner->transform()->position();
    origin = {at.x, at.y};
  }
  Show(Kind::BossDown, origin);
}

void MomentFeedback::Show(Kind kind, Vector2 origin) {
  if (kind == Kind::None) return;
  kind_ = kind;
  timeLeft_ = kMomentTime;

  if (banner) {
    // Assigned within the room reserved at start: no allocation.
    if (kind == Kind::LevelUp) {
      banner->text.assign(levelUpCaption);
      char digits[16];
      const auto end = std::to_chars(digits, digits + sizeof digits, lastLevel_).ptr;
      banner->text.append(digits, end);
      banner->color = levelUpColor;
    } else if (kind == Kind::BossIn) {
      banner->text.assign(bossInCaption);
      banner->color = bossInColor;
    } else {
      banner->text.assign(bossDownCaption);
      banner->color = bossDownColor;
    }
    banner->gameObject()->SetActive(true);
  }
  const AudioClipRef& clip =
      kind == Kind::LevelUp ? levelUpSound : (kind == Kind::BossIn ? bossInSound : bossDownSound);
  if (voice && clip && SoundManager::SoundOn()) voice->PlayOneShot(clip);
  // A boss coming in is a warning, not a reward: the banner and its horn only.
  if (kind == Kind::BossIn) {
    for (const Ref<RectTransform>& piece : confetti)
      if (piece) piece->gameObject()->SetActive(false);
    if (flash) flash->gameObject()->SetActive(false);
    Animate(0);
    return;
  }
  if (flash) flash->gameObject()->SetActive(true);

  // The confetti leaves in a fan of fixed directions (no draw on the game's
  // random numbers), faster and slower pieces mixed.
  for (size_t i = 0; i < pieces_.size() && i < confetti.size(); ++i) {
    RectTransform* piece = confetti[i].get();
    if (!piece) continue;
    const float scale = piece->transform()->parent() ? piece->transform()->parent()->lossyScale().x : 1.0f;
    const float turn = static_cast<float>(i) * 2.39996f;  // the golden angle, in radians
    const float share = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
    const float speed = 320 + 420 * share;
    // Upward mostly: the pieces rise, then rain down.
    pieces_[i] = Piece{{origin.x / scale, origin.y / scale},
                       {speed * std::cos(turn), speed * 0.5f * std::sin(turn) + 380},
                       (share - 0.5f) * 1400};
    piece->gameObject()->SetActive(true);
  }
  Animate(0);
}

void MomentFeedback::Animate(float dt) {
  const float age = kMomentTime - timeLeft_;
  if (flash) flash->color.a = 0.45f * std::fmax(0.0f, 1 - age / kFlashTime);
  const float fade = std::fmin(1.0f, timeLeft_ / kFadeTime);  // 1 until the last stretch, then to 0
  if (banner) {
    // Pops up past its size, settles, and fades at the end.
    float size = 1;
    if (age < kPopTime) size = 0.4f + 0.75f * age / kPopTime;
    else if (age < 2 * kPopTime) size = 1.15f - 0.15f * (age - kPopTime) / kPopTime;
    banner->transform()->localScale = Vector3(size, size, 1);
    banner->color.a = fade;
  }
  for (size_t i = 0; i < pieces_.size() && i < confetti.size(); ++i) {
    RectTransform* piece = confetti[i].get();
    if (!piece) continue;
    Piece& p = pieces_[i];
    p.velocity.y += kConfettiGravity * dt;
    p.position = {p.position.x + p.velocity.x * dt, p.position.y + p.velocity.y * dt};
    piece->SetAnchoredPosition(p.position);
    piece->transform()->localRotation += p.spin * dt;
    if (Image* image = piece->gameObject()->GetComponent<Image>()) image->color.a = fade;
  }
}

void MomentFeedback::Hide() {
  timeLeft_ = 0;
  kind_ = Kind::None;
  if (flash) {
    flash->color.a = 0;
    flash->gameObject()->SetActive(false);
  }
  if (banner) banner->gameObject()->SetActive(false);
  for (const Ref<RectTransform>& piece : confetti)
    if (piece) piece->gameObject()->SetActive(false);
}
