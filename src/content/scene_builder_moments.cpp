// SceneBuilder: the level-up, boss-coming and boss-defeated moments, the
// damage numbers and combos, the boss's own health bar and the purchase pop,
// on a canvas of their own above the game's interface (and its windows) and below the
// splash.

#include "content/banner_inset.h"
#include "content/boss_health_mark.h"
#include "content/damage_numbers.h"
#include "content/field_cover_pause.h"
#include "content/moment_feedback.h"
#include "content/next_step_hints.h"
#include "content/upgrade_pop.h"
#include "content/scene_builder.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_synth.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/boss_progression.h"
#include "play/game_manager.h"

namespace {

/// Above the game's interface and its windows, below the splash.
constexpr int kMomentsOrder = 40;
/// Enough pieces to read as a burst; every moment reuses them.
constexpr int kConfettiPieces = 28;
/// Damage numbers on screen at once: a fast volley reuses the oldest.
constexpr int kDamageLabels = 16;
/// Canvas units from the bottom edge to the combo caption.
constexpr float kComboHeight = 300;
/// The boss's own bar, in canvas units.
constexpr float kBossMarkWidth = 150;
constexpr float kBossMarkHeight = 9;

}  // namespace

void SceneBuilder::BuildMoments() {
  const UiTheme& theme = ui_.theme();
  const GameTexts& t = content_.texts;
  Transform* layer = MakeCanvas("Moments", kMomentsOrder);
  MomentFeedback* moment = layer->gameObject()->AddComponent<MomentFeedback>();

  // Nothing here catches a press: the moment plays over a game that goes on.
  Image* flash = ui_.Box(layer, "Flash", UiRect::Fill(), Color::white(), 0);
  flash->raycastTarget = false;
  moment->flash = flash;
  for (int i = 0; i < kConfettiPieces; ++i) {
    const Color colour = content_.palette.colors[static_cast<size_t>(i) % content_.palette.colors.size()];
    const Vector2 size = i % 2 == 0 ? Vector2(16, 9) : Vector2(11, 11);
    Image* piece = ui_.Box(layer, "Confetti", UiRect::At({0, 0}, {0, 0}, size), colour, 0.2f);
    piece->raycastTarget = false;
    moment->confetti.emplace_back(piece->gameObject()->GetComponent<RectTransform>());
  }
  // The banner stands between the top panel and the level-up window, and
  // moves down with the top panel under an advertising banner.
  constexpr float kBannerY = -kHudHeight - 62;
  Text* banner = ui_.Label(layer, "Banner", UiRect::At({0.5f, 1}, {0, kBannerY}, {500, 70}), t.momentBossDown, 50,
                           theme.gold);
  banner->raycastTarget = false;
  BannerInset* inset = banner->gameObject()->AddComponent<BannerInset>();
  inset->top = true;
  inset->restY = kBannerY;
  moment->banner = banner;
  moment->levelUpCaption = t.momentLevelUp;
  moment->bossInCaption = t.momentBossIn;
  moment->bossDownCaption = t.momentBossDown;
  moment->bossInColor = theme.danger;
  moment->levelUpColor = theme.gold;
  moment->bossDownColor = theme.bossFill;

  AudioSource* voice = layer->gameObject()->AddComponent<AudioSource>();
  voice->volume = 0.8f;
  moment->voice = voice;
  moment->levelUpSound = AudioSystem::CurrentClipOr("levelup", &SoundSynth::LevelUp);
  moment->bossInSound = AudioSystem::CurrentClipOr("bossin", &SoundSynth::BossIn);
  moment->bossDownSound = AudioSystem::CurrentClipOr("bossdown", &SoundSynth::BossDown);
  if (GameObject* camera = GameObject::Find("Main Camera")) moment->view = camera->GetComponent<Camera>();
  if (gm_->bossProgress) moment->bossBar = gm_->bossProgress->GetComponent<BossProgression>();

  // Damage numbers rise from every hit; quick destroys add up to a combo.
  DamageNumbers* numbers = layer->gameObject()->AddComponent<DamageNumbers>();
  for (int i = 0; i < kDamageLabels; ++i) {
    Text* label = ui_.Label(layer, "Damage", UiRect::At({0, 0}, {0, 0}, {160, 40}), "", 30, Color::white());
    label->raycastTarget = false;
    numbers->labels.emplace_back(label);
  }
  // Low in the field, above the cannon, where blocks seldom are yet.
  Text* combo = ui_.Label(layer, "Combo", UiRect::At({0.5f, 0}, {0, kComboHeight}, {420, 60}), "", 42, theme.gold);
  combo->raycastTarget = false;
  numbers->combo = combo;
  numbers->view = moment->view;
  numbers->ceiling = hud_->gameObject()->GetComponent<RectTransform>();
  // Nothing is drawn over a panel the player has open.
  FieldCoverPause* cover = managers_->GetComponent<FieldCoverPause>();
  numbers->cover = cover;

  // The boss's hit points left, on the boss itself.
  BossHealthMark* mark = layer->gameObject()->AddComponent<BossHealthMark>();
  Image* back = ui_.Box(layer, "Boss health", UiRect::At({0, 0}, {0, 0}, {kBossMarkWidth, kBossMarkHeight}),
                        Color(0, 0, 0, 0.55f), 0.5f);
  back->raycastTarget = false;
  Image* fill = ui_.Box(back->transform(), "Fill",
                        UiRect::At({0, 0.5f}, {0, 0.5f}, {0, 0}, {kBossMarkWidth, kBossMarkHeight}), theme.bossFill,
                        0.5f);
  fill->raycastTarget = false;
  mark->back = back->gameObject()->GetComponent<RectTransform>();
  mark->fill = fill->gameObject()->GetComponent<RectTransform>();
  mark->view = moment->view;
  mark->bossBar = moment->bossBar;
  mark->ceiling = numbers->ceiling;

  // The next steps for a new player, once per installation.
  NextStepHints* hints = layer->gameObject()->AddComponent<NextStepHints>();
  hints->tapHint = t.hintTapBlocks;
  hints->upgradeHint = t.hintUpgradeReady;
  for (Transform* card : upgradeCards_) hints->cards.emplace_back(card);
  Text* arrow = ui_.Label(layer, "Upgrade pointer", UiRect::At({0, 0}, {0, 0}, {60, 50}), "\u25BC", 40, theme.gold);
  arrow->raycastTarget = false;
  hints->arrow = arrow->gameObject();
  hints->splash = splash_;
  hints->cover = cover;

  // A purchase pops its card, with a chime.
  UpgradePop* pop = layer->gameObject()->AddComponent<UpgradePop>();
  for (Transform* card : upgradeCards_) pop->cards.emplace_back(card);
  AudioSource* chime = layer->gameObject()->AddComponent<AudioSource>();
  chime->clip = AudioSystem::CurrentClipOr("purchase", &SoundSynth::Purchase);
  chime->volume = 0.6f;
  pop->chime = chime;
}
