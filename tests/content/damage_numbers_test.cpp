// What a hit shows on top of the field: its damage as a number from a fixed
// pool of labels, a combo caption for quick destroys, and a destroyed
// block's burst in its own colour, bigger for bigger blocks.
#include "content/damage_numbers.h"

#include <vector>

#include "content/hit_feedback.h"
#include "economy/amount_display.h"
#include "platform/engine/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/ui/rect_transform.h"
#include "play/block.h"
#include "scene_fixture.h"

namespace scene_test {
namespace {

// Feeds hand-built strikes into the static event Block::onStrike, so the labels, the combo caption
// and the sparks are tested without a real collision. The label and combo tests raise the event,
// run frames so that DamageNumbers can act on it, and then read its pool and counters. The spark
// tests need no frames: the burst size comes from a static function, and the particles are counted
// straight after the event. Strikes share one fixed position unless a test overwrites it.
Block::Strike StrikeOf(int damage, bool destroyed, Vector2 size = {1, 1}, Color colour = Color::white()) {
  Block::Strike strike;
  strike.position = Vector3(0.5f, 1, 0);
  strike.size = size;
  strike.colour = colour;
  strike.damage = Amount(damage);
  strike.destroyed = destroyed;
  return strike;
}

// The base SetUp has to come first, because the lookup needs its scene. A failed ASSERT in SetUp
// keeps the test body from running, so the tests use the pointer without checking it again.
class DamageNumbersScene : public MainSceneFixture {
 protected:
  void SetUp() override {
    MainSceneFixture::SetUp();
    SkipSplashAndHoldTheGame();
    numbers = GameObject::Find("Moments")->GetComponent<DamageNumbers>();
    ASSERT_NE(numbers, nullptr);
    // With an empty pool the loops over the labels would pass without checking anything.
    ASSERT_FALSE(numbers->labels.empty());
  }
  DamageNumbers* numbers = nullptr;
};

TEST_F(DamageNumbersScene, AHitShowsItsDamageThenTheNumberGoes) {
  EXPECT_EQ(numbers->numbersShown(), 0);
  Block::onStrike.Invoke(StrikeOf(25, false));
  world->RunFrames(1);
  ASSERT_EQ(numbers->numbersShown(), 1);
  // The pointer is kept past the search so that the same label can be checked again once its time
  // is over.
  const Text* shown = nullptr;
  for (const auto& label : numbers->labels)
    if (label->gameObject()->activeSelf()) shown = label.get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text, "25");
  world->RunFrames(60);
  EXPECT_EQ(numbers->numbersShown(), 0);
  EXPECT_FALSE(shown->gameObject()->activeSelf());
}

// Label addresses and text capacities are recorded first and compared afterwards. An equal address
// means the label was not replaced, and an equal capacity means its text buffer did not have to
// grow.
TEST_F(DamageNumbersScene, AVolleyReusesThePoolWithoutGrowingIt) {
  const size_t pool = numbers->labels.size();
  std::vector<const Text*> labels;
  std::vector<size_t> room;
  for (const auto& label : numbers->labels) {
    labels.push_back(label.get());
    room.push_back(label->text.capacity());
  }
  // Three pools' worth of strikes arrive before a single frame runs, so labels must be taken over
  // while still in use. With a pool of 8 the damages run from 1000 to 1023, and only 1016 to 1023
  // may remain.
  for (size_t i = 0; i < 3 * pool; ++i) Block::onStrike.Invoke(StrikeOf(static_cast<int>(1000 + i), false));
  world->RunFrames(1);
  ASSERT_EQ(numbers->labels.size(), pool);
  EXPECT_EQ(numbers->numbersShown(), static_cast<int>(pool));
  for (size_t i = 0; i < pool; ++i) {
    EXPECT_EQ(numbers->labels[i].get(), labels[i]) << "label " << i << " is the one made with the scene";
    EXPECT_EQ(numbers->labels[i]->text.capacity(), room[i]) << "label " << i << " kept its room";
  }
  // The last volley's numbers are the ones shown: the oldest were taken over.
  for (size_t i = 0; i < pool; ++i) {
    const std::string& text = numbers->labels[i]->text;
    bool lastVolley = false;
    // The text is looked up among all the last amounts, so the test does not fix which label gets
    // which number.
    for (size_t k = 2 * pool; k < 3 * pool; ++k)
      lastVolley = lastVolley || text == AmountDisplay::GetSuffix(Amount(static_cast<int>(1000 + k)));
    EXPECT_TRUE(lastVolley) << "label " << i << " shows " << text;
  }
}

TEST_F(DamageNumbersScene, NumbersStayBelowTheTopPanelForTheirWholeLife) {
  const auto corners = GameObject::Find("Top Panel")->GetComponent<RectTransform>()->GetWorldCorners();
  // Corner 0 gives the lower edge and corner 2 the upper one, with y growing upwards.
  const float panelBottom = corners[0].y;
  // Hits just under the panel, at its edge and beneath it, where blocks come in.
  for (const float below : {4.0f, 0.0f, -60.0f}) {
    Block::Strike strike = StrikeOf(1, false);
    // The limit is in screen pixels but a strike is placed in the world, hence the conversion. An
    // offset of -60 puts the hit 60 pixels above the panel's lower edge.
    strike.position = numbers->view->ScreenToWorldPoint(Vector3(100, panelBottom - below, 0));
    Block::onStrike.Invoke(strike);
    // The loop stops early once the number is gone. Sixty frames is the limit, and the check after
    // the loop fails if it is still showing, so the next offset starts with an empty field.
    for (int frame = 0; frame < 60 && numbers->numbersShown() > 0; ++frame) {
      world->RunFrames(1);
      for (const auto& label : numbers->labels) {
        if (!label->gameObject()->activeInHierarchy()) continue;
        const float top = label->gameObject()->GetComponent<RectTransform>()->GetWorldCorners()[2].y;
        EXPECT_LE(top, panelBottom + 0.5f) << "a hit " << below << " px under the panel, frame " << frame;
      }
    }
    EXPECT_EQ(numbers->numbersShown(), 0);
  }
  // A hit low in the field rises from where it was struck.
  Block::Strike low = StrikeOf(1, false);
  low.position = numbers->view->ScreenToWorldPoint(Vector3(100, panelBottom / 2, 0));
  Block::onStrike.Invoke(low);
  world->RunFrames(1);
  for (const auto& label : numbers->labels)
    if (label->gameObject()->activeInHierarchy()) {
      const auto box = label->gameObject()->GetComponent<RectTransform>()->GetWorldCorners();
      // The label's centre may be off by a tenth of the panel's height on screen: with the edge at
      // 800, anything from 320 to 480 passes.
      EXPECT_NEAR((box[0].y + box[2].y) / 2, panelBottom / 2, 0.1f * panelBottom);
    }
}

TEST_F(DamageNumbersScene, QuickDestroysShowACombo) {
  Block::onStrike.Invoke(StrikeOf(5, true));
  world->RunFrames(1);
  EXPECT_EQ(numbers->comboShown(), 0) << "one destroy is no combo";
  EXPECT_FALSE(numbers->combo->gameObject()->activeSelf());
  Block::onStrike.Invoke(StrikeOf(5, false));  // a hit the block survives does not count
  Block::onStrike.Invoke(StrikeOf(5, true));
  Block::onStrike.Invoke(StrikeOf(5, true));
  // The destroy from the earlier frame still counts, so one and two make three.
  world->RunFrames(1);
  EXPECT_EQ(numbers->comboShown(), 3);
  EXPECT_TRUE(numbers->combo->gameObject()->activeSelf());
  EXPECT_EQ(numbers->combo->text, "COMBO x3");
  world->RunFrames(120);
  EXPECT_EQ(numbers->comboShown(), 0);
  EXPECT_FALSE(numbers->combo->gameObject()->activeSelf());
}

TEST_F(DamageNumbersScene, NothingShowsOverAnOpenPanelAndTheFieldComesBackClean) {
  // Numbers and a combo out when the list opens.
  Block::onStrike.Invoke(StrikeOf(7, true));
  Block::onStrike.Invoke(StrikeOf(7, true));
  world->RunFrames(1);
  ASSERT_EQ(numbers->numbersShown(), 2);
  ASSERT_EQ(numbers->comboShown(), 2);
  Press("Quests tab", 1);
  world->RunFrames(1);
  ASSERT_TRUE(GameObject::Find("Quests")->activeInHierarchy());
  EXPECT_EQ(numbers->numbersShown(), 0) << "shown numbers go when the list opens";
  EXPECT_EQ(numbers->comboShown(), 0);
  EXPECT_FALSE(numbers->combo->gameObject()->activeSelf());
  // Balls go on striking under the list: nothing is drawn over it.
  for (int i = 0; i < 5; ++i) Block::onStrike.Invoke(StrikeOf(9, true));
  world->RunFrames(1);
  EXPECT_EQ(numbers->numbersShown(), 0);
  EXPECT_EQ(numbers->comboShown(), 0);
  for (const auto& label : numbers->labels) EXPECT_FALSE(label->gameObject()->activeSelf());
  EXPECT_FALSE(numbers->combo->gameObject()->activeSelf());
  // Closed: no stale pile comes back, and the next hit shows again.
  Press("Upgrades tab", 1);
  world->RunFrames(1);
  EXPECT_EQ(numbers->numbersShown(), 0);
  Block::onStrike.Invoke(StrikeOf(4, true));
  world->RunFrames(1);
  EXPECT_EQ(numbers->numbersShown(), 1);
  // Had the five destroys under the list counted, this one would have made a combo of at least 6.
  EXPECT_EQ(numbers->comboShown(), 0) << "a run does not carry on from hits under the list";
  Block::onStrike.Invoke(StrikeOf(4, true));
  world->RunFrames(1);
  EXPECT_EQ(numbers->comboShown(), 2);
}

// The expected count is the base times the block's area, held between the base and the cap: 1.5 by
// 2 gives three times the base, while 0.3 by 0.3 stays at the base.
TEST(HitFeedbackBurst, BiggerBlocksBurstWithMoreSparksWithinBounds) {
  struct Case {
    Vector2 size;
    int sparks;
  };
  const int base = HitFeedback::kSparksPerBurst;
  const Case cases[] = {
      {{0.3f, 0.3f}, base},                         // small blocks still burst
      {{1, 1}, base},                               // the reference block
      {{2, 1}, 2 * base},                           // twice the area
      {{1.5f, 2}, 3 * base},                        // three times
      {{10, 10}, HitFeedback::kMaxBurstSparks},     // a huge block is capped
  };
  int before = 0;
  for (const Case& c : cases) {
    const int sparks = HitFeedback::BurstSparks(c.size);
    // The minimum keeps the table valid if the cap is set below two or three times the base.
    EXPECT_EQ(sparks, std::min(c.sparks, HitFeedback::kMaxBurstSparks)) << c.size.x << " x " << c.size.y;
    // This relies on the cases being listed by growing area.
    EXPECT_GE(sparks, before);
    before = sparks;
  }
  // If the cap equalled the base, the checks above would still pass; this one demands real growth.
  EXPECT_GT(HitFeedback::BurstSparks({2, 2}), HitFeedback::BurstSparks({1, 1}));
}

TEST_F(DamageNumbersScene, ADestroyBurstsInTheBlocksColourSizedByTheBlock) {
  HitFeedback* feedback = GameObject::Find("Hit Effects")->GetComponent<HitFeedback>();
  ASSERT_NE(feedback, nullptr);
  const Color red = Color(1, 0, 0, 1);
  // Read before any strike, as the colour that must be back after the burst.
  const Color pale = feedback->sparks->startColor;

  Block::onStrike.Invoke(StrikeOf(5, false, {2, 2}, red));
  EXPECT_EQ(feedback->sparks->particleCount(), 0) << "a surviving hit has no coloured burst";

  const Vector2 big{2, 1.5f};
  Block::onStrike.Invoke(StrikeOf(5, true, big, red));
  // No frame runs between the strike and the count, so the burst has to be emitted while the event
  // is being handled.
  EXPECT_EQ(feedback->sparks->particleCount(), HitFeedback::BurstSparks(big));
  EXPECT_GT(feedback->sparks->particleCount(), HitFeedback::kSparksPerBurst);
  EXPECT_EQ(feedback->sparks->startColor, pale) << "the next hit's sparks are pale again";
  DrawList drawn;
  feedback->sparks->Submit(drawn);
  // An empty draw list would let the colour loop pass without looking at a spark.
  ASSERT_GT(drawn.size(), 0u);
  for (const DrawItem& item : drawn.items()) {
    // The emitter's start colour is pale again by now, so red here shows that the sparks already
    // emitted kept the block's colour.
    EXPECT_FLOAT_EQ(item.color.r, 1);
    EXPECT_FLOAT_EQ(item.color.g, 0);
  }
}

}  // namespace
}  // namespace scene_test
