// Where the 9:16 picture sits in a window of any shape, and how a window
// point maps back into it.
#include <gtest/gtest.h>

#include "platform/render/portrait_fit.h"

namespace {

TEST(PortraitFit, TheLargestCentredNineBySixteenFits) {
  struct Case {
    int windowWidth, windowHeight;
    int x, y, width, height;
  };
  const Case cases[] = {
      {540, 960, 0, 0, 540, 960},       // the design size: no bars
      {1080, 1920, 0, 0, 1080, 1920},   // twice as large
      {900, 700, 253, 0, 394, 700},     // landscape: pillarbox
      {360, 1000, 0, 180, 360, 640},    // tall: letterbox
      {270, 480, 0, 0, 270, 480},       // the smallest
      {3840, 2160, 1312, 0, 1215, 2160},  // a 4K screen on its side
      {0, 0, 0, 0, 1, 1},               // a minimised window still has a picture
  };
  for (const Case& c : cases) {
    const PortraitFit fit = PortraitFit::Of(c.windowWidth, c.windowHeight);
    const std::string at = std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight);
    EXPECT_EQ(fit.x, c.x) << at;
    EXPECT_EQ(fit.y, c.y) << at;
    EXPECT_EQ(fit.width, c.width) << at;
    EXPECT_EQ(fit.height, c.height) << at;
  }
}

TEST(PortraitFit, WindowPointsMapIntoThePicture) {
  // 900x700: the picture is 394x700 from x = 253.
  const PortraitFit fit = PortraitFit::Of(900, 700);
  const Vector2 topLeft = fit.ToScreen(253, 0, 394, 700);
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 700);  // screens count from the bottom
  const Vector2 centre = fit.ToScreen(450, 350, 394, 700);
  EXPECT_FLOAT_EQ(centre.x, 197);
  EXPECT_FLOAT_EQ(centre.y, 350);
  // A point on a bar lies outside the picture, where nothing can be pressed.
  EXPECT_LT(fit.ToScreen(10, 350, 394, 700).x, 0);
}

}  // namespace
