// Canvas scale factors and RectTransform layout: where elements land in
// screen pixels for the anchors, pivots and sizes the game's panels use.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"

namespace {

struct ScalerCase {
  int width, height;
  float match;
  float expected;
};

void PrintTo(const ScalerCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height << " match " << c.match;
}

class CanvasScalerTable : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScalerTable, ScaleWithScreenSizeBlendsWidthAndHeightInLogSpace) {
  const ScalerCase& c = GetParam();
  World world;
  CanvasScaler* scaler = GameObject::Create("Canvas")->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = c.match;
  EXPECT_NEAR(scaler->ComputeScaleFactor({static_cast<float>(c.width), static_cast<float>(c.height)}), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalerTable,
                         ::testing::Values(ScalerCase{540, 960, 0, 0.5f}, ScalerCase{540, 960, 1, 0.5f},
                                           ScalerCase{1080, 2340, 0, 1.0f}, ScalerCase{1080, 2340, 1, 1.21875f},
                                           // Half way in log space: sqrt(1 * 1.21875).
                                           ScalerCase{1080, 2340, 0.5f, 1.103970f},
                                           // Twice as wide, half as high: the ratios cancel.
                                           ScalerCase{2160, 960, 0.5f, 1.0f},
                                           // Out-of-range matches are held to 0..1.
                                           ScalerCase{1080, 2340, 3, 1.21875f}));

TEST(CanvasScaler, ConstantPixelSizeUsesItsFactorAndOtherModesPickARatio) {
  World world;
  CanvasScaler* scaler = GameObject::Create("Canvas")->AddComponent<CanvasScaler>();
  scaler->scaleFactor = 2;
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({540, 960}), 2);
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({1080, 2340}), 1);
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Shrink;
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({1080, 2340}), 1.21875f);
  // A zero-sized screen (minimised window) must not produce inf or NaN.
  EXPECT_FLOAT_EQ(scaler->ComputeScaleFactor({0, 0}), 1);
}

/// A 540x960 screen with one canvas designed for 1080x1920 (scale 0.5).
class RectLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(540, 960);
    canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
  }
  void TearDown() override { Screen::Set(540, 960); }

  RectTransform* Element(const char* name, Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent ? parent : canvasObject->transform(), false);
    return o->AddComponent<RectTransform>();
  }
  static void ExpectCorners(RectTransform* rt, Vector2 min, Vector2 max) {
    auto corners = rt->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, min.x, 1e-3f);
    EXPECT_NEAR(corners[0].y, min.y, 1e-3f);
    EXPECT_NEAR(corners[2].x, max.x, 1e-3f);
    EXPECT_NEAR(corners[2].y, max.y, 1e-3f);
  }

  World world;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
};

TEST_F(RectLayout, TheCanvasCoversTheScreenInItsOwnUnits) {
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(canvas->rect(), (Rect{-540, -960, 1080, 1920}));
  ExpectCorners(canvasObject->GetComponent<RectTransform>(), {0, 0}, {540, 960});
}

TEST_F(RectLayout, CentredAnchorsPlaceThePivotAtTheAnchoredPosition) {
  RectTransform* rt = Element("Box");
  rt->sizeDelta = {200, 100};
  rt->pivot = {0, 1};
  rt->SetAnchoredPosition({20, -40});
  // Canvas units (0.5 px each) from the screen centre (270, 480).
  ExpectCorners(rt, {270 + 10, 480 - 20 - 50}, {270 + 10 + 100, 480 - 20});
  EXPECT_EQ(rt->rect(), (Rect{0, -100, 200, 100}));
}

TEST_F(RectLayout, StretchedAnchorsFollowTheParentAndOffsetsAsTheBannerStripSetsThem) {
  RectTransform* strip = Element("Strip");
  strip->anchorMin = {0, 0};
  strip->anchorMax = {1, 0};
  strip->SetOffsetMin({0, 0});
  strip->SetOffsetMax({0, 100});
  strip->pivot = {0.5f, 0};
  strip->SetAnchoredPosition({0, 0});
  EXPECT_EQ(strip->sizeDelta, (Vector2{0, 100}));
  ExpectCorners(strip, {0, 0}, {540, 50});

  RectTransform* top = Element("TopBar");
  top->anchorMin = {0, 1};
  top->anchorMax = {1, 1};
  top->pivot = {0.5f, 1};
  top->sizeDelta = {-40, 200};
  top->SetAnchoredPosition({0, 0});
  ExpectCorners(top, {10, 860}, {530, 960});
}

TEST_F(RectLayout, ChildrenLayOutInTheirParentsRectangle) {
  RectTransform* panel = Element("Panel");
  panel->sizeDelta = {400, 400};
  panel->SetAnchoredPosition({100, 0});
  RectTransform* corner = Element("Corner", panel->transform());
  corner->anchorMin = corner->anchorMax = {1, 1};
  corner->pivot = {1, 1};
  corner->sizeDelta = {50, 50};
  corner->SetAnchoredPosition({0, 0});
  // Panel spans canvas x -100..300 and y -200..200 around the centre.
  ExpectCorners(corner, {270 + 125, 480 + 75}, {270 + 150, 480 + 100});
}

TEST_F(RectLayout, ATopAnchoredElementStaysAtTheTopWhenTheMatchFactorChanges) {
  RectTransform* title = Element("Title");
  title->anchorMin = title->anchorMax = {0.5f, 1};
  title->pivot = {0.5f, 1};
  title->sizeDelta = {400, 100};
  title->SetAnchoredPosition({0, -20});
  ExpectCorners(title, {270 - 100, 960 - 10 - 50}, {270 + 100, 960 - 10});

  // A taller screen matched by width: the canvas grows to 2340 units high
  // and the title keeps its anchored position under the new top edge.
  Screen::Set(540, 1170);
  EXPECT_EQ(title->anchoredPosition(), (Vector2{0, -20}));
  ExpectCorners(title, {270 - 100, 1170 - 10 - 50}, {270 + 100, 1170 - 10});

  // Matching the height instead (what the screen scaler leans towards)
  // changes the scale; the title still hangs from the top edge.
  scaler->matchWidthOrHeight = 1;
  float s = 1170.0f / 1920.0f;
  ExpectCorners(title, {270 - 200 * s, 1170 - (20 + 100) * s}, {270 + 200 * s, 1170 - 20 * s});
}

TEST_F(RectLayout, ChangingAnchorsMovesTheElementAndKeepsItsAnchoredPosition) {
  RectTransform* rt = Element("Badge");
  rt->sizeDelta = {100, 100};
  rt->SetAnchoredPosition({0, 0});
  ExpectCorners(rt, {245, 455}, {295, 505});
  rt->anchorMin = rt->anchorMax = {0, 0};
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{0, 0}));
  ExpectCorners(rt, {-25, -25}, {25, 25});
}

TEST_F(RectLayout, WritingTheLocalPositionMovesTheElementLikeTheAnchoredPosition) {
  // The penalty label is placed by its local position under its parent.
  RectTransform* rt = Element("Minus");
  rt->anchorMin = rt->anchorMax = {0.5f, 1};
  rt->sizeDelta = {100, 50};
  rt->SetAnchoredPosition({0, 0});
  rt->transform()->localPosition = {-250, 140, 0};
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{-250, 140 - 960}));
  ExpectCorners(rt, {270 - 125 - 25, 480 + 70 - 12.5f}, {270 - 125 + 25, 480 + 70 + 12.5f});
}

TEST_F(RectLayout, ReparentingKeepsTheAnchoredPositionOrTheWorldPositionAsAsked) {
  RectTransform* left = Element("Left");
  left->sizeDelta = {200, 200};
  left->SetAnchoredPosition({-300, 0});
  RectTransform* right = Element("Right");
  right->sizeDelta = {400, 400};
  right->SetAnchoredPosition({300, 0});
  RectTransform* badge = Element("Badge", left->transform());
  badge->anchorMin = badge->anchorMax = {1, 1};
  badge->sizeDelta = {20, 20};
  badge->SetAnchoredPosition({-10, -10});

  badge->transform()->SetParent(right->transform(), false);
  EXPECT_EQ(badge->anchoredPosition(), (Vector2{-10, -10}));
  // Right's top-right corner is at canvas (500, 200): pixels (520, 580), less 5.
  ExpectCorners(badge, {515 - 5, 575 - 5}, {515 + 5, 575 + 5});

  badge->transform()->SetParent(left->transform(), true);
  ExpectCorners(badge, {515 - 5, 575 - 5}, {515 + 5, 575 + 5});
}

TEST_F(RectLayout, ACopyOfATemplateKeepsItsAnchoredPositionUnderItsNewParent) {
  GameObject* toast = GameObject::CreateTemplate("Toast");
  RectTransform* rt = toast->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0};
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {300, 80};
  rt->SetAnchoredPosition({0, 40});
  GameObject* copy = Instantiate(toast, canvasObject->transform());
  RectTransform* placed = copy->GetComponent<RectTransform>();
  EXPECT_EQ(placed->anchoredPosition(), (Vector2{0, 40}));
  ExpectCorners(placed, {270 - 75, 20}, {270 + 75, 60});
}

TEST_F(RectLayout, RotationAndScaleComeFromTheTransform) {
  RectTransform* rt = Element("Spinner");
  rt->sizeDelta = {200, 100};
  rt->transform()->localRotation = 90;
  rt->transform()->localScale = {2, 2, 1};
  auto corners = rt->GetWorldCorners();
  // Bottom-left (-100, -50) turned a quarter counter-clockwise, doubled, in half pixels.
  EXPECT_NEAR(corners[0].x, 270 + 50, 1e-3f);
  EXPECT_NEAR(corners[0].y, 480 - 100, 1e-3f);
}

TEST_F(RectLayout, WhatARectangleFindsAboveItFollowsNewComponentsAndMovedAncestors) {
  // Under a plain object a stretched rectangle has nothing to fill, until
  // the object gets a rectangle of its own.
  GameObject* holder = GameObject::Create("Holder");
  holder->transform()->SetParent(canvasObject->transform(), false);
  RectTransform* fill = Element("Fill", holder->transform());
  fill->anchorMin = {0, 0};
  fill->anchorMax = {1, 1};
  fill->sizeDelta = {0, 0};
  EXPECT_EQ(fill->rect().size(), (Vector2{0, 0}));
  EXPECT_EQ(fill->rootCanvas(), canvas);
  holder->AddComponent<RectTransform>()->sizeDelta = {300, 200};
  EXPECT_EQ(fill->rect().size(), (Vector2{300, 200}));

  // The holder moves under another canvas: the fill's root canvas is that
  // one, though the fill's own parent is the same.
  GameObject* popupObject = GameObject::Create("Popup");
  Canvas* popup = popupObject->AddComponent<Canvas>();
  holder->transform()->SetParent(popupObject->transform(), false);
  EXPECT_EQ(fill->rootCanvas(), popup);
  Canvas* nested = holder->AddComponent<Canvas>();
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(fill->rootCanvas(), popup);
  EXPECT_EQ(fill->rect().size(), (Vector2{300, 200})) << "a nested canvas keeps its rectangle";

  // Without the popup's canvas (freed at once between frames) the holder's
  // canvas is a root: it covers the screen at scale 1.
  Destroy(popup);
  EXPECT_TRUE(nested->isRootCanvas());
  EXPECT_EQ(fill->rootCanvas(), nested);
  EXPECT_EQ(fill->rect().size(), (Vector2{540, 960}));
  ExpectCorners(fill, {0, 0}, {540, 960});
}

TEST_F(RectLayout, SetSizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
  RectTransform* rt = Element("Bar");
  rt->anchorMin = {0.25f, 0.5f};
  rt->anchorMax = {0.75f, 0.5f};
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
  EXPECT_FLOAT_EQ(rt->sizeDelta.x, 600 - 540);
  EXPECT_FLOAT_EQ(rt->rect().width, 600);
}

}  // namespace
