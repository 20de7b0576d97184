// The main scene at window sizes of every shape: the picture stays 9:16 and
// centred in the window, the field shows the same width of the world, and
// no interface label is wider than its rectangle at the size it asks for,
// no control sits over the field's lower rows or over another control,
// and a message shown over the quest list covers none of its rows.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/moment_feedback.h"
#include "economy/level.h"
#include "economy/level_bar.h"
#include "economy/statistics.h"
#include "economy/toast.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/portrait_fit.h"
#include "platform/render/text_cache.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "play/game_manager.h"
#include "play/resolve_bug.h"
#include "platform/ui/text.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

struct WindowSize {
  int width;
  int height;
};

std::string Name(const testing::TestParamInfo<WindowSize>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class SceneLayout : public MainSceneFixture, public testing::WithParamInterface<WindowSize> {
 protected:
  SceneLayout() {
    display = PlatformSystems::Display::Offscreen;
    windowWidth = GetParam().width;
    windowHeight = GetParam().height;
  }

  /// Every screen label of the last frame drawn wider than its rectangle.
  std::vector<std::string> OverflowingLabels() {
    std::vector<std::string> wide;
    TextCache* text = backend()->textCache();
    for (const DrawItem& item : systems.render->drawList().items()) {
      if (item.kind != DrawKind::Text || item.space != DrawSpace::Screen || item.color.a <= 0) continue;
      const float boxWidth = std::hypot(item.transform.a, item.transform.b);
      const int pixels = static_cast<int>(std::lround(item.fontSize));
      TextMask mask = text->Get(item.text, pixels);
      // One pixel of slack for the rounding of the font size.
      if (mask.width > boxWidth + 1)
        wide.push_back("'" + std::string(item.text) + "' " + std::to_string(mask.width) + " px in " +
                       std::to_string(boxWidth) + " px");
    }
    return wide;
  }

  struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
  };
  static Box BoxOf(GameObject* object) {
    const auto corners = object->GetComponent<RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
  }
  static bool Under(GameObject* object, GameObject* ancestor) {
    for (Transform* t = object->transform(); t; t = t->parent())
      if (t->gameObject() == ancestor) return true;
    return false;
  }

  /// Every control of the game's interface that sits over the lower half of
  /// the field (between the dock and the top panel) while the field is in
  /// view, over the moments' banner while it shows, or over another control,
  /// as "name", "name / Banner" or "name / other".
  std::vector<std::string> ControlsInTheWay(bool fieldInView = true) {
    GameObject* ui = GameObject::Find("GameUI");
    const Box dock = BoxOf(GameObject::Find("Bottom Dock"));
    const Box hud = BoxOf(GameObject::Find("Top Panel"));
    const Box lowerRows{-1e9f, dock.top, 1e9f, dock.top + (hud.bottom - dock.top) / 2};
    std::vector<GameObject*> controls;
    for (Button* button : FindObjectsOfType<Button>())
      if (Under(button->gameObject(), ui)) controls.push_back(button->gameObject());
    GameObject* banner = GameObject::Find("Banner");
    std::vector<std::string> found;
    for (size_t i = 0; i < controls.size(); ++i) {
      const Box box = BoxOf(controls[i]);
      if (fieldInView && box.Overlaps(lowerRows)) found.push_back(controls[i]->name);
      if (banner && banner->activeInHierarchy() && box.Overlaps(BoxOf(banner)))
        found.push_back(controls[i]->name + " / Banner");
      for (size_t j = i + 1; j < controls.size(); ++j)
        if (!Under(controls[i], controls[j]) && !Under(controls[j], controls[i]) && box.Overlaps(BoxOf(controls[j])))
          found.push_back(controls[i]->name + " / " + controls[j]->name);
    }
    return found;
  }
};

TEST_P(SceneLayout, NoControlSitsOverTheFieldsLowerRowsOrOverAnotherControl) {
  world->RunFrames(4 * 60);
  EXPECT_EQ(ControlsInTheWay(), std::vector<std::string>()) << "on the field";
  // The ball booster's offer takes the money offer's place, as it does every three minutes.
  std::vector<ResolveBug*> offers = FindObjectsOfType<ResolveBug>();
  ASSERT_EQ(offers.size(), 1u);
  offers[0]->b->SetActive(true);
  offers[0]->a->SetActive(false);
  world->RunFrames(1);
  EXPECT_EQ(ControlsInTheWay(), std::vector<std::string>()) << "with the booster offer";
  // The banner of each moment, with either offer out.
  MomentFeedback* moments = GameObject::Find("Moments")->GetComponent<MomentFeedback>();
  for (const bool booster : {true, false}) {
    offers[0]->b->SetActive(booster);
    offers[0]->a->SetActive(!booster);
    for (const auto kind : {MomentFeedback::Kind::BossIn, MomentFeedback::Kind::BossDown, MomentFeedback::Kind::LevelUp}) {
      moments->Show(kind, {0, 0});
      world->RunFrames(20);
      ASSERT_TRUE(GameObject::Find("Banner")->activeInHierarchy());
      EXPECT_EQ(ControlsInTheWay(), std::vector<std::string>())
          << "with the banner of moment " << static_cast<int>(kind) << (booster ? " and the booster offer" : "");
    }
  }
  world->RunFrames(2 * 60);
  Press("Quests tab");
  // Every quest ready to collect: each row's COLLECT button is out.
  for (const auto& quest : Statistics::_instance->levels)
    if (quest && quest->button) quest->button->gameObject()->SetActive(true);
  world->RunFrames(2);
  EXPECT_EQ(ControlsInTheWay(false), std::vector<std::string>()) << "on the quest tab, which covers the field";
}

TEST_P(SceneLayout, AMessageShownOverTheQuestListCoversNoQuestRow) {
  world->RunFrames(4 * 60);
  Press("Quests tab");
  Toast::instance->ShowMessage("Reward Collected", 1);
  world->RunFrames(2);
  GameObject* pill = Toast::instance->gameObject();
  ASSERT_TRUE(pill->activeInHierarchy());
  const Box message = BoxOf(pill);
  std::vector<std::string> covered;
  int rows = 0;
  for (const auto& quest : Statistics::_instance->levels) {
    if (!quest || !quest->gameObject()->activeInHierarchy()) continue;
    ++rows;
    if (message.Overlaps(BoxOf(quest->gameObject()))) covered.push_back(quest->gameObject()->name);
  }
  EXPECT_GT(rows, 0);
  EXPECT_EQ(covered, std::vector<std::string>());
  // Still on the screen, and back in the upper field once the list closes.
  const Box screen = BoxOf(GameObject::Find("GameUI"));
  EXPECT_TRUE(message.left >= screen.left && message.right <= screen.right && message.top <= screen.top);
  Press("Upgrades tab");
  EXPECT_GT(BoxOf(pill).bottom, BoxOf(GameObject::Find("Bottom Dock")).top) << "over the field";
  EXPECT_LT(BoxOf(pill).top, BoxOf(GameObject::Find("Top Panel")).bottom) << "under the top panel";
  // Both boosters running: the message stands clear of their chips.
  GameManager::_instance->boostTime = 30;
  GameManager::_instance->tapBoostTime = 30;
  world->RunFrames(2);
  for (const char* name : {"Boost chip", "Tap boost chip"}) {
    GameObject* chip = GameObject::Find(name);
    ASSERT_NE(chip, nullptr) << name;
    EXPECT_FALSE(BoxOf(pill).Overlaps(BoxOf(chip))) << name;
  }
}

TEST_P(SceneLayout, KeepsTheFieldNineBySixteenInsideTheWindow) {
  ASSERT_NE(backend(), nullptr);
  ASSERT_TRUE(backend()->textCache()->hasFont());
  world->RunFrames(4 * 60);

  const PortraitFit& fit = backend()->fit();
  EXPECT_NEAR(static_cast<float>(fit.width) / fit.height, 9.0f / 16.0f, 1.0f / fit.height);
  // Centred, touching the window on the side that decides the size.
  EXPECT_TRUE(fit.width == windowWidth || fit.height == windowHeight);
  EXPECT_NEAR(fit.x, (windowWidth - fit.width) / 2, 1);
  EXPECT_NEAR(fit.y, (windowHeight - fit.height) / 2, 1);
  EXPECT_EQ(backend()->frame().width(), windowWidth);
  EXPECT_EQ(backend()->frame().height(), windowHeight);

  // The world's visible width is the design's on every window.
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->orthographicSize * camera->aspect(), 2.8125f, 0.01f);
  EXPECT_NEAR(camera->orthographicSize, 5.0f, 0.02f);

  // The bars are the quiet colour; the picture is not.
  const Color bar = backend()->frame().ColorAt(0, 0);
  if (fit.x > 0 || fit.y > 0) {
    EXPECT_NEAR(bar.b, PortraitFit::kBarColor.b, 0.01f);
  }
}

TEST_P(SceneLayout, EveryLabelFitsItsRectangle) {
  world->RunFrames(4 * 60);
  EXPECT_EQ(OverflowingLabels(), std::vector<std::string>()) << "on the field";
  Press("Quests tab");
  EXPECT_EQ(OverflowingLabels(), std::vector<std::string>()) << "on the quest tab";
  Press("Upgrades tab");
  Press("Settings");
  EXPECT_EQ(OverflowingLabels(), std::vector<std::string>()) << "in the settings";
}

TEST_P(SceneLayout, UpgradeCardsFitTheirLongestCaptions) {
  world->RunFrames(4 * 60);
  // The widest value, level and next value each row meets below its cap.
  Statistics* stats = Statistics::_instance.get();
  stats->maxBallNumLevel = Statistics::kMaxBallNumCap - 1;
  stats->damageLevel = 999;
  stats->tapDamageLevel = 999;
  stats->ballSpeedLevel = Statistics::kBallSpeedCap - 1;
  stats->offlineLevel = Statistics::kOfflineCap - 1;
  stats->fireRateLevel = Statistics::kFireRateCap - 3;
  stats->SetMaxBallNum();
  stats->SetBallDamage();
  stats->SetTapDamage();
  stats->SetBallSpeed();
  stats->SetOfflineIncome();
  stats->SetFireRate();
  world->RunFrames(1);
  EXPECT_EQ(OverflowingLabels(), std::vector<std::string>());
  // The level, the next value and the buy button each keep to their own place on the card.
  for (const Statistics::Upgrade& upgrade : Statistics::kUpgrades) {
    Transform* value = (stats->*upgrade.valueLabel)->transform();
    const Box level = BoxOf(value->Find("Level")->gameObject());
    const Box next = BoxOf(value->Find("Next")->gameObject());
    const Box buy = BoxOf(value->parent()->Find("Buy")->gameObject());
    const Box card = BoxOf(value->parent()->gameObject());
    EXPECT_FALSE(level.Overlaps(next)) << upgrade.name;
    EXPECT_FALSE(next.Overlaps(buy)) << upgrade.name;
    EXPECT_LE(next.right, card.right) << upgrade.name;
    EXPECT_GE(next.bottom, card.bottom) << upgrade.name;
  }
}

TEST_P(SceneLayout, TheMoneyInFullAndTheLevelUpBannerFitAndStayReadable) {
  world->RunFrames(4 * 60);
  // Thirteen digits in full, and a level with two: the longest the counter
  // and the banner meet in a long game.
  Statistics::_instance->AddMoney(Amount(int64_t{1234567890123}));
  LevelBar* bar = LevelBar::_instance.get();
  bar->level = 98;
  bar->destroyedBlocks = LevelBar::BlocksToUpgrade(bar->level);
  world->RunFrames(1);
  // The level-up's bonus came on top: thirteen digits still, in five groups.
  const std::string full = Statistics::_instance->moneyText->text;
  ASSERT_EQ(full.size(), std::string("1.234.567.890.123").size()) << full;
  EXPECT_EQ(OverflowingLabels(), std::vector<std::string>());

  // Its groups of three are drawn at their own size, in order, with a clear
  // gap between each and the next: it cannot be taken for a decimal.
  const float scale = static_cast<float>(backend()->fit().height) / SceneBuilder::kReferenceHeight;
  std::vector<std::string> groups;
  for (size_t start = 0; start <= full.size();) {
    const size_t end = std::min(full.find('.', start), full.size());
    groups.push_back(full.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(groups.size(), 5u);
  TextCache* text = backend()->textCache();
  float lastRight = -1e9f;
  size_t next = 0;
  for (const DrawItem& item : systems.render->drawList().items()) {
    if (next == groups.size()) break;
    if (item.kind != DrawKind::Text || item.color.a <= 0 || std::string(item.text) != groups[next]) continue;
    EXPECT_GE(item.fontSize, SceneBuilder::kMoneyFullSize * scale * 0.95f) << groups[next];
    const float half = static_cast<float>(text->Get(item.text, static_cast<int>(std::lround(item.fontSize))).width) / 2;
    EXPECT_GE(item.transform.tx - half - lastRight, 0.3f * item.fontSize) << "the gap before " << groups[next];
    lastRight = item.transform.tx + half;
    ++next;
  }
  EXPECT_EQ(next, groups.size()) << "every group drawn, left to right";
}

INSTANTIATE_TEST_SUITE_P(Windows, SceneLayout,
                         testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}, WindowSize{900, 700},
                                         WindowSize{360, 1000}, WindowSize{270, 480}),
                         Name);

}  // namespace
}  // namespace scene_test
