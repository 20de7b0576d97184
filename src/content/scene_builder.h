#pragma once
// The main scene ("main"): the play field, the game's components with all
// their scene data, and the interface, built from the content in assets/.
//
// What the app does:
//   1. add the platform systems first (PlatformSystems::AddTo: physics,
//      input, canvases, rendering, audio) — the ball layer's collision rule
//      is written into the physics system while the scene is built, and
//      the ball's hit sound comes from the audio system when there is one;
//   2. call RegisterGameScenes() (it loads and checks the content and
//      throws ContentError, naming file and field, when a file is wrong);
//   3. SceneManager::LoadScene("main").
// Nothing else is needed: the scene carries its own screen fitting, splash
// and controls. Everything here runs on the main thread.
//
// Layout: a portrait 540x960 reference interface (canvas scaled with the
// screen size, matched halfway between width and height and moved toward
// the width by the ScreenScaler on taller screens; panels stretch with the
// canvas width); the camera keeps the 5.625-unit width (CameraScaler, top
// edge fixed) and carries ScreenScalerIgnore so the two fitters do not
// compound. The cannon carries Lerpos, so it stays just above the dock.
//
// Choices the game's rules leave to the scene:
// - boss layouts carry the wave mover: they fall like waves (without it a
//   layout would wait above the screen at y = 8) and pay the wave-clear
//   bonus when their last block is gone;
// - ChangeBg runs whenever the level reaches a multiple of five
//   (BackgroundByLevel); Pause is the top-left button (PauseButton, which
//   also shows "PAUSED"); BallsReturn is the round button beside the tabs;
//   DestroyAllBlocks is DebugControls' key hook (the input layer has no
//   keyboard yet);
// - the penalty label and the wave-clear displays rise and fade out in real
//   time (FadeAway) and remove themselves;
// - the level-up window's "claim again" button pays the bonus once more
//   (LevelBar::AddMoney) and, like "continue", gives time back and closes;
//   every window's button closes its window;
// - the tabs (buttonGroup) switch the dock between the upgrade cards and
//   the quest panel;
// - the splash and the VPN gate's overlay hold the waves like the covering
//   panels (FieldCoverPause); a level-up and a fallen boss get a moment of
//   their own above the windows (MomentFeedback, scene_builder_moments.cpp);
// - block numbers are drawn white by BlockLabel over the block's own,
//   undrawn, label (which the block recolours as it fades);
// - the level-up window's second button doubles the bonus through a
//   rewarded video (LevelBar::DoubleMoney); the window closes and time
//   comes back once the video paid, and stays open (to continue) when it
//   did not; the offline window offers its bonus video the same way;
// - the video offers hang under the top panel on the right (clear of the
//   field's lower rows; hidden while the quest list covers the field), the ball
//   booster's offer alternating with the others through ResolveBug
//   (scene_builder_ads.cpp); the banner's edge pushes the top panel (or the
//   dock) inward (BannerInset);
// - a banner that shows once loaded waits until the splash has gone
//   (BannerAfterSplash), so the splash is never covered by an advertisement;
// - the quest list keeps its rows in QuestOrder's order (QuestList), and a
//   short message shown while it is open takes its title strip, clear of the
//   rows (ToastPlacement);
// - a chip under the top panel's left edge counts each running booster
//   down (BoosterChip, scene_builder_boosters.cpp).

#include <functional>
#include <string>
#include <vector>

#include "adnetworks/advertising_settings.h"
#include "content/content_library.h"
#include "platform/ui/ui_builder.h"

class ADs;
class Block;
class GameManager;
class GameObject;
class Level;
class LevelBar;
class PauseButton;
class Player;
class SettingsButton;
class SoundManager;
class Statistics;
class Transform;
class VpnCheckerController;

/// Registers the scene "main" with the current World, built from the content
/// under `assetsDir` (loaded and checked now; throws ContentError).
void RegisterGameScenes(const std::string& assetsDir = GameContent::DefaultAssetsDir());

/// Builds the main scene into the current World from `content`. Templates
/// are registered as resources ("perfectWave0".."perfectWave2").
void BuildMainScene(const GameContent& content);

/// Builds the main scene step by step; one per BuildMainScene call.
class SceneBuilder {
 public:
  /// Physics layer of the balls; balls never collide with each other.
  static constexpr int kBallLayer = 8;
  /// Reference resolution of the interface.
  static constexpr float kReferenceWidth = 540;
  static constexpr float kReferenceHeight = 960;
  /// The video offers' row, the top panel's last: its height in the panel,
  /// its left edge, the middle of the row below the panel's top edge, and
  /// the height of its buttons.
  static constexpr float kVideoOffersRow = 40;
  static constexpr float kVideoOffersX = 20;
  static constexpr float kVideoOffersY = -171;
  static constexpr float kVideoOffersHeight = 38;
  /// Heights of the top panel and the bottom dock in reference pixels.
  static constexpr float kHudHeight = 156 + kVideoOffersRow;
  static constexpr float kDockHeight = 190;
  static constexpr float kTabHeight = 46;
  /// The quest list: the first row's centre below the list's top, and the step between rows.
  static constexpr float kQuestFirstRowY = 20;
  static constexpr float kQuestRowPitch = 43;
  /// The quest panel's title strip (4 below the panel's top); the rows start under it.
  static constexpr float kQuestTitleHeight = 40;
  /// The booster chips under the top panel: the height each takes, gap included.
  static constexpr float kBoosterChipStep = 38;
  /// The game-over window's video offer (clears the field's lowest third).
  static constexpr const char* kClearBottomVideo = "Clear Bottom Video";
  /// Font size of the money counter's full form, in reference pixels.
  static constexpr int kMoneyFullSize = 19;
  /// Groups of three the full form can show: ten hold the largest amount.
  static constexpr int kMoneyGroups = 10;

  /// The advertising manager's settings from ads.json and the settings' service identifiers.
  static AdNetworks::AdvertisingSettings AdvertisingSettingsOf(const AdsContent& ads);

  explicit SceneBuilder(const GameContent& content);
  void Build();

 private:
  // Templates (scene_builder_templates.cpp).
  void BuildTemplates();
  GameObject* BlockTemplate(const BlockKind& kind, Transform* parent);
  GameObject* LaserTemplate();
  GameObject* BossTemplate(const BossLayout& layout);
  GameObject* ExplosionTemplate(const ExplosionLook& look);
  GameObject* BallTemplate();
  GameObject* TrailObject(const std::string& name, const struct TrailLook& look, Transform* parent);
  GameObject* PerfectWaveTemplate(int index);

  // The world (scene_builder_field.cpp).
  void BuildCamera();
  void BuildBackground();
  void BuildWalls();
  void BuildCannon();
  void BuildBoundary();
  void BuildManagers();
  /// Remote configuration, analytics, the statistics client and consent.
  void BuildServices();
  // The advertising (scene_builder_ads.cpp).
  void BuildAds();
  void BuildVideoOffers();

  // The interface (scene_builder_hud.cpp, scene_builder_dock.cpp, scene_builder_quests.cpp,
  // scene_builder_boosters.cpp, scene_builder_windows.cpp).
  void BuildCanvas();
  void BuildHud();
  // The top panel's parts: pause and settings on the left, sound and share
  // on the right, money between them, the level bar and boss bar below.
  void BuildPauseAndSettings();
  void BuildSoundAndShare();
  void BuildMoney();
  void BuildLevelBar();
  void BuildBossBar();
  void BuildDock();
  void BuildUpgradeRow(Transform* panel, int index);
  void BuildQuestPanel();
  void BuildBoosterChips();
  void BuildQuestRow(Transform* list, const QuestRow& row, int index);
  /// A window that stops the game until "Continue" (the level-up and game
  /// over windows): rays of its colour behind it, its title, what `body`
  /// adds, then "Continue", which gives time back and closes it. Built
  /// hidden; the level bar shows it.
  struct ContinueWindow {
    GameObject* panel = nullptr;
    GameObject* effect = nullptr;
    /// What "Continue" does: gives time back and closes the window (a video
    /// in the window that paid does it too).
    std::function<void()> close;
  };
  struct ContinueWindowLook {
    std::string name;
    Vector2 size;
    Vector2 offset;
    std::string title;
    float titleMargin = 0;
    /// Of the title and the rays.
    Color color;
    UiRect continueRect;
    std::string continueText;
    int continueSize = 20;
  };
  ContinueWindow BuildContinueWindow(const ContinueWindowLook& look,
                                     const std::function<void(Transform*, const ContinueWindow&)>& body);
  void BuildLevelUpWindow();
  void BuildGameOverWindow();
  void BuildOfflineWindow();
  void BuildSettingsWindow();
  void BuildMessages();
  void BuildSplash();
  /// Which panels queue and which pause the waves (scene_builder_windows.cpp).
  void BuildPanelRules();
  /// Sparks, flash, shake and flying coins of a hit (scene_builder_templates.cpp).
  void BuildHitEffects();
  /// The level-up and boss-defeated moments (scene_builder_moments.cpp).
  void BuildMoments();
  GameObject* Rays(Transform* parent, Color color);
  Transform* MakeCanvas(const std::string& name, int sortingOrder);

  const GameContent& content_;
  UiBuilder ui_;

  // Templates.
  std::vector<GameObject*> blockTemplates_;
  GameObject* laserTemplate_ = nullptr;
  std::vector<GameObject*> bossTemplates_;
  std::vector<GameObject*> explosionTemplates_;
  GameObject* ballTemplate_ = nullptr;

  // What later steps wire to.
  GameObject* managers_ = nullptr;
  GameManager* gm_ = nullptr;
  Statistics* stats_ = nullptr;
  LevelBar* levelBar_ = nullptr;
  ADs* ads_ = nullptr;
  SoundManager* sound_ = nullptr;
  Player* player_ = nullptr;
  GameObject* cannon_ = nullptr;
  GameObject* background_ = nullptr;
  Transform* canvas_ = nullptr;
  Transform* hud_ = nullptr;
  Transform* dock_ = nullptr;
  GameObject* settingsHolder_ = nullptr;
  SettingsButton* settingsButton_ = nullptr;
  PauseButton* pauseButton_ = nullptr;
  GameObject* upgradeHolder_ = nullptr;
  GameObject* questPanel_ = nullptr;
  /// The banner units that show once the splash has gone ("" the default).
  std::vector<std::string> bannersAfterSplash_;
  GameObject* offlinePanel_ = nullptr;
  GameObject* splash_ = nullptr;
  /// None when the scene stands without the gate (a run without a window).
  VpnCheckerController* vpnGate_ = nullptr;
  Image* levelBarWarning_ = nullptr;
  RectTransform* moneyCoin_ = nullptr;
  /// The upgrade cards in panel order (they pop when bought).
  std::vector<Transform*> upgradeCards_;
};
