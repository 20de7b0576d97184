// SceneBuilder: the level-up and boss-defeated moments, on a canvas of
// their own above the game's interface (and its windows) and below the
// splash.

#include "content/moment_feedback.h"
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
  // The banner stands between the top panel and the level-up window.
  Text* banner = ui_.Label(layer, "Banner", UiRect::At({0.5f, 1}, {0, -kHudHeight - 62}, {500, 70}), t.momentBossDown,
                           50, theme.gold);
  banner->raycastTarget = false;
  moment->banner = banner;
  moment->levelUpCaption = t.momentLevelUp;
  moment->bossDownCaption = t.momentBossDown;
  moment->levelUpColor = theme.gold;
  moment->bossDownColor = theme.bossFill;

  AudioSource* voice = layer->gameObject()->AddComponent<AudioSource>();
  voice->volume = 0.8f;
  moment->voice = voice;
  moment->levelUpSound = AudioSystem::CurrentClipOr("levelup", &SoundSynth::LevelUp);
  moment->bossDownSound = AudioSystem::CurrentClipOr("bossdown", &SoundSynth::BossDown);
  if (GameObject* camera = GameObject::Find("Main Camera")) moment->view = camera->GetComponent<Camera>();
  if (gm_->bossProgress) moment->bossBar = gm_->bossProgress->GetComponent<BossProgression>();
}
