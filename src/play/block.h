#pragma once
// Block: one numbered target of a wave. Carries its hit points as an Amount
// and shows them in short form; balls, the laser beam and taps damage it and
// every hit pays money. A destroyed block advances the level bar and the
// quests; one that reaches the bottom boundary costs five level-bar points.
// Blocks fade from their palette colour toward a partner colour as they lose
// hit points and pulse on every hit.
//
// Created by GameManager from templates; removes itself. Main thread only.

#include <cstdint>
#include <string>

#include "economy/amount.h"
#include "economy/level.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/vector2.h"
#include "platform/engine/vector3.h"

class GameManager;
class SpriteRenderer;
class TextMesh;

class Block : public Behaviour<Block> {
 public:
  /// Raised at every hit with the block's position: `destroyed` false for a
  /// hit it survives, true for the one that ends it. The scene's effects
  /// listen (sparks, a burst, coins); the rules do not depend on it.
  inline static Event<Vector3, bool> onHit;

  /// The same hit told in full, for effects that show the block itself:
  /// its damage, colour and size. Raised right after onHit.
  struct Strike {
    Vector3 position;
    /// The block's width and height in world units.
    Vector2 size;
    Color colour;
    Amount damage;
    bool destroyed = false;
  };
  inline static Event<const Strike&> onStrike;

  /// Current hit points; written by the wave builder right after creation.
  Amount hp;
  /// Hit points at start-up (copied from `hp`); BossModifier may raise both.
  Amount maxHp;
  /// The first text label on the block or its descendants; shows GetSuffix(hp).
  Ref<TextMesh> hpText;
  /// Colour reached at zero hit points.
  Color fadeColor;
  /// Colour at full hit points.
  Color startColor;
  /// The scene's GameManager, found at start-up.
  Ref<GameManager> gm;
  /// The block's own sprite, coloured by the block.
  Ref<SpriteRenderer> sr;
  /// Label font sizes for fewer than 10, fewer than 100, and 100 or more hit points (scene data).
  int32_t font1 = 0;
  int32_t font2 = 0;
  int32_t font3 = 0;
  /// When false the block keeps its template colours through all hits.
  bool coloring = true;
  /// Second sprite (scene data), tinted with the block colour at alpha 80/255.
  Ref<SpriteRenderer> sp;
  /// Local scale at start-up; the hit pulse works around it.
  Vector3 baseScale = Vector3::one();

  /// Finds the GameManager, label and sprite; picks a palette colour; copies hp to maxHp.
  void Start() override;
  /// Ball contact: pays and takes the ball's damage (twice while boosted).
  void OnCollisionEnter2D(const Collision2D& collision) override;
  /// Bottom boundary ("Boundary") and laser beam ("Merge") contacts.
  void OnTriggerEnter2D(Collider2D* other) override;
  /// Tap on the block: tap damage, unless the game is paused.
  void OnMouseDown() override;
  /// The pointer left the block: the press is over.
  void OnMouseExit() override;
  /// A removed block is no longer pressed.
  void OnDestroy() override;

  /// Settles a hit: destruction check, label, colour, pulse. Called by the contact rules.
  void HitByBall(float scaleDif);
  /// Explosion effect in the block's colour, then the object is removed. No money, no counting.
  void DestroyBlock();

  // Internal steps, public so that tests can drive them.
  /// Picks the label font size from the hit points.
  void SetFontSize();
  /// The smaller Amount (a tie gives d2).
  Amount DMin(Amount d1, Amount d2) const;
  /// First half of the hit pulse: shrink by scaleDif.
  Routine Scale(float scaleDif);
  /// Second half of the hit pulse: settle back to baseScale.
  Routine ScaleBack(float scaleDif);

  /// The laser-beam contact rule (a "Merge" collider starts to overlap the block).
  void HitByLaser();
  /// The bottom-boundary contact rule (a "Boundary" collider starts to overlap the block).
  void HitBottom();
  /// The ball contact rule with that ball's damage.
  void HitByBallDamage(Amount damage);

  /// Adds `n` to the progress of every quest row of `type` in Statistics::levels.
  /// Shared by the play field's achievements (blocks, waves, bosses).
  static void AddQuestProgress(Level::Type type, int32_t n);

 private:
  /// What the hit being settled took off (told with onStrike).
  Amount strikeDamage_;
  void TellStrike(bool destroyed);
  /// A block already burst or sent away this frame takes no further hits.
  bool IsGone() const;
};
