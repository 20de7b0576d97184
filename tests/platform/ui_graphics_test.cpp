// What the canvases submit to the draw list: fills, colours and tints,
// order by canvas sortingOrder and hierarchy, and what is left out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/render/draw_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

// Each test builds a small scene in its own World, has CanvasSystem::Submit write it to a DrawList
// and reads the resulting items back. The parameterised cases need no screen or canvas, as they
// only set a fill fraction and read it again. The CanvasDrawing fixture fixes the screen at
// 540x960, builds scenes with MakeCanvas and Add, and sorts the list in its own Submit before a
// test indexes it. Distinct colours serve as the identity of an item, so a wrong order shows up as
// a wrong colour.
struct FillCase {
  float given;
  float stored;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FillCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.given << " -> " << c.stored; }

class FillAmountTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillAmountTable, IsHeldWithinZeroAndOne) {
  World world;
  Image* image = GameObject::Create("Bar")->AddComponent<Image>();
  image->SetFillAmount(GetParam().given);
  EXPECT_FLOAT_EQ(image->fillAmount(), GetParam().stored);
}

// Infinities end at the same limits as finite values out of range. NaN has a test of its own,
// because EXPECT_FLOAT_EQ fails on NaN even when both sides are NaN.
INSTANTIATE_TEST_SUITE_P(Fractions, FillAmountTable,
                         ::testing::Values(FillCase{-0.5f, 0}, FillCase{0, 0}, FillCase{0.3f, 0.3f}, FillCase{1, 1},
                                           FillCase{1.7f, 1}, FillCase{std::numeric_limits<float>::infinity(), 1},
                                           FillCase{-std::numeric_limits<float>::infinity(), 0}));

TEST(FillAmount, ANotANumberFractionReadsBackAsNotANumberAndDrawsNothing) {
  // A boss bar computes 0/0 before its first collection; "below 0.01" must stay false.
  World world;
  Screen::Set(540, 960);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* bar = GameObject::Create("Bar");
  bar->transform()->SetParent(canvas->transform(), false);
  Image* image = bar->AddComponent<Image>();
  image->type = Image::Type::Filled;
  // Every ordered comparison with NaN is false. Clamping with std::max(0.0f, x) would turn it into
  // 0, and the "below 0.01" check would then be true.
  image->SetFillAmount(0.0f / 0.0f);
  EXPECT_TRUE(std::isnan(image->fillAmount()));
  EXPECT_FALSE(image->fillAmount() < 0.01f);
  CanvasSystem& canvases = world.AddSystem<CanvasSystem>();
  DrawList list;
  canvases.Submit(list);
  EXPECT_EQ(list.size(), 0u);
}

class CanvasDrawing : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Set(540, 960); }

  // The scaler stays in its default mode, where scaleFactor is the number of pixels per canvas
  // unit: at 2, a box of 100x20 units covers 200x40 pixels.
  GameObject* MakeCanvas(const char* name, int sortingOrder, float scale = 1) {
    GameObject* o = GameObject::Create(name);
    Canvas* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    o->AddComponent<CanvasScaler>()->scaleFactor = scale;
    return o;
  }
  // G must offer rectTransform(), which is there as soon as the graphic is added. The anchors keep
  // their defaults, so an element sits at its parent's centre unless a test moves it.
  template <class G>
  G* Add(const char* name, GameObject* parent, Vector2 size = {100, 100}) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    G* g = o->AddComponent<G>();
    g->rectTransform()->sizeDelta = size;
    return g;
  }
  // The list is a snapshot: a change made to the scene afterwards shows only in a new Submit.
  DrawList Submit() {
    DrawList list;
    canvases.Submit(list);
    list.Sort();
    return list;
  }

  World world;
  // Members are initialised in declaration order, so this must stay below world. It also means the
  // system exists before a test creates its first canvas.
  CanvasSystem& canvases = world.AddSystem<CanvasSystem>();
};

TEST_F(CanvasDrawing, CanvasesDrawBySortingOrderAndChildrenInHierarchyOrder) {
  // The canvas with the higher order is created first, so drawing in creation order would fail
  // here.
  GameObject* top = MakeCanvas("Top", 10);
  GameObject* bottom = MakeCanvas("Bottom", 0);
  Image* overlay = Add<Image>("Overlay", top);
  Image* panel = Add<Image>("Panel", bottom);
  Image* child = Add<Image>("Child", panel->gameObject());
  Image* sibling = Add<Image>("Sibling", bottom);
  overlay->color = Color(1, 0, 0);
  panel->color = Color(0, 1, 0);
  child->color = Color(0, 0, 1);
  sibling->color = Color(1, 1, 0);

  DrawList list = Submit();
  ASSERT_EQ(list.size(), 4u);
  // A parent comes before its children, and its whole subtree before the next sibling: panel,
  // child, sibling, then the canvas of order 10.
  EXPECT_EQ(list.items()[0].color, panel->color);
  EXPECT_EQ(list.items()[1].color, child->color);
  EXPECT_EQ(list.items()[2].color, sibling->color);
  EXPECT_EQ(list.items()[3].color, overlay->color);
  for (const DrawItem& item : list.items()) EXPECT_EQ(item.space, DrawSpace::Screen);

  // Moving the panel last puts it (and its child) above its sibling.
  panel->transform()->SetAsLastSibling();
  list = Submit();
  EXPECT_EQ(list.items()[0].color, sibling->color);
  EXPECT_EQ(list.items()[1].color, panel->color);
}

TEST_F(CanvasDrawing, EqualSortingOrdersDrawInCreationOrderWhateverTheOrderOfEnabling) {
  GameObject* first = MakeCanvas("First", 0);
  GameObject* second = MakeCanvas("Second", 0);
  Add<Image>("A", first)->color = Color(1, 0, 0);
  Add<Image>("B", second)->color = Color(0, 1, 0);
  // Enabled again after the second: still drawn below it.
  first->GetComponent<Canvas>()->SetEnabled(false);
  first->GetComponent<Canvas>()->SetEnabled(true);
  // A copy is a new canvas: it draws after both.
  Instantiate(first)->GetComponentInChildren<Image>()->color = Color(0, 0, 1);

  DrawList list = Submit();
  ASSERT_EQ(list.size(), 3u);
  // Still red after the copy was painted blue, so the copy has an image of its own.
  EXPECT_EQ(list.items()[0].color, Color(1, 0, 0));
  EXPECT_EQ(list.items()[1].color, Color(0, 1, 0));
  EXPECT_EQ(list.items()[2].color, Color(0, 0, 1));
}

TEST_F(CanvasDrawing, InactiveObjectsDisabledGraphicsAndDisabledCanvasesAreLeftOut) {
  GameObject* canvas = MakeCanvas("Canvas", 0);
  Image* hidden = Add<Image>("Hidden", canvas);
  // Active and enabled itself; it is left out only because its parent is inactive.
  Add<Image>("UnderHidden", hidden->gameObject());
  Image* off = Add<Image>("Off", canvas);
  Add<Image>("Shown", canvas);
  hidden->gameObject()->SetActive(false);
  off->SetEnabled(false);
  EXPECT_EQ(Submit().size(), 1u);

  // The image "Shown" stays enabled, so the empty list is due to the canvas alone.
  canvas->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(Submit().size(), 0u);
}

TEST_F(CanvasDrawing, AFilledImageCarriesItsFillAndTheBoxInPixels) {
  GameObject* canvas = MakeCanvas("Canvas", 0, 2);
  Image* bar = Add<Image>("Bar", canvas, {100, 20});
  bar->sprite = Sprite::Make("bar", SpriteShape::RoundedBox);
  bar->type = Image::Type::Filled;
  bar->fillMethod = FillMethod::Radial360;
  bar->fillOrigin = 1;
  bar->SetFillAmount(0.25f);
  bar->rectTransform()->SetAnchoredPosition({10, 0});

  DrawList list = Submit();
  ASSERT_EQ(list.size(), 1u);
  const DrawItem& item = list.items()[0];
  EXPECT_EQ(item.fill, FillMethod::Radial360);
  EXPECT_FLOAT_EQ(item.fillAmount, 0.25f);
  EXPECT_EQ(item.fillOrigin, 1);
  // The item points at the image's own sprite, not at a copy.
  EXPECT_EQ(item.sprite, bar->sprite.get());
  // Unit square onto 200x40 pixels centred at (270 + 20, 480).
  Vector3 a = item.transform.Apply({-0.5f, -0.5f, 0});
  Vector3 b = item.transform.Apply({0.5f, 0.5f, 0});
  // 290 less and plus half of 200 gives 190 and 390; 480 less and plus half of 40 gives 460 and
  // 500.
  EXPECT_NEAR(a.x, 190, 1e-3f);
  EXPECT_NEAR(a.y, 460, 1e-3f);
  EXPECT_NEAR(b.x, 390, 1e-3f);
  EXPECT_NEAR(b.y, 500, 1e-3f);

  // A simple image ignores the fill settings, which stay stored on it for the switch back to
  // Filled.
  bar->type = Image::Type::Simple;
  EXPECT_EQ(Submit().items()[0].fill, FillMethod::None);
  bar->type = Image::Type::Filled;
  // An empty fill submits no item at all, rather than an item with nothing to show.
  bar->SetFillAmount(0);
  EXPECT_EQ(Submit().size(), 0u);
}

TEST_F(CanvasDrawing, TheTintMultipliesTheColourAndTextScalesWithTheCanvas) {
  GameObject* canvas = MakeCanvas("Canvas", 0, 0.5f);
  Image* icon = Add<Image>("Icon", canvas);
  icon->color = Color(1, 0.5f, 1, 1);
  // Multiplied channel by channel, alpha included: green is 0.5 * 0.5 = 0.25 and alpha 1 * 0.5 =
  // 0.5. These values are exact in binary, so no tolerance is needed.
  icon->SetTint(Color(0.5f, 0.5f, 0.5f, 0.5f));
  Text* label = Add<Text>("Label", canvas, {400, 200});
  label->text = "1.23K";
  label->fontSize = 40;
  // The two halves of the anchor travel separately: "right" becomes the item's align, "upper" goes
  // into the position of its box.
  label->alignment = Text::Anchor::UpperRight;
  label->color = Color::white();

  DrawList list = Submit();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.items()[0].color, Color(0.5f, 0.25f, 0.5f, 0.5f));
  const DrawItem& text = list.items()[1];
  EXPECT_EQ(text.kind, DrawKind::Text);
  EXPECT_EQ(text.text, "1.23K");
  EXPECT_FLOAT_EQ(text.fontSize, 20);
  EXPECT_EQ(text.align, TextAlign::Right);
  // Upper alignment: the text box hugs the top edge of the 100 px high label.
  EXPECT_NEAR(text.transform.Apply({0, 0.5f, 0}).y, 480 + 50, 1e-3f);
  // The box reaches below 510, so it is taller than the 20 px font size. Its exact height is left
  // open.
  EXPECT_LT(text.transform.Apply({0, -0.5f, 0}).y, 480 + 50 - 20);
}

}  // namespace
