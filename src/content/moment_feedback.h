#pragma once
// MomentFeedback: a level-up, a boss coming in and a boss defeated are
// moments the player notices. Each pops a short banner ("LEVEL 3", "BOSS!",
// "BOSS DOWN!") and plays its own sound; a level-up and a fallen boss also
// flash the screen and throw a burst of confetti; all of it is gone after
// kMomentTime seconds.
//
// It watches, and changes nothing of the game: a level-up is the level bar's
// level rising; a boss is down when the hit points its blocks have left fall
// below a hundredth of what they started with (the game's own rule for a
// fallen boss). A block counts as emptied when a hit destroys it (told by
// Block::onHit, while the block is still there); a block that leaves at the
// bottom keeps the hit points it had, so a boss that got away is no moment.
//
// Runs on real time, so the moment plays out over the level-up window that
// has stopped the game. The confetti is a fixed set of interface images
// reused for every moment; nothing is allocated per frame.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

class Block;
class BossProgression;

class MomentFeedback : public Behaviour<MomentFeedback> {
 public:
  enum class Kind { None, LevelUp, BossIn, BossDown };

  /// Seconds a moment lasts, and of its opening flash.
  static constexpr float kMomentTime = 1.6f;
  static constexpr float kFlashTime = 0.35f;
  /// Below this share of its starting hit points a boss is down.
  static constexpr float kFallenShare = 0.01f;

  /// Scene data: a full-screen flash, the banner, the confetti (images
  /// under a canvas root anchored at its lower left corner), the sound's
  /// voice, the view (to find the boss on screen) and the boss bar whose
  /// blocks are watched.
  Ref<Image> flash;
  Ref<Text> banner;
  std::vector<Ref<RectTransform>> confetti;
  Ref<AudioSource> voice;
  Ref<Camera> view;
  Ref<BossProgression> bossBar;
  /// What each moment says and plays; the level-up's caption is followed by the new level.
  std::string levelUpCaption = "LEVEL ";
  std::string bossInCaption = "BOSS!";
  std::string bossDownCaption = "BOSS DOWN!";
  Color levelUpColor = Color::white();
  Color bossInColor = Color::white();
  Color bossDownColor = Color::white();
  AudioClipRef levelUpSound;
  AudioClipRef bossInSound;
  AudioClipRef bossDownSound;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void LateUpdate() override;

  /// Starts a moment now; the confetti leaves from `origin` (screen pixels).
  void Show(Kind kind, Vector2 origin);

  /// The moment playing now (None when there is none), and its seconds left.
  Kind showing() const { return timeLeft_ > 0 ? kind_ : Kind::None; }
  float timeLeft() const { return timeLeft_; }

 private:
  struct Piece {
    Vector2 position;  // screen pixels
    Vector2 velocity;  // pixels per second
    float spin = 0;    // degrees per second
  };

  EventToken hitToken_ = 0;
  Kind kind_ = Kind::None;
  float timeLeft_ = 0;
  std::vector<Piece> pieces_;
  int32_t lastLevel_ = 0;

  // The boss under watch: its blocks, the hit points each had when last seen.
  std::vector<Ref<Block>> bossBlocks_;
  std::vector<float> bossHpSeen_;
  float bossHpAtStart_ = 0;
  bool bossStanding_ = false;
  Vector3 bossLastSeenAt_;

  void WatchLevel();
  void WatchBoss();
  /// A hit destroyed a block: if it is one of the boss's, it has nothing left.
  void OnBlockDestroyed();
  /// Whether the boss bar now lists other blocks than the ones under watch.
  bool BossChanged() const;
  void Animate(float dt);
  void Hide();
};
