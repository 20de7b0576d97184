// SceneBuilder: the windows that open over the game
// (level-up, offline reward, settings; the game over has a file of its own), the short messages, the
// tutorial, the penalty labels and the splash.

#include <functional>
#include <string>

#include "economy/ads.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "economy/toast.h"
#include "content/banner_after_splash.h"
#include "content/danger_feedback.h"
#include "content/fade_away.h"
#include "content/field_cover_pause.h"
#include "content/game_keys.h"
#include "content/panel_queue.h"
#include "content/pause_button.h"
#include "content/penalty_stack.h"
#include "content/toast_placement.h"
#include "content/scene_builder.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/sound_synth.h"
#include "services/korv_facebook_login_button.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "play/game_manager.h"
#include "play/loading_screen.h"
#include "play/random_sprite.h"
#include "play/settings_button.h"
#include "play/sound_manager.h"
#include "play/ui_rotate.h"

namespace {

/// The button of that name under `root` (inactive ones too), else none.
Button* ButtonNamed(GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  for (Button* button : root->GetComponentsInChildren<Button>(true))
    if (button->gameObject()->name == name) return button;
  return nullptr;
}

/// Hides the objects (a window and its effect) when the button is pressed.
void HideOnClick(Button* button, std::initializer_list<GameObject*> objects) {
  std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
  button->onClick.Add([refs] {
    for (const Ref<GameObject>& r : refs)
      if (r) r->SetActive(false);
  });
}

}  // namespace

GameObject* SceneBuilder::Rays(Transform* parent, Color color) {
  // A sunburst: long thin bars through the centre, slowly turning.
  GameObject* rays = ui_.Node(parent, "Rays", UiRect::At({0.5f, 0.5f}, {0, 60}, {10, 10}));
  for (int i = 0; i < 8; ++i) {
    Image* ray = ui_.Node(rays->transform(), "Ray", UiRect::At({0.5f, 0.5f}, {0, 0}, {900, 70}))->AddComponent<Image>();
    ray->sprite = ui_.ShapeSprite(SpriteShape::Glow);
    ray->color = color;
    ray->transform()->localRotation = 22.5f * static_cast<float>(i);
    ray->raycastTarget = false;
  }
  rays->AddComponent<UIRotate>();
  return rays;
}

SceneBuilder::ContinueWindow SceneBuilder::BuildContinueWindow(const ContinueWindowLook& look,
                                                              const std::function<void(Transform*, const ContinueWindow&)>& body) {
  const UiTheme& theme = ui_.theme();
  GameObject* window = ui_.Window(canvas_, look.name, look.size, look.offset);
  ContinueWindow built;
  built.panel = window->transform()->parent()->gameObject();
  built.effect = Rays(built.panel->transform(), Color(look.color.r, look.color.g, look.color.b, 0.16f));
  window->transform()->SetAsLastSibling();
  Transform* w = window->transform();
  ui_.Label(w, "Title", UiRect::TopStrip(56, look.titleMargin), look.title, 40, look.color);
  Ref<LevelBar> bar = levelBar_;
  const std::vector<Ref<GameObject>> shown = {built.panel, built.effect};
  built.close = [bar, shown] {
    if (bar) bar->SetTimeScaleBack();
    for (const Ref<GameObject>& r : shown)
      if (r) r->SetActive(false);
  };
  body(w, built);
  Button* resume =
      ui_.MakeButton(w, "Continue", look.continueRect, theme.accent, look.continueText, look.continueSize, theme.text);
  resume->onClick.Add(built.close);
  built.effect->SetActive(false);
  built.panel->SetActive(false);
  return built;
}

void SceneBuilder::BuildLevelUpWindow() {
  const UiTheme& theme = ui_.theme();
  const GameTexts& t = content_.texts;
  ContinueWindowLook look;
  look.name = "Level Up";
  look.size = {420, 380};
  look.offset = {0, -10};
  look.title = t.levelUpTitle;
  look.titleMargin = 18;
  look.color = theme.gold;
  look.continueRect = UiRect::At({0.5f, 0}, {100, 46}, {184, 56});
  look.continueText = t.levelUpContinue;
  look.continueSize = 20;
  ContinueWindow built = BuildContinueWindow(look, [&](Transform* w, const ContinueWindow& window) {
    // A badge whose colour changes at every level-up.
    Image* badge = ui_.Circle(w, "Badge", UiRect::At({0.5f, 1}, {0, -120}, {92, 92}), Color::white());
    badge->raycastTarget = false;
    RandomSprite* colours = badge->gameObject()->AddComponent<RandomSprite>();
    colours->sprites = {ui_.ShapeSprite(SpriteShape::Circle, Color::FromBytes(255, 214, 90), Color::FromBytes(240, 150, 20)),
                        ui_.ShapeSprite(SpriteShape::Circle, Color::FromBytes(120, 220, 255), Color::FromBytes(40, 120, 255)),
                        ui_.ShapeSprite(SpriteShape::Circle, Color::FromBytes(255, 140, 210), Color::FromBytes(200, 60, 160))};
    badge->sprite = colours->sprites.front();
    ui_.Label(badge->transform(), "Star", UiRect::Fill(), "\u2605", 54, theme.text);
    ui_.Label(w, "Bonus caption", UiRect::At({0.5f, 1}, {0, -186}, {300, 22}), t.levelUpBonus, 16, theme.textDim);
    levelBar_->upgradeBonus = ui_.Label(w, "Bonus", UiRect::At({0.5f, 1}, {0, -222}, {300, 46}), "800", 42, theme.text);

    Ref<LevelBar> bar = levelBar_;
    Button* twice = ui_.MakeButton(w, "Double", UiRect::At({0.5f, 0}, {-100, 46}, {184, 56}), theme.gold,
                                   t.levelUpDouble, 20, theme.textOnGold);
    // The window waits for the video: once it paid, time comes back and the
    // window closes; a video that did not pay leaves it open to continue.
    const std::function<void()> close = window.close;
    twice->onClick.Add([bar, close] {
      if (!bar) return;
      bar->DoubleMoney([close](bool rewarded) {
        if (rewarded) close();
      });
    });
  });
  levelBar_->upgradePanel = built.panel;
  levelBar_->upgradeEffect = built.effect;
}

void SceneBuilder::BuildOfflineWindow() {
  const UiTheme& theme = ui_.theme();
  const GameTexts& t = content_.texts;
  // The reward label sits two levels below the panel that the reward shows.
  GameObject* window = ui_.Window(canvas_, "Offline Reward", {420, 300});
  GameObject* panel = window->transform()->parent()->gameObject();
  Transform* w = window->transform();
  ui_.Label(w, "Title", UiRect::TopStrip(50, 22), t.offlineTitle, 34, theme.text);
  ui_.Label(w, "Body", UiRect::At({0.5f, 1}, {0, -98}, {360, 24}), t.offlineBody, 17, theme.textDim);
  stats_->offlineIncomeText = ui_.Label(w, "Income", UiRect::At({0.5f, 1}, {0, -146}, {360, 50}), "0", 44, theme.gold);
  Button* collect = ui_.MakeButton(w, "Collect", UiRect::At({0.5f, 0}, {-100, 46}, {184, 60}), theme.good,
                                   t.offlineCollect, 22, theme.text);
  offlinePanel_ = panel;
  HideOnClick(collect, {panel});
  // The bonus video pays the amount the offline reward prepared; the window
  // closes once it paid.
  Button* video = ui_.MakeButton(w, "Bonus video", UiRect::At({0.5f, 0}, {100, 46}, {184, 60}), theme.gold,
                                 t.offlineVideo, 22, theme.textOnGold);
  Ref<ADs> ads = ads_;
  Ref<GameObject> offlinePanel = panel;
  video->onClick.Add([ads, offlinePanel] {
    if (!ads) return;
    ads->ShowRewardedGetMoney([offlinePanel](bool rewarded) {
      if (rewarded && offlinePanel) offlinePanel->SetActive(false);
    });
  });
  panel->SetActive(false);
}

void SceneBuilder::BuildSettingsWindow() {
  const UiTheme& theme = ui_.theme();
  const GameTexts& t = content_.texts;
  GameObject* window = ui_.Window(canvas_, "Settings Panel", {420, 380});
  settingsHolder_ = window->transform()->parent()->gameObject();
  Transform* w = window->transform();
  ui_.Label(w, "Title", UiRect::TopStrip(50, 20), t.settingsTitle, 32, theme.text);
  ui_.Label(w, "Speed caption", UiRect::At({0.5f, 1}, {0, -98}, {340, 24}), t.settingsBlockSpeed, 17, theme.textDim);

  // The block-speed slider: 0.2 units per second at the left, 0.6 at the right.
  Image* track = ui_.Box(w, "Block speed", UiRect::At({0.5f, 1}, {0, -140}, {320, 18}), theme.barBack, 0.5f);
  Slider* slider = track->gameObject()->AddComponent<Slider>();
  GameObject* fillArea = ui_.Node(track->transform(), "Fill Area", UiRect::Fill(3));
  Image* fill = ui_.Box(fillArea->transform(), "Fill", UiRect::Fill(), theme.accent, 0.5f);
  fill->raycastTarget = false;
  GameObject* handleArea = ui_.Node(track->transform(), "Handle Area", UiRect::Fill());
  Image* handle = ui_.Circle(handleArea->transform(), "Handle", UiRect::At({0, 0.5f}, {0, 0}, {34, 34}), theme.text);
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->targetGraphic = handle;
  slider->minValue = 0;
  slider->maxValue = 1;
  slider->SetValueWithoutNotify((stats_->blockSpeed - 0.2f) / 0.4f);
  Ref<Statistics> stats = stats_;
  slider->onValueChanged.Add([stats](float value) {
    if (stats) stats->SetBlockSpeed(value);
  });
  ui_.Label(w, "Slow", UiRect::At({0.5f, 1}, {-130, -172}, {80, 20}), t.settingsSlow, 14, theme.textDim);
  ui_.Label(w, "Fast", UiRect::At({0.5f, 1}, {130, -172}, {80, 20}), t.settingsFast, 14, theme.textDim);

  // The social login; its button goes for good after the first login.
  GameObject* login = ui_.Node(w, "Login", UiRect::At({0.5f, 0}, {0, 112}, {260, 48}));
  Button* loginButton = ui_.MakeButton(login->transform(), "Login Button", UiRect::Fill(), theme.card, "Log in", 20,
                                       theme.text);
  Ref<KorvFacebookLoginButton> loginControl = login->AddComponent<KorvFacebookLoginButton>();
  loginButton->onClick.Add([loginControl] {
    if (loginControl) loginControl->Login();
  });

  Button* close = ui_.MakeButton(w, "Close", UiRect::At({0.5f, 0}, {0, 40}, {220, 56}), theme.accent, t.settingsClose,
                                 20, theme.text);
  // The settings button owns the panel's state; closing goes through it too.
  Ref<SettingsButton> control = settingsButton_;
  close->onClick.Add([control] {
    if (control) control->ChangeState();
  });
  settingsButton_->holder = settingsHolder_;
  settingsHolder_->SetActive(false);
}

void SceneBuilder::BuildMessages() {
  const UiTheme& theme = ui_.theme();
  const GameTexts& t = content_.texts;

  // Penalty labels appear just above the cannon, spread over the width.
  GameObject* penalties = ui_.Node(canvas_, "Penalties", UiRect::At({0.5f, 0}, {0, kDockHeight}, {0, 0}));
  // Several at once stack instead of covering each other.
  penalties->AddComponent<PenaltyStack>();
  // Big and held long enough to read in the middle of a wave.
  Text* minus = ui_.Label(penalties->transform(), "Minus", UiRect::At({0.5f, 0.5f}, {0, 150}, {140, 60}), t.penalty, 48,
                          theme.danger);
  FadeAway* fade = minus->gameObject()->AddComponent<FadeAway>();
  fade->riseSpeed = 50;
  fade->holdTime = 0.8f;
  fade->fadeTime = 0.6f;
  minus->gameObject()->SetActive(false);
  gm_->minusText = minus->gameObject();

  // A block at the bottom: the edge above the dock flashes, the level bar
  // shakes, a buzz plays; the bar glows while one more would end the run.
  Image* edge = ui_.Gradient(canvas_, "Bottom edge", UiRect::Row(0, 0, 0, kDockHeight + 14, 28),
                             Color(theme.danger.r, theme.danger.g, theme.danger.b, 0),
                             Color(theme.danger.r, theme.danger.g, theme.danger.b, 1), 0);
  edge->raycastTarget = false;
  edge->color.a = 0;
  DangerFeedback* danger = managers_->AddComponent<DangerFeedback>();
  danger->levelBar = levelBar_->fillImage->transform()->parent()->gameObject()->GetComponent<RectTransform>();
  danger->warningGlow = levelBarWarning_;
  danger->bottomEdge = edge;
  if (GameObject* boundary = GameObject::Find("Bottom Boundary")) danger->bottom = boundary->transform();
  AudioSource* buzz = managers_->AddComponent<AudioSource>();
  buzz->clip = AudioSystem::CurrentClipOr("bottom", &SoundSynth::Bottom);
  buzz->volume = 0.7f;
  danger->buzz = buzz;

  // The first-launch tutorial, over the field; it never stops aiming.
  Image* tutorial = ui_.Gradient(canvas_, "Tutorial", UiRect::At({0.5f, 0.5f}, {0, -20}, {420, 170}),
                                 Color(theme.panelTop.r, theme.panelTop.g, theme.panelTop.b, 0.92f),
                                 Color(theme.panel.r, theme.panel.g, theme.panel.b, 0.92f), 0.12f);
  tutorial->raycastTarget = false;
  ui_.Label(tutorial->transform(), "Title", UiRect::TopStrip(40, 16), t.tutorialTitle, 28, theme.gold);
  ui_.Label(tutorial->transform(), "Body", UiRect::At({0.5f, 0}, {0, 62}, {380, 90}), t.tutorialBody, 16, theme.text);
  tutorial->gameObject()->SetActive(false);
  gm_->tutorialMsg = tutorial->gameObject();

  // The pause caption.
  Text* paused = ui_.Label(canvas_, "Paused", UiRect::At({0.5f, 0.5f}, {0, 120}, {400, 60}), t.paused, 46, theme.text);
  paused->gameObject()->SetActive(false);
  pauseButton_->pausedCaption = paused->gameObject();

  // Short messages: a pill in the upper field; the Toast hides itself.
  const Vector2 fieldPosition{0, -(kHudHeight - kVideoOffersRow) - 70}, fieldSize{380, 52};
  Image* pill = ui_.Box(canvas_, "Toast", UiRect::At({0.5f, 1}, fieldPosition, fieldSize),
                        Color(0.03f, 0.04f, 0.09f, 0.88f), 0.5f);
  pill->raycastTarget = false;
  Text* message = ui_.Label(pill->transform(), "Message", UiRect::Fill(8), "", 20, theme.text);
  Toast* toast = pill->gameObject()->AddComponent<Toast>();
  toast->messageTransform = message->transform();
  // Over the quest list the message takes the title's strip, above the first row.
  ToastPlacement* placement = canvas_->gameObject()->AddComponent<ToastPlacement>();
  placement->toast = pill->GetComponent<RectTransform>();
  placement->list = questPanel_;
  placement->topPanel = hud_->gameObject()->GetComponent<RectTransform>();
  if (Transform* chips = hud_->Find("Booster Chips"))
    for (Transform* chip : chips->children()) placement->chips.emplace_back(chip->gameObject());
  placement->chipStep = kBoosterChipStep;
  if (Transform* title = questPanel_ ? questPanel_->transform()->Find("Title") : nullptr)
    placement->listTitle = title->gameObject();
  placement->fieldPosition = fieldPosition;
  placement->fieldSize = fieldSize;
  // The list reaches up to the offers' row, which hides while the list is shown.
  placement->listPosition = {0, -(kHudHeight - kVideoOffersRow) - 6 - kQuestTitleHeight / 2 - 4};
  placement->listSize = {380, kQuestTitleHeight + 2};
}

void SceneBuilder::BuildSplash() {
  const UiTheme& theme = ui_.theme();
  const GameTexts& t = content_.texts;
  Transform* splash = MakeCanvas("Splash", 100);
  // The cover catches every press until the game is revealed.
  ui_.Gradient(splash, "Cover", UiRect::Fill(), Color::FromBytes(30, 36, 80), Color::FromBytes(8, 9, 20), 0);
  GameObject* logo = ui_.Node(splash, "Logo", UiRect::At({0.5f, 0.5f}, {0, 120}, {240, 120}));
  const Color blocks[] = {content_.palette.colors.front(), content_.palette.colors[content_.palette.colors.size() / 2],
                          content_.palette.colors.back()};
  for (int i = 0; i < 3; ++i) {
    Image* block = ui_.Box(logo->transform(), "Block", UiRect::At({0.5f, 0.5f}, {-76.0f + 76 * i, 12}, {64, 64}),
                           blocks[i], 0.24f);
    block->raycastTarget = false;
  }
  ui_.Circle(logo->transform(), "Ball", UiRect::At({0.5f, 0.5f}, {0, -50}, {22, 22}), theme.text)->raycastTarget = false;
  ui_.Label(splash, "Title", UiRect::At({0.5f, 0.5f}, {0, 10}, {500, 70}), t.splashTitle, 54, theme.text);
  Image* spinner = ui_.Circle(splash, "Spinner", UiRect::At({0.5f, 0.5f}, {0, -110}, {56, 56}), theme.accent, true);
  spinner->type = Image::Type::Filled;
  spinner->fillMethod = FillMethod::Radial360;
  spinner->SetFillAmount(0.7f);
  spinner->raycastTarget = false;
  spinner->gameObject()->AddComponent<UIRotate>()->speed = -240;
  ui_.Label(splash, "Subtitle", UiRect::At({0.5f, 0.5f}, {0, -160}, {300, 24}), t.splashSubtitle, 17, theme.textDim);
  LoadingScreen* loading = splash->gameObject()->AddComponent<LoadingScreen>();
  loading->game = canvas_->gameObject();
  canvas_->gameObject()->SetActive(false);
  splash_ = splash->gameObject();
  if (!bannersAfterSplash_.empty()) {
    BannerAfterSplash* banners = managers_->AddComponent<BannerAfterSplash>();
    banners->splash = splash_;
    banners->units = bannersAfterSplash_;
  }
}

void SceneBuilder::BuildPanelRules() {
  // A level-up and a game over stop time themselves; the splash, the
  // welcome-back reward, the settings, the quest tab (which covers the
  // whole field) and the VPN gate's overlay hold the waves.
  FieldCoverPause* cover = managers_->AddComponent<FieldCoverPause>();
  cover->panels = {splash_, offlinePanel_, settingsHolder_, questPanel_};
  cover->vpnGate = vpnGate_;
  cover->pauseButton = pauseButton_;
  // The windows that open by themselves show one at a time: a level-up
  // first, then a game over, then the welcome-back reward.
  PanelQueue* queue = managers_->AddComponent<PanelQueue>();
  queue->panels = {levelBar_->upgradePanel, levelBar_->gameOverPanel, offlinePanel_};
  // The keys: Escape closes the panel in front with its own button.
  GameKeys* keys = managers_->AddComponent<GameKeys>();
  keys->panels = {{settingsHolder_, ButtonNamed(settingsHolder_, "Close")},
                  {levelBar_->upgradePanel.get(), ButtonNamed(levelBar_->upgradePanel.get(), "Continue")},
                  {levelBar_->gameOverPanel.get(), ButtonNamed(levelBar_->gameOverPanel.get(), "Continue")},
                  {offlinePanel_, ButtonNamed(offlinePanel_, "Collect")},
                  {questPanel_, ButtonNamed(canvas_->gameObject(), "Upgrades tab")}};
  keys->splash = splash_;
  keys->pauseButton = pauseButton_;
  keys->sound = sound_;
}
