// SceneBuilder: the interface canvas, the top panel (pause, settings,
// money, sound, share, level bar, boss bar) and the bottom dock (the six
// upgrade rows and the tabs).

#include <array>
#include <string>

#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "content/mute_mark.h"
#include "content/grouped_amount_label.h"
#include "content/pause_button.h"
#include "content/scene_builder.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "play/boss_progression.h"
#include "play/button_group.h"
#include "play/game_manager.h"
#include "play/player.h"
#include "play/settings_button.h"
#include "play/sound_manager.h"

namespace {

/// A rectangle that fills its parent and reaches `extra` beyond one edge
/// (panels hide their rounded corners past the screen's edge).
UiRect FillBeyond(float extraTop, float extraBottom) {
  UiRect r = UiRect::Fill();
  r.size = {0, extraTop + extraBottom};
  r.position = {0, (extraTop - extraBottom) * 0.5f};
  return r;
}

/// A filled bar: a rounded back and a horizontal fill inset by `inset`.
Image* Bar(UiBuilder& ui, Transform* parent, const std::string& name, const UiRect& rect, Color back, Color fill,
           float inset) {
  Image* backImage = ui.Box(parent, name, rect, back, 0.5f);
  Image* fillImage = ui.Gradient(backImage->transform(), "Fill", UiRect::Fill(inset),
                                 Color(fill.r * 1.15f, fill.g * 1.15f, fill.b * 1.15f, 1), fill, 0.5f);
  fillImage->type = Image::Type::Filled;
  fillImage->fillMethod = FillMethod::Horizontal;
  fillImage->fillOrigin = 0;
  fillImage->SetFillAmount(0);
  fillImage->raycastTarget = false;
  return fillImage;
}

/// The panels that frame the field are solid: nothing shows through them.
Color Opaque(Color c) { return Color(c.r, c.g, c.b, 1); }

/// Room for an upgrade card's level caption ("999 lv") before its next value.
constexpr float kCardLevelWidth = 40;

}  // namespace

Transform* SceneBuilder::MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* object = GameObject::Create(name);
  Canvas* canvas = object->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  CanvasScaler* scaler = object->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vector2(kReferenceWidth, kReferenceHeight);
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  // Halfway between width and height: on 9:16 both agree; on a taller
  // phone the ScreenScaler moves the match toward the width, and the panels
  // stretch with whatever width the canvas has.
  scaler->matchWidthOrHeight = 0.5f;
  return object->transform();
}

void SceneBuilder::BuildCanvas() { canvas_ = MakeCanvas("GameUI", 0); }

void SceneBuilder::BuildHud() {
  const UiTheme& theme = ui_.theme();
  hud_ = ui_.Node(canvas_, "Top Panel", UiRect::TopStrip(kHudHeight))->transform();
  ui_.Gradient(hud_, "Background", FillBeyond(30, 0), Opaque(theme.panelTop), Opaque(theme.panel), 0.12f);
  // Left to right, then the bars below.
  BuildPauseAndSettings();
  BuildSoundAndShare();
  BuildMoney();
  BuildLevelBar();
  BuildBossBar();
  BuildBoosterChips();
}

void SceneBuilder::BuildPauseAndSettings() {
  const UiTheme& theme = ui_.theme();
  Button* pause = ui_.RoundButton(hud_, "Pause", UiRect::At({0, 1}, {44, -42}, {60, 60}), theme.iconButton, "\u275A\u275A",
                                  20, theme.text);
  pauseButton_ = pause->gameObject()->AddComponent<PauseButton>();
  Ref<PauseButton> pauseRef = pauseButton_;
  pause->onClick.Add([pauseRef] {
    if (pauseRef) pauseRef->Toggle();
  });
  Button* settings =
      ui_.RoundButton(hud_, "Settings", UiRect::At({0, 1}, {112, -42}, {60, 60}), theme.iconButton, "\u2699", 30, theme.text);
  settingsButton_ = settings->gameObject()->AddComponent<SettingsButton>();
  Ref<SettingsButton> settingsRef = settingsButton_;
  settings->onClick.Add([settingsRef] {
    if (settingsRef) settingsRef->ChangeState();
  });
}

void SceneBuilder::BuildSoundAndShare() {
  const UiTheme& theme = ui_.theme();
  Button* soundButton =
      ui_.RoundButton(hud_, "Sound", UiRect::At({1, 1}, {-112, -42}, {60, 60}), theme.iconButton, "\u266A", 28, theme.text);
  sound_->soundImage = soundButton->GetComponent<Image>();
  sound_->spSound = ui_.ShapeSprite(SpriteShape::Circle, Color::white(), Color(0.8f, 0.8f, 0.86f, 1));
  sound_->spNoSound = ui_.ShapeSprite(SpriteShape::Ring, Color(0.7f, 0.7f, 0.75f, 1), Color(0.5f, 0.5f, 0.55f, 1));
  soundButton->GetComponent<Image>()->sprite = sound_->spSound;
  Image* slash = ui_.Box(soundButton->transform(), "Mute slash", UiRect::At({0.5f, 0.5f}, {0, 0}, {52, 6}), theme.danger, 0.5f);
  slash->raycastTarget = false;
  slash->transform()->localRotation = 45;
  slash->gameObject()->SetActive(false);
  soundButton->gameObject()->AddComponent<MuteMark>()->slash = slash->gameObject();
  Ref<SoundManager> soundRef = sound_;
  soundButton->onClick.Add([soundRef] {
    if (soundRef) soundRef->TurnOnOffSound();
  });
  Button* share =
      ui_.RoundButton(hud_, "Share", UiRect::At({1, 1}, {-44, -42}, {60, 60}), theme.iconButton, "\u2197", 28, theme.text);
  Ref<LevelBar> barRef = levelBar_;
  share->onClick.Add([barRef] {
    if (barRef) barRef->Share();
  });
  levelBar_->share = share->gameObject();
}

void SceneBuilder::BuildMoney() {
  const UiTheme& theme = ui_.theme();
  // Short and in full. The full form groups its digits
  // with points (1.234.567); so that it never reads as a decimal, its groups
  // stand apart with a round mark low between them (GroupedAmountLabel), in
  // the gold of money on a dark pill of its own with a coin before it.
  Image* coin = ui_.Circle(hud_, "Coin", UiRect::At({0.5f, 1}, {-86, -36}, {26, 26}), theme.gold);
  coin->raycastTarget = false;
  moneyCoin_ = coin->gameObject()->GetComponent<RectTransform>();
  ui_.Label(hud_, "Coin mark", UiRect::At({0.5f, 1}, {-86, -36}, {26, 26}), "$", 17, theme.textOnGold);
  stats_->moneySuffixText = ui_.Label(hud_, "Money", UiRect::At({0.5f, 1}, {0, -36}, {150, 42}), "0", 36, theme.text);
  Image* pill = ui_.Box(hud_, "Money full pill", UiRect::At({0.5f, 1}, {0, -75}, {252, 28}), theme.barBack, 0.5f);
  pill->raycastTarget = false;
  ui_.Circle(pill->transform(), "Money full coin", UiRect::At({0, 0.5f}, {0, 0.5f}, {5, 0}, {18, 18}), theme.gold)->raycastTarget =
      false;
  const UiRect digitsArea = UiRect::Row(0.5f, 26, 4, 0, 26);
  stats_->moneyText = ui_.Label(pill->transform(), "Money full", digitsArea, "0", kMoneyFullSize, theme.gold);
  GameObject* digits = ui_.Node(pill->transform(), "Money full groups", digitsArea);
  GroupedAmountLabel* grouped = digits->AddComponent<GroupedAmountLabel>();
  grouped->source = stats_->moneyText;
  // The font's digits are 0.7 of its size wide.
  grouped->digitWidth = 0.7f * kMoneyFullSize;
  grouped->gapWidth = 0.45f * kMoneyFullSize;
  for (int i = 0; i < kMoneyGroups; ++i) {
    grouped->groups.emplace_back(ui_.Label(digits->transform(), "Money group", UiRect::At({0.5f, 0.5f}, {0, 0}, {40, 26}),
                                           "", kMoneyFullSize, theme.gold));
    if (i + 1 == kMoneyGroups) break;
    Image* mark = ui_.Circle(digits->transform(), "Money group mark", UiRect::At({0.5f, 0.5f}, {0, -6}, {4, 4}), theme.gold);
    mark->raycastTarget = false;
    grouped->marks.emplace_back(mark);
  }
}

void SceneBuilder::BuildLevelBar() {
  const UiTheme& theme = ui_.theme();
  levelBar_->lv1 = ui_.Label(hud_, "Level", UiRect::At({0, 1}, {0, 0.5f}, {18, -108}, {126, 30}), "LEVEL  0", 19,
                             theme.text, Text::Anchor::MiddleLeft);
  levelBar_->fillImage = Bar(ui_, hud_, "Level bar", UiRect::Row(1, 146, 18, -108, 26), theme.barBack, theme.levelFill, 3);
  // Over the fill, under the figures: the glow of the warning state.
  levelBarWarning_ = ui_.Box(levelBar_->fillImage->transform()->parent(), "Warning", UiRect::Fill(),
                             Color(theme.danger.r, theme.danger.g, theme.danger.b, 0), 0.5f);
  levelBarWarning_->raycastTarget = false;
  levelBar_->progress = ui_.Label(levelBar_->fillImage->transform()->parent(), "Progress", UiRect::Fill(), "0 / 100", 14,
                                  theme.text);
  // Never shown by the game's rules; a level-up is taken only while it is hidden.
  Button* upgrade = ui_.RoundButton(hud_, "Upgrade button", UiRect::At({1, 1}, {-28, -108}, {30, 30}), theme.gold,
                                    "\u25B2", 14, theme.textOnGold);
  levelBar_->upgradeButton = upgrade->gameObject();
  upgrade->gameObject()->SetActive(false);
}

void SceneBuilder::BuildBossBar() {
  const UiTheme& theme = ui_.theme();
  // Shown by boss waves.
  GameObject* boss = ui_.Node(hud_, "Boss Bar", UiRect::Row(1, 18, 18, -140, 20));
  ui_.Label(boss->transform(), "Caption", UiRect::At({0, 0.5f}, {0, 0.5f}, {0, 0}, {70, 20}), content_.texts.boss, 15,
            theme.danger, Text::Anchor::MiddleLeft);
  BossProgression* progression = boss->AddComponent<BossProgression>();
  progression->fillImage = Bar(ui_, boss->transform(), "Bar", UiRect::Row(0.5f, 66, 0, 0, 16), theme.barBack,
                               theme.bossFill, 2);
  progression->fillImage->SetFillAmount(1);
  boss->SetActive(false);
  gm_->bossProgress = boss;
}

void SceneBuilder::BuildUpgradeRow(Transform* panel, int index) {
  const UiTheme& theme = ui_.theme();
  // Three cards a row, each a third of the width: balls, damage, tap /
  // speed, offline, fire rate.
  const float height = 64;
  int column = index % 3;
  int row = index / 3;
  UiRect place;
  place.anchorMin = {column / 3.0f, 1};
  place.anchorMax = {(column + 1) / 3.0f, 1};
  place.pivot = {0.5f, 1};
  place.position = {0, -6 - row * (height + 6)};
  place.size = {-7, height};
  Image* card = ui_.Gradient(panel, "Upgrade " + content_.texts.upgrades[index], place, theme.cardTop, theme.card,
                             0.18f);
  Transform* c = card->transform();
  // Texts on the left, the buy button (60 wide) at the upper right; below
  // both, the level and the value now and after the next level, which
  // needs the card's whole width.
  ui_.Label(c, "Title", UiRect::Row(1, 8, 68, -13, 16), content_.texts.upgrades[index], 11, theme.textDim,
            Text::Anchor::MiddleLeft);
  Text* value = ui_.Label(c, "Value", UiRect::Row(1, 8, 66, -32, 24), "", 18, theme.text, Text::Anchor::MiddleLeft);
  // The level caption is the value label's first child text.
  ui_.Label(value->transform(), "Level", UiRect::At({0, 0}, {0, 0.5f}, {0, -9}, {kCardLevelWidth, 14}), "0 lv", 11,
            theme.accent, Text::Anchor::MiddleLeft);
  ui_.Label(value->transform(), "Next", UiRect::Row(0, kCardLevelWidth + 2, 6 - 66, -9, 14), "", 11, theme.gold,
            Text::Anchor::MiddleLeft);
  Button* buy =
      ui_.MakeButton(c, "Buy", UiRect::At({1, 1}, {1, 1}, {-6, -5}, {60, 40}), theme.gold, "", 16, theme.textOnGold);
  // The price label's parent carries the image that shows affordability.
  Text* price = ui_.Label(buy->transform(), "Price", UiRect::Fill(), "0", 16, theme.textOnGold);

  upgradeCards_.push_back(card->transform());
  const Statistics::Upgrade& upgrade = Statistics::kUpgrades[index];
  stats_->*upgrade.priceLabel = price;
  stats_->*upgrade.valueLabel = value;
  Ref<Statistics> stats = stats_;
  const auto buyLevel = upgrade.buy;
  buy->onClick.Add([stats, buyLevel] {
    if (stats) (stats.get()->*buyLevel)();
  });
}

void SceneBuilder::BuildDock() {
  const UiTheme& theme = ui_.theme();
  dock_ = ui_.Node(canvas_, "Bottom Dock", UiRect::BottomStrip(kDockHeight))->transform();
  ui_.Gradient(dock_, "Background", FillBeyond(0, 30), Opaque(theme.panelTop), Opaque(theme.panel), 0.12f);

  UiRect cards = UiRect::BottomStrip(kDockHeight - kTabHeight, kTabHeight);
  cards.size.x = -10;
  upgradeHolder_ = ui_.Node(dock_, "Upgrades", cards);
  for (size_t i = 0; i < Statistics::kUpgrades.size(); ++i)
    BuildUpgradeRow(upgradeHolder_->transform(), static_cast<int>(i));
  stats_->upgradeHolder = upgradeHolder_;

  // The tabs along the bottom edge, and the recall button beside them.
  GameObject* tabs = ui_.Node(dock_, "Tabs", UiRect::BottomStrip(kTabHeight));
  Button* upgradesTab = ui_.MakeButton(tabs->transform(), "Upgrades tab", UiRect::At({0, 0.5f}, {100, 0}, {176, 38}),
                                       theme.tabIdle, content_.texts.tabUpgrades, 15, theme.text, 0.4f);
  Button* questsTab = ui_.MakeButton(tabs->transform(), "Quests tab", UiRect::At({0, 0.5f}, {284, 0}, {176, 38}),
                                     theme.tabIdle, content_.texts.tabQuests, 15, theme.text, 0.4f);
  buttonGroup* group = tabs->AddComponent<buttonGroup>();
  group->buttons = {upgradesTab->gameObject(), questsTab->gameObject()};
  group->sizeChange = true;
  group->smallWidth = 168;
  group->smallHeight = 34;
  group->bigWidth = 180;
  group->bigHeight = 40;
  group->colorChange = true;
  group->color1 = theme.tabIdle;
  group->textChange = true;

  Button* recall = ui_.RoundButton(tabs->transform(), "Recall", UiRect::At({1, 0.5f}, {-40, 0}, {42, 42}), theme.accent,
                                   "\u2B07", 20, theme.text);
  Ref<Player> player = player_;
  recall->onClick.Add([player] {
    if (player) player->BallsReturn();
  });
  // Tabs switch what the dock shows; the group only changes their looks.
  Ref<GameObject> upgrades = upgradeHolder_;
  BuildQuestPanel();
  Ref<GameObject> quests = questPanel_;
  upgradesTab->onClick.Add([upgrades, quests] {
    if (upgrades) upgrades->SetActive(true);
    if (quests) quests->SetActive(false);
  });
  questsTab->onClick.Add([upgrades, quests] {
    if (upgrades) upgrades->SetActive(false);
    if (quests) quests->SetActive(true);
  });
}
