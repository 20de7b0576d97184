// The placement text (remote, published whole to readers on other threads)
// and the banner overlay strip along the banner's edge.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "adnetworks/banner_overlay.h"
#include "adnetworks/placements.h"
#include "ads_fixture.h"
#include "platform/engine/screen.h"
#include "platform/ui/rect_transform.h"

namespace ads_test {
namespace {

// Checks two separate things on the shared ads fixture: how the placement text passes from its
// initial value to the remote one, and where the banner overlay ends up on screen. The placement
// tests vary the order of RetrievePlacements and FetchRemote, and one writes the text from a
// second thread while the main thread reads it. The overlay test sets the screen size first, then
// starts the ads and measures the strip's corners.
class PlacementsTest : public AdsTest {};

TEST_F(PlacementsTest, InvalidUntilTheRemoteValuesArriveThenTheRemoteText) {
  Placements::RetrievePlacements();
  EXPECT_EQ(Placements::Get(), "max_placement_invalid");
  // Nothing asks for the placement again after this fetch: the earlier RetrievePlacements call is
  // still pending and completes now.
  FetchRemote({{"max_placement", "level_up"}});
  EXPECT_EQ(Placements::Get(), "level_up");
  EXPECT_TRUE(log.Contains("### [DEBUG]: Retrieved placement: level_up"));
  FetchRemote({{"max_placement", "changed"}});  // later updates do not change it
  EXPECT_EQ(Placements::Get(), "level_up");
}

TEST_F(PlacementsTest, AFetchWithoutThePlacementKeyRetrievesAnEmptyPlacement) {
  FetchRemote({{"inter_delay", "30"}});
  Placements::RetrievePlacements();
  EXPECT_TRUE(Placements::isRetrieved());
  EXPECT_EQ(Placements::Get(), "");
}

TEST_F(PlacementsTest, AReaderOnTheMainThreadSeesTheOldTextOrTheNewOneWhole) {
  const std::string text(200, 'p');
  std::atomic<bool> done{false};
  std::thread writer([&] {
    Placements::Set(text);
    done = true;
  });
  // Results are gathered in a flag because a fatal check inside the loop would return before join,
  // and destroying a joinable thread ends the process.
  bool whole = true;
  while (!done) {
    std::string seen = Placements::Get();
    whole = whole && (seen == "max_placement_invalid" || seen == text);
  }
  writer.join();
  EXPECT_TRUE(whole);
  EXPECT_EQ(Placements::Get(), text);
}

TEST_F(PlacementsTest, TheOverlayIsAStripAlongTheBannersEdgeOnceTheUnitsAreReady) {
  Screen::Set(540, 960, 320);
  EXPECT_NEAR(BannerOverlay::BannerHeight(), 99.92f, 0.01f);
  AdvertisingSettings settings = BasicSettings();
  settings.banners.defaultUnit.adPosition = BannerPosition::Top;
  settings.isShowBannerOverlay = true;
  settings.isShowBannerOverlayAlways = true;
  StartAds(settings);
  world.RunFrames(3);
  GameObject* strip = GameObject::Find("ImageBannerOverlay");
  ASSERT_NE(strip, nullptr);
  EXPECT_NE(GameObject::Find("[_] BannerOverlay"), nullptr);
  RectTransform* rect = strip->GetComponent<RectTransform>();
  auto corners = rect->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
  // With a screen 960 high the strip reaches from about 860.08 to 960, flush with the top edge and
  // as wide as the screen.
  EXPECT_NEAR(corners[1].y, 960, 0.5f);
  EXPECT_NEAR(corners[1].y - corners[0].y, 99.92f, 0.5f);
  EXPECT_NEAR(corners[2].x - corners[1].x, 540, 0.5f);
}

}  // namespace
}  // namespace ads_test
