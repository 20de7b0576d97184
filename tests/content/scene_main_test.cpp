// The built main scene: every component finds the scene data it needs, the
// templates carry the tags, layers and materials the contact rules rely
// on, the controls call the operations they stand for, and the scene runs
// without errors.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "economy/amount_display.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "economy/toast.h"
#include "content/block_label.h"
#include "content/debug_controls.h"
#include "content/pause_button.h"
#include "content/quest_row_text.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "play/ball.h"
#include "play/block.h"
#include "play/boss_modifier.h"
#include "play/boss_progression.h"
#include "play/bottom_boundary_set.h"
#include "play/button_group.h"
#include "play/camera_scaler.h"
#include "play/game_manager.h"
#include "play/laser.h"
#include "play/lerpos.h"
#include "play/loading_screen.h"
#include "play/move_down.h"
#include "play/player.h"
#include "play/random_sprite.h"
#include "play/screen_scaler_ignore.h"
#include "play/settings_button.h"
#include "play/sound_manager.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

/// Names every reference that is unset, so one failure lists them all.
class Missing {
 public:
  // Takes anything that converts to bool, so raw pointers and the scene's reference types go
  // through the same check. A failed check only adds the name and a space, and the test carries on
  // to the next field.
  template <class R>
  void Check(const R& ref, const std::string& name) {
    if (!ref) names_ += name + " ";
  }
  const std::string& names() const { return names_; }

 private:
  std::string names_;
};

// Inactive objects are searched too, so a hidden panel's component is found. A count other than
// one fails the test without stopping it: with none the result is null, with several it is the
// first. Callers that go on to use the result at length therefore assert that it is not null.
template <class T>
T* One() {
  std::vector<T*> all = FindObjectsOfType<T>(true);
  EXPECT_EQ(all.size(), 1u) << typeid(T).name();
  return all.empty() ? nullptr : all.front();
}

// Base of the tests on the built main scene. They act through named buttons or by setting fields
// on the singletons, run frames so the components react, then read the result back.
class MainScene : public MainSceneFixture {
 protected:
  /// Past the splash: the interface is shown.
  void RunPastSplash() { world->RunGameSeconds(3.2); }
  // Hides the fixture's Press to let one frame pass after the click, so a test can check the
  // effect on its next line. A test that must look before that frame calls the fixture's version
  // with 0 instead.
  void Press(const std::string& name) { MainSceneFixture::Press(name, 1); }
};

TEST_F(MainScene, EveryComponentHasItsSceneData) {
  // One collector serves the whole test and is judged only at the end. The ASSERTs in between
  // stand where a null pointer would be dereferenced next, as they stop the test at that point.
  Missing m;
  GameManager* gm = One<GameManager>();
  ASSERT_NE(gm, nullptr);
  m.Check(gm->laser, "gm.laser");
  m.Check(gm->bg, "gm.bg");
  m.Check(gm->minusText, "gm.minusText");
  m.Check(gm->bossProgress, "gm.bossProgress");
  m.Check(gm->tutorialMsg, "gm.tutorialMsg");
  EXPECT_GE(gm->blocksToSpawn.size(), 4u);
  EXPECT_GE(gm->blockMaps.size(), 6u);
  EXPECT_GE(gm->explosionTemplates.size(), 1u);
  EXPECT_GE(gm->bgs.size(), 2u);
  EXPECT_GE(gm->fadeColors.size(), gm->colors.size());
  for (const auto& t : gm->blocksToSpawn) m.Check(t, "gm.blocksToSpawn[]");
  for (const auto& t : gm->blockMaps) m.Check(t, "gm.blockMaps[]");
  for (const auto& t : gm->explosionTemplates) m.Check(t, "gm.explosionTemplates[]");
  for (const auto& s : gm->bgs) m.Check(s, "gm.bgs[]");

  Statistics* stats = One<Statistics>();
  ASSERT_NE(stats, nullptr);
  m.Check(stats->moneyText, "moneyText");
  m.Check(stats->moneySuffixText, "moneySuffixText");
  m.Check(stats->upgradeHolder, "upgradeHolder");
  m.Check(stats->maxBallPrice, "maxBallPrice");
  m.Check(stats->maxBallPieces, "maxBallPieces");
  m.Check(stats->ballDamagePrice, "ballDamagePrice");
  m.Check(stats->ballDamagePieces, "ballDamagePieces");
  m.Check(stats->tapDamagePrice, "tapDamagePrice");
  m.Check(stats->tapDamagePieces, "tapDamagePieces");
  m.Check(stats->ballSpeedPrice, "ballSpeedPrice");
  m.Check(stats->ballSpeedPieces, "ballSpeedPieces");
  m.Check(stats->offlinePrice, "offlinePrice");
  m.Check(stats->offlinePercentText, "offlinePercentText");
  m.Check(stats->fireRatePrice, "fireRatePrice");
  m.Check(stats->fireRatePieces, "fireRatePieces");
  m.Check(stats->offlineIncomeText, "offlineIncomeText");
  // Each row: the price label's parent shows affordability, the value label's first child text is the level.
  for (Text* price : {stats->maxBallPrice.get(), stats->ballDamagePrice.get(), stats->tapDamagePrice.get(),
                      stats->ballSpeedPrice.get(), stats->offlinePrice.get(), stats->fireRatePrice.get()}) {
    ASSERT_NE(price, nullptr);
    EXPECT_NE(price->transform()->parent()->gameObject()->GetComponent<Image>(), nullptr);
    EXPECT_NE(price->transform()->parent()->gameObject()->GetComponent<Button>(), nullptr);
  }
  for (Text* value : {stats->maxBallPieces.get(), stats->ballDamagePieces.get(), stats->tapDamagePieces.get(),
                      stats->ballSpeedPieces.get(), stats->offlinePercentText.get(), stats->fireRatePieces.get()}) {
    ASSERT_NE(value, nullptr);
    // Asserted rather than expected, because GetChild(0) on the next line needs a first child to
    // exist.
    ASSERT_GE(value->transform()->childCount(), 1);
    EXPECT_NE(value->transform()->GetChild(0)->gameObject()->GetComponent<Text>(), nullptr);
  }
  // The offline panel is two levels above its label.
  ASSERT_NE(stats->offlineIncomeText->transform()->parent()->parent(), nullptr);
  EXPECT_EQ(stats->offlineIncomeText->transform()->parent()->parent()->gameObject()->name, "Offline Reward");

  ASSERT_GE(stats->levels.size(), 12u);
  for (const auto& row : stats->levels) {
    ASSERT_TRUE(row);
    m.Check(row->fillBar, "level.fillBar");
    m.Check(row->locked, "level.locked");
    m.Check(row->completedIndicator, "level.completedIndicator");
    m.Check(row->button, "level.button");
  }

  LevelBar* bar = One<LevelBar>();
  ASSERT_NE(bar, nullptr);
  m.Check(bar->fillImage, "levelBar.fillImage");
  m.Check(bar->lv1, "levelBar.lv1");
  m.Check(bar->upgradeButton, "levelBar.upgradeButton");
  m.Check(bar->upgradePanel, "levelBar.upgradePanel");
  m.Check(bar->upgradeEffect, "levelBar.upgradeEffect");
  m.Check(bar->gameOverPanel, "levelBar.gameOverPanel");
  m.Check(bar->gameOverEffect, "levelBar.gameOverEffect");
  m.Check(bar->upgradeBonus, "levelBar.upgradeBonus");
  m.Check(bar->progress, "levelBar.progress");
  m.Check(bar->share, "levelBar.share");

  Player* player = One<Player>();
  ASSERT_NE(player, nullptr);
  m.Check(player->ballTemplate, "player.ballTemplate");
  m.Check(player->fireTransform, "player.fireTransform");
  m.Check(player->trajectories, "player.trajectories");

  SoundManager* sound = One<SoundManager>();
  ASSERT_NE(sound, nullptr);
  m.Check(sound->soundImage, "sound.soundImage");
  m.Check(sound->spSound, "sound.spSound");
  m.Check(sound->spNoSound, "sound.spNoSound");

  m.Check(One<Toast>()->messageTransform, "toast.messageTransform");
  m.Check(One<BossProgression>()->fillImage, "boss.fillImage");
  m.Check(One<BottomBoundarySet>()->player, "boundary.player");
  m.Check(One<LoadingScreen>()->game, "splash.game");
  m.Check(One<SettingsButton>()->holder, "settings.holder");
  m.Check(One<PauseButton>()->pausedCaption, "pause.pausedCaption");
  EXPECT_EQ(One<buttonGroup>()->buttons.size(), 2u);
  for (const auto& b : One<buttonGroup>()->buttons) m.Check(b, "tabs.buttons[]");
  for (RandomSprite* r : FindObjectsOfType<RandomSprite>(true)) EXPECT_FALSE(r->sprites.empty());
  for (QuestRowText* q : FindObjectsOfType<QuestRowText>(true)) {
    m.Check(q->quest, "questText.quest");
    m.Check(q->progressText, "questText.progressText");
  }
  // Nothing is collected when every reference is set. With two unset, the failure prints both, for
  // example "gm.bg toast.messageTransform ".
  EXPECT_EQ(m.names(), "");
}

TEST_F(MainScene, TemplatesCarryWhatTheContactRulesTest) {
  GameManager* gm = GameManager::_instance.get();
  ASSERT_NE(gm, nullptr);
  // The templates are checked, not spawned copies: an Instantiate copies its template, so a wrong
  // tag or a lost collider here would be repeated in each block made from it.
  for (const auto& t : gm->blocksToSpawn) {
    EXPECT_EQ(t->tag, "Block");
    Block* block = t->GetComponent<Block>();
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->sp);
    EXPECT_GT(block->font1, 0);
    EXPECT_NE(t->GetComponent<Collider2D>(), nullptr);
    EXPECT_NE(t->GetComponentInChildren<TextMesh>(true), nullptr);
  }
  Laser* laser = gm->laser->GetComponent<Laser>();
  ASSERT_NE(laser, nullptr);
  EXPECT_TRUE(laser->sp1 && laser->sp2 && laser->lineRenderer && laser->collider);
  EXPECT_EQ(laser->collider->tag, "Merge");
  // Both colliders of the pick-up are triggers, so a ball touching them is reported but not
  // deflected.
  EXPECT_TRUE(laser->collider->GetComponent<BoxCollider2D>()->isTrigger());
  EXPECT_TRUE(gm->laser->GetComponent<CircleCollider2D>()->isTrigger());

  GameObject* ball = Player::_instance->ballTemplate.get();
  EXPECT_EQ(ball->tag, "Ball");
  EXPECT_EQ(ball->layer, SceneBuilder::kBallLayer);
  // Balls pass through one another but still meet objects on layer 0. The second check matters as
  // much as the first: ignoring too many layers would satisfy the first and let balls fly through
  // everything on layer 0.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(SceneBuilder::kBallLayer, SceneBuilder::kBallLayer));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(SceneBuilder::kBallLayer, 0));
  CircleCollider2D* circle = ball->GetComponent<CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  // Full bounce, no friction and no gravity belong together: a ball leaves a contact as fast as it
  // came and flies straight to the next one. Changing any of the three would make balls slow down
  // or curve.
  EXPECT_FLOAT_EQ(circle->sharedMaterial.bounciness, 1);
  EXPECT_FLOAT_EQ(circle->sharedMaterial.friction, 0);
  EXPECT_FLOAT_EQ(ball->GetComponent<Rigidbody2D>()->gravityScale(), 0);
  Ball* component = ball->GetComponent<Ball>();
  EXPECT_TRUE(component->trail && component->trailBooster && component->music);
  EXPECT_TRUE(component->music->clip);
  // The trail has to be off in the template, or each ball copied from it would start with the
  // trail showing.
  EXPECT_FALSE(component->trail->activeSelf());

  GameObject* boundary = GameObject::FindWithTag("Boundary");
  ASSERT_NE(boundary, nullptr);
  EXPECT_TRUE(boundary->GetComponent<BoxCollider2D>()->isTrigger());
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->gameObject()->tag, "MainCamera");
  EXPECT_NE(Camera::main()->GetComponent<CameraScaler>(), nullptr);
  EXPECT_NE(Camera::main()->GetComponent<ScreenScalerIgnore>(), nullptr);
  for (const char* name : {"Left wall", "Right wall", "Top wall"}) {
    GameObject* wall = GameObject::Find(name);
    ASSERT_NE(wall, nullptr) << name;
    EXPECT_FLOAT_EQ(wall->GetComponent<BoxCollider2D>()->sharedMaterial.bounciness, 1);
  }
  for (int i = 0; i < 3; ++i) {
    // The displays are loaded by a name built from the index, perfectWave0 to perfectWave2, so
    // renaming one of these resources makes the load come back null here.
    GameObject* display = Resources::Load("perfectWave" + std::to_string(i));
    ASSERT_NE(display, nullptr) << i;
    EXPECT_GE(display->GetComponentsInChildren<TextMesh>(true).size(), 2u);
  }
}

TEST_F(MainScene, BossTemplatesHoldTheirGridsBlocksAndMultipliers) {
  // The content is loaded a second time and used as the expected value, so adding or editing a
  // boss in the assets needs no change to this test. Layout i is compared with boss i, which means
  // the scene has to keep the content's order.
  const GameContent content = GameContent::Load(GameContent::DefaultAssetsDir());
  GameManager* gm = GameManager::_instance.get();
  ASSERT_EQ(gm->blockMaps.size(), content.bosses.size());
  for (size_t i = 0; i < content.bosses.size(); ++i) {
    GameObject* layout = gm->blockMaps[i].get();
    EXPECT_EQ(layout->GetComponentsInChildren<Block>(true).size(), content.bosses[i].cells.size()) << layout->name;
    std::vector<BossModifier*> modifiers = layout->GetComponentsInChildren<BossModifier>(true);
    EXPECT_EQ(static_cast<int>(modifiers.size()), content.bosses[i].ModifiedCount()) << layout->name;
    // A multiplier of 1 would leave a block just as it was, so a cell counted as modified must
    // carry more than that.
    for (BossModifier* m : modifiers) EXPECT_GT(m->multiplier, 1);
    // Blocks are direct children, so the wave mover counts them.
    EXPECT_NE(layout->GetComponent<MoveDown>(), nullptr);
    // The Block search above goes through the whole subtree, while childCount sees direct children
    // only. Both must equal the number of cells, so putting the blocks under an extra holder
    // object fails here even though all of them are still found.
    EXPECT_EQ(layout->transform()->childCount(), static_cast<int>(content.bosses[i].cells.size()));
  }
}

TEST_F(MainScene, TheBeamColliderSpansTheDrawnBeam) {
  GameObject* root = GameObject::Create("Wave");
  GameObject* pickUp = Instantiate(GameManager::_instance->laser.get(), root->transform());
  // The pick-up is shrunk to a fifth and moved off centre on purpose: the widths and positions
  // below are in world units, so a beam that wrongly took on its parent's scale or ignored its
  // position would miss them.
  pickUp->transform()->localScale = Vector3(0.2f, 0.2f, 0.2f);
  pickUp->transform()->localPosition = Vector3(0.5f, 1, 0);
  Laser* laser = pickUp->GetComponent<Laser>();
  world->RunFrames(1);
  laser->lineLength = 3;
  // The new length reaches the line and the collider only when the laser updates, so a frame has
  // to pass before either is measured.
  world->RunFrames(1);
  Bounds2D bounds = laser->collider->GetComponent<BoxCollider2D>()->bounds();
  // lineLength is the reach to each side, so 3 gives a width of 6. Around x = 0.5 the drawn ends
  // are 0.5 - 3 = -2.5 and 0.5 + 3 = 3.5, and the collider must cover that same span.
  EXPECT_NEAR(bounds.max.x - bounds.min.x, 6.0f, 1e-3f);
  EXPECT_NEAR(bounds.center().x, 0.5f, 1e-3f);
  EXPECT_NEAR(laser->lineRenderer->GetPosition(0).x, -2.5f, 1e-3f);
  EXPECT_NEAR(laser->lineRenderer->GetPosition(1).x, 3.5f, 1e-3f);
}

TEST_F(MainScene, RunsWavesAndFiresWithoutErrors) {
  // Three seconds of splash, which holds the waves, then play.
  world->RunGameSeconds(3 + 12);
  EXPECT_EQ(Errors(), "");
  EXPECT_FALSE(GameManager::_instance->blocks.empty());
  EXPECT_GE(GameManager::_instance->waveNum, 1);
  EXPECT_GT(Player::_instance->ballPool.size(), 0u);
  // The cannon sits where Lerpos puts it on 9:16, and the boundary under it.
  GameObject* boundary = GameObject::FindWithTag("Boundary");
  // The boundary is expected 0.1 below the cannon, read from the cannon's present position and not
  // from a fixed height, so the two have to move together.
  EXPECT_NEAR(boundary->transform()->position().y, Player::_instance->transform()->position().y - 0.1f, 1e-4f);
  // Balls stay inside the walls.
  for (const auto& ball : Player::_instance->ballPool)
    if (ball->activeSelf()) {
      // The camera shows 5 * 9/16 = 2.8125 units to each side of the centre, so 2.82 is just past
      // the edge of the picture. Inactive balls in the pool are left out, as they are not in play.
      EXPECT_LT(std::abs(ball->transform()->position().x), 2.82f);
    }
  // Money was paid for hits and shows on both labels.
  EXPECT_GT(Statistics::_instance->money, Amount(0));
  // The expected text comes from the same formatter applied to the money held now, so a label that
  // was not refreshed after the last payment fails.
  EXPECT_EQ(Statistics::_instance->moneySuffixText->text, AmountDisplay::GetSuffix(Statistics::_instance->money));
}

TEST_F(MainScene, BlockNumbersShowTheHitPointsInWhiteOverTheFadingBlock) {
  world->RunGameSeconds(2);
  ASSERT_FALSE(GameManager::_instance->blocks.empty());
  int checked = 0;
  for (const auto& object : GameManager::_instance->blocks) {
    Block* block = object->GetComponent<Block>();
    BlockLabel* number = object->GetComponent<BlockLabel>();
    ASSERT_NE(number, nullptr);
    // The block's own label takes its colour and is not drawn; the copy on top is white.
    EXPECT_EQ(number->source.get(), block->hpText.get());
    // The original label is switched off but still matters: its font size is compared with the
    // copy's below, so a change to the block's own text has to carry over to the copy.
    EXPECT_FALSE(block->hpText->isActiveAndEnabled());
    EXPECT_EQ(number->shown->text, AmountDisplay::GetSuffix(block->hp));
    EXPECT_EQ(number->shown->fontSize, block->hpText->fontSize);
    EXPECT_EQ(number->shown->color, Color::white());
    ++checked;
  }
  // Guards the loop against passing on too little: the checks above must have run on more than
  // thirty blocks.
  EXPECT_GT(checked, 30);
}

TEST_F(MainScene, TheSplashRevealsTheInterface) {
  GameObject* ui = One<LoadingScreen>()->game.get();
  world->RunFrames(5);
  EXPECT_FALSE(ui->activeSelf());
  // The interface comes on before the splash object goes off. It must be active 2.7 seconds after
  // the first five frames, while the splash has another half second to disappear.
  world->RunGameSeconds(2.7);
  EXPECT_TRUE(ui->activeSelf());
  world->RunGameSeconds(0.5);
  EXPECT_FALSE(One<LoadingScreen>()->gameObject()->activeSelf());
}

TEST_F(MainScene, ControlsCallTheirOperations) {
  RunPastSplash();
  Statistics* stats = Statistics::_instance.get();
  // Gives the purchase below something to spend; the first row must be affordable for its button
  // to raise the level.
  stats->AddMoney(Amount(1000));
  Press("Buy");  // the first row: ball count
  EXPECT_EQ(stats->maxBallNumLevel, 1);

  Press("Sound");
  EXPECT_FALSE(SoundManager::_instance->hasSound);
  // The stored value is the reverse of hasSound: turning the sound off writes 1. Code that reads
  // this key must keep the inversion, or the choice comes back the wrong way round.
  EXPECT_EQ(PlayerPrefs::GetInt("SOUND"), 1);

  Press("Pause");
  EXPECT_TRUE(GameManager::_instance->isPaused);
  EXPECT_TRUE(GameObject::Find("Paused"));
  Press("Pause");
  EXPECT_FALSE(GameManager::_instance->isPaused);

  Press("Quests tab");
  // activeInHierarchy is asked of the row because a row can be active itself while the list around
  // it is hidden; only with its parents active is it on screen.
  EXPECT_TRUE(stats->levels.front()->gameObject()->activeInHierarchy());
  EXPECT_FALSE(stats->upgradeHolder->activeSelf());
  Press("Upgrades tab");
  EXPECT_TRUE(stats->upgradeHolder->activeSelf());

  Press("Settings");
  GameObject* holder = One<SettingsButton>()->holder.get();
  EXPECT_TRUE(holder->activeSelf());
  GameObject::Find("Block speed")->GetComponent<Slider>()->SetValue(1);
  // The slider's value is converted and not copied: position 1 has to give a block speed of 0.6.
  EXPECT_FLOAT_EQ(stats->blockSpeed, 0.6f);
  Press("Close");
  EXPECT_FALSE(holder->activeSelf());
}

TEST_F(MainScene, EachUpgradeCardBuysItsOwnUpgrade) {
  // What each card's value shows after one purchase, by upgrade.
  const std::map<std::string, std::string> shownAfterOne = {
      {"MaxBallNum", "11"}, {"BallDamage", "2"}, {"TapDamage", "2"},
      {"BallSpeed", "6.7 m/s"}, {"OfflineIncome", "5%"}, {"FireRate", "2.5 /sec"},
  };
  RunPastSplash();
  Statistics* stats = Statistics::_instance.get();
  // One sum pays for all six purchases, as the loop never adds more. If prices rise, this amount
  // has to cover the total of the first levels.
  stats->AddMoney(Amount(100000));
  // One card per upgrade, in the table's order (left to right, top to bottom).
  const Transform::ChildList cards = stats->upgradeHolder->transform()->children();
  ASSERT_EQ(cards.size(), Statistics::kUpgrades.size());
  // The cards are bought in turn on the same Statistics, so the levels add up: after the card at i
  // = 2 they must read 1, 1, 1, 0, 0, 0. A button wired to another card's upgrade breaks that
  // pattern at the first press.
  for (size_t i = 0; i < cards.size(); ++i) {
    const Statistics::Upgrade& upgrade = Statistics::kUpgrades[i];
    SCOPED_TRACE(upgrade.name);
    Button* buy = nullptr;
    Text* value = nullptr;
    for (Transform* child : cards[i]->children()) {
      if (child->gameObject()->name == "Buy") buy = child->gameObject()->GetComponent<Button>();
      if (child->gameObject()->name == "Value") value = child->gameObject()->GetComponent<Text>();
    }
    ASSERT_TRUE(buy && value);
    const Amount before = stats->money;
    buy->Press();
    world->RunFrames(1);
    // This upgrade and no later one.
    for (size_t j = 0; j < Statistics::kUpgrades.size(); ++j)
      EXPECT_EQ(stats->*Statistics::kUpgrades[j].level, j <= i ? 1 : 0) << Statistics::kUpgrades[j].name;
    // The purchase itself must store the new level under the upgrade's key, since the test makes
    // no call to save.
    EXPECT_EQ(PlayerPrefs::GetInt(upgrade.key), 1);
    // An upgrade added to the table without an entry in the map stops here with a plain failure;
    // at() below would throw for the missing key.
    ASSERT_TRUE(shownAfterOne.count(upgrade.name));
    EXPECT_EQ(value->text, shownAfterOne.at(upgrade.name));
    // Compares the label objects, not their texts. Ball damage and tap damage both show "2" after
    // one purchase, so equal text alone would not reveal that two cards had swapped labels.
    EXPECT_EQ(value, (stats->*upgrade.valueLabel).get());
    EXPECT_LT(stats->money, before);
  }
}

TEST_F(MainScene, GameOverWindowContinues) {
  RunPastSplash();
  LevelBar* bar = LevelBar::_instance.get();
  // A negative block count is the condition for game over, so setting it directly saves playing
  // until the level is lost. The panel reacts during the following frames.
  bar->destroyedBlocks = -1;
  world->RunFrames(2);
  ASSERT_TRUE(bar->gameOverPanel->activeSelf());
  Press("Continue");
  // Closing the window is not enough: Continue must also leave the game running at normal speed,
  // and the effect shown with the panel has to go too.
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(bar->gameOverPanel->activeSelf());
  EXPECT_FALSE(bar->gameOverEffect->activeSelf());
}

TEST_F(MainScene, QuestRowsFollowTheContentAndPayThroughTheirButtons) {
  const GameContent content = GameContent::Load(GameContent::DefaultAssetsDir());
  RunPastSplash();
  Statistics* stats = Statistics::_instance.get();
  // Equal sizes are asserted first because the loop reads row i and quest i together.
  ASSERT_EQ(stats->levels.size(), content.quests.size());
  for (size_t i = 0; i < content.quests.size(); ++i) {
    Level* row = stats->levels[i].get();
    EXPECT_EQ(row->id, content.quests[i].id);
    // The content holds the type as a plain number, so the values of the row's enum must keep
    // matching it; reordering the enum would change what existing quests count.
    EXPECT_EQ(static_cast<int>(row->type), content.quests[i].type);
    EXPECT_EQ(row->allProgression, content.quests[i].target);
    EXPECT_EQ(row->levelToUnlock, content.quests[i].unlockLevel);
  }
  // The first row pays money: fill it and press its button.
  Press("Quests tab");
  Level* first = stats->levels.front().get();
  // The money check at the end only makes sense for a money reward. If the content's first quest
  // is changed to another kind, the test stops here and not at a confusing sum.
  ASSERT_EQ(content.quests.front().reward, QuestRow::Reward::Money);
  first->progression = first->allProgression;
  world->RunFrames(2);
  ASSERT_TRUE(first->button->gameObject()->activeSelf());
  // Read after the row's button has come out and right before the press. The comparison below is
  // exact, so money earned earlier must already be in this figure.
  Amount before = stats->money;
  first->button->Press();
  world->RunFrames(1);
  EXPECT_EQ(stats->money, before + Amount(content.quests.front().amount));
  EXPECT_TRUE(first->rewardCollected);
  EXPECT_TRUE(first->completedIndicator->activeSelf());
}

TEST_F(MainScene, EveryFifthLevelFadesToAnotherBackground) {
  RunPastSplash();
  SpriteRenderer* bg = GameManager::_instance->bg->GetComponent<SpriteRenderer>();
  std::string first = bg->sprite->name;
  // The level is set directly, first to 4 and then to 5, with the same wait after each. Level 4
  // must leave the sprite alone, which shows that the change comes from reaching a multiple of
  // five and not from time passing or the level moving.
  LevelBar::_instance->level = 4;
  world->RunGameSeconds(2.5);
  EXPECT_EQ(bg->sprite->name, first);
  LevelBar::_instance->level = 5;
  world->RunGameSeconds(2.5);
  EXPECT_NE(bg->sprite->name, first);
}

TEST_F(MainScene, TheDebugKeyClearsTheField) {
  world->RunGameSeconds(2);
  ASSERT_FALSE(GameManager::_instance->blocks.empty());
  bool pressed = false;
  // Acts as a key pressed for a single poll: the first call sets pressed and returns true, and
  // later calls stop at !pressed and return false. The flag also tells whether the key was polled
  // at all, apart from whether the field was cleared.
  One<DebugControls>()->destroyAllKey = [&pressed] { return !pressed && (pressed = true); };
  world->RunFrames(1);
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(GameManager::_instance->blocks.empty());
}

TEST_F(MainScene, TheRecallButtonSendsTheBallsBack) {
  // Past the splash, which holds the game.
  world->RunGameSeconds(3 + 3.5);
  Player* player = Player::_instance.get();
  // Without a ball in play the loop below would have nothing to check and would pass for no
  // reason.
  ASSERT_GT(player->ballsInGame, 0);
  // Looked at before the next frame, when the cannon may fire a fresh ball.
  MainSceneFixture::Press("Recall", 0);
  for (const auto& ball : player->ballPool)
    if (ball->activeSelf()) {
      // A recalled ball's collider becomes a trigger, so on its way back it passes through what it
      // would otherwise bounce off.
      EXPECT_TRUE(ball->GetComponent<CircleCollider2D>()->isTrigger());
    }
}

class FirstLaunchScene : public MainScene {
 protected:
  // Set in the constructor because googletest constructs the fixture before calling SetUp, so the
  // flag is already there when set-up runs.
  FirstLaunchScene() { firstLaunch = true; }
};

TEST_F(FirstLaunchScene, ShowsTheTutorialAndHoldsWavesBack) {
  RunPastSplash();
  GameObject* tutorial = GameManager::_instance->tutorialMsg.get();
  EXPECT_TRUE(tutorial->activeInHierarchy());
  EXPECT_TRUE(GameManager::_instance->blocks.empty());
  // The tutorial never stops the aiming: nothing in it catches the pointer.
  for (Graphic* g : tutorial->GetComponentsInChildren<Graphic>(true)) EXPECT_FALSE(g->raycastTarget) << g->name();
  // Eight seconds from when the splash has gone (at 3 s): under the splash it is not seen.
  world->RunGameSeconds(8.0);
  // By now 3.2 + 8.0 = 11.2 seconds have passed, just beyond the 3 + 8 = 11 at which the tutorial
  // should end. A longer tutorial or splash needs a longer wait above.
  EXPECT_FALSE(tutorial->activeSelf());
  // The waves are held until the tutorial has gone, so one more frame is allowed for the first
  // blocks to appear.
  world->RunFrames(1);
  EXPECT_FALSE(GameManager::_instance->blocks.empty());
}

}  // namespace
}  // namespace scene_test
