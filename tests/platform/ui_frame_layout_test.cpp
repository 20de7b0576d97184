// The layout a frame keeps: the pointer's raycast in the input stage lays
// the UI out, and later raycasts and the render stage reuse it while nothing
// has changed — but whatever game code changes during Update is what they
// see. Whole frames run with the InputSystem, the CanvasSystem and a
// RenderSystem (null backend), as in the game.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/input/synthetic_input.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

/// Runs the test's action in Update, where game code moves and hides UI.
class DuringUpdate : public Behaviour<DuringUpdate> {
 public:
  std::function<void()> action;
  void Update() override {
    if (action) action();
  }
};

/// The parts of a drawn item that the layout decides.
struct Drawn {
  DrawKind kind;
  int layer, order;
  float a, b, c, d, tx, ty, tz;
  Color color;
  std::string text;
  bool operator==(const Drawn&) const = default;
};

void PrintTo(const Drawn& d, std::ostream* os) {
  *os << "{layer " << d.layer << " order " << d.order << " map " << d.a << " " << d.b << " " << d.c << " " << d.d
      << " at " << d.tx << "," << d.ty << "," << d.tz << " '" << d.text << "'}";
}

std::vector<Drawn> Items(const DrawList& list) {
  std::vector<Drawn> items;
  for (const DrawItem& i : list.items()) {
    const Affine2D& m = i.transform;
    items.push_back({i.kind, i.layer, i.order, m.a, m.b, m.c, m.d, m.tx, m.ty, m.tz, i.color, std::string(i.text)});
  }
  return items;
}

/// A 540x960 screen; a canvas with a panel (a badge in its top-right
/// corner, a fill stretched over it that lets the pointer through, a hidden
/// tip), a group of two boxes, a plain rectangle and a label; and an
/// overlay canvas above it.
class UiFrames : public ::testing::Test {
 public:  // the change table below reaches in
  void SetUp() override {
    Screen::Set(540, 960);
    render.AddScreenPass(&canvases);
    canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    scaler = canvasObject->AddComponent<CanvasScaler>();
    panel = Box("Panel", canvasObject->transform(), {400, 300}, {0, 100});
    badge = Box("Badge", panel->transform(), {40, 40}, {-20, -20});
    RectTransform* badgeRect = badge->GetComponent<RectTransform>();
    badgeRect->anchorMin = badgeRect->anchorMax = {1, 1};
    badgeRect->SetAnchoredPosition({-20, -20});
    fill = Box("Fill", panel->transform(), {-20, -20}, {0, 0});
    RectTransform* fillRect = fill->GetComponent<RectTransform>();
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {1, 1};
    fill->raycastTarget = false;  // as the game's bar fills
    tip = Box("Tip", panel->transform(), {100, 30}, {0, -200});
    tip->gameObject()->SetActive(false);
    group = Plain("Group", canvasObject->transform(), {300, 100}, {0, -250});
    left = Box("Left", group->transform(), {100, 100}, {-100, 0});
    right = Box("Right", group->transform(), {60, 60}, {100, 0});
    plain = Plain("Slot", canvasObject->transform(), {80, 80}, {-200, -400});
    label = Box<Text>("Label", canvasObject->transform(), {200, 50}, {0, 400});
    label->text = "1.23K";

    GameObject* overlayObject = GameObject::Create("Overlay");
    overlay = overlayObject->AddComponent<Canvas>();
    overlay->sortingOrder = 5;
    Box("Toast", overlayObject->transform(), {300, 60}, {0, -300});

    updater = GameObject::Create("Game")->AddComponent<DuringUpdate>();
    // A mouse over the panel: the input stage raycasts every frame.
    SyntheticInput::MouseMove(kOverPanel);
  }
  void TearDown() override { Screen::Set(540, 960); }

  template <class G = Image>
  G* Box(const char* name, Transform* parent, Vector2 size, Vector2 at) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent, false);
    G* graphic = o->AddComponent<G>();
    graphic->rectTransform()->sizeDelta = size;
    graphic->rectTransform()->SetAnchoredPosition(at);
    return graphic;
  }
  RectTransform* Plain(const char* name, Transform* parent, Vector2 size, Vector2 at) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent, false);
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(at);
    return rt;
  }
  std::vector<Drawn> Drawing() const { return Items(render.drawList()); }
  /// What a layout from scratch draws now (between frames every call lays out).
  std::vector<Drawn> FreshDrawing() {
    DrawList list;
    canvases.Submit(list);
    list.Sort();
    return Items(list);
  }

  static constexpr Vector2 kOverPanel{270 - 150, 480 + 100};
  World world;
  InputSystem& input = world.AddSystem<InputSystem>();
  CanvasSystem& canvases = world.AddSystem<CanvasSystem>();
  RenderSystem& render = world.AddSystem<RenderSystem>();
  GameObject* canvasObject = nullptr;
  CanvasScaler* scaler = nullptr;
  Canvas* overlay = nullptr;
  Image* panel = nullptr;
  Image* badge = nullptr;
  Image* fill = nullptr;
  Image* tip = nullptr;
  RectTransform* group = nullptr;
  Image* left = nullptr;
  Image* right = nullptr;
  RectTransform* plain = nullptr;
  Text* label = nullptr;
  DuringUpdate* updater = nullptr;
};

TEST_F(UiFrames, AStillUiIsLaidOutOncePerFrameForEveryRaycastAndTheDrawing) {
  Graphic* seenInUpdate = nullptr;
  updater->action = [&] { seenInUpdate = canvases.Raycast(kOverPanel); };
  world.Frame();
  int64_t before = canvases.layoutCount();
  world.RunFrames(5);
  EXPECT_EQ(canvases.layoutCount() - before, 5);
  EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "the input stage raycast the panel";
  EXPECT_EQ(seenInUpdate, panel);
  EXPECT_EQ(Drawing().size(), 7u);
  EXPECT_EQ(Drawing(), FreshDrawing());
}

TEST_F(UiFrames, ARaycastInUpdateSeesWhatUpdateMovedJustBeforeIt) {
  Vector2 badgeCentre{270 + 200 - 20, 480 + 100 + 150 - 20};
  Graphic* before = nullptr;
  Graphic* after = nullptr;
  Graphic* atNewPlace = nullptr;
  updater->action = [&] {
    before = canvases.Raycast(badgeCentre);
    badge->rectTransform()->SetAnchoredPosition({-100, -20});
    after = canvases.Raycast(badgeCentre);
    atNewPlace = canvases.Raycast(badgeCentre - Vector2{80, 0});
  };
  world.Frame();
  EXPECT_EQ(before, badge);
  EXPECT_EQ(after, panel);
  EXPECT_EQ(atNewPlace, badge);
}

struct ChangeCase {
  const char* name;
  std::function<void(UiFrames&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class UiChangedInUpdate : public UiFrames, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(UiChangedInUpdate, IsWhatTheRenderStageDraws) {
  world.Frame();
  std::vector<Drawn> before = Drawing();
  updater->action = [this] {
    GetParam().change(*this);
    updater->action = nullptr;
  };
  world.Frame();
  std::vector<Drawn> drawn = Drawing();
  EXPECT_NE(drawn, before) << "the change shows in the same frame";
  EXPECT_EQ(drawn, FreshDrawing());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UiChangedInUpdate,
    ::testing::Values(
        ChangeCase{"AnchoredPosition", [](UiFrames& f) { f.badge->rectTransform()->SetAnchoredPosition({-60, -20}); }},
        ChangeCase{"LocalPosition", [](UiFrames& f) { f.badge->transform()->localPosition.x -= 25; }},
        ChangeCase{"Depth", [](UiFrames& f) { f.badge->transform()->localPosition.z = 3; }},
        ChangeCase{"Rotation", [](UiFrames& f) { f.badge->transform()->localRotation = 30; }},
        ChangeCase{"ParentScale", [](UiFrames& f) { f.panel->transform()->localScale = {1.5f, 1.5f, 1}; }},
        ChangeCase{"ParentSize", [](UiFrames& f) { f.panel->rectTransform()->sizeDelta = {300, 200}; }},
        ChangeCase{"Anchors", [](UiFrames& f) { f.badge->rectTransform()->anchorMin = {0, 1}; }},
        ChangeCase{"Pivot", [](UiFrames& f) { f.badge->rectTransform()->pivot = {0, 0}; }},
        ChangeCase{"Hidden", [](UiFrames& f) { f.badge->gameObject()->SetActive(false); }},
        ChangeCase{"Shown", [](UiFrames& f) { f.tip->gameObject()->SetActive(true); }},
        ChangeCase{"GraphicOff", [](UiFrames& f) { f.fill->SetEnabled(false); }},
        ChangeCase{"RaisedAboveSiblings", [](UiFrames& f) { f.panel->transform()->SetAsLastSibling(); }},
        // The walk meets Group, Left, Right in the same order before and
        // after: only the child counts tell the two trees apart.
        ChangeCase{"MovedUnderItsSibling",
                   [](UiFrames& f) { f.right->transform()->SetParent(f.left->transform(), false); }},
        ChangeCase{"NewElement", [](UiFrames& f) { f.Box("New", f.panel->transform(), {50, 50}, {0, 0}); }},
        ChangeCase{"NewGraphicOnARectangle", [](UiFrames& f) { f.plain->gameObject()->AddComponent<Image>(); }},
        ChangeCase{"CanvasOrder", [](UiFrames& f) { f.overlay->sortingOrder = -1; }},
        ChangeCase{"CanvasOff", [](UiFrames& f) { f.overlay->SetEnabled(false); }},
        ChangeCase{"CanvasScale", [](UiFrames& f) { f.scaler->scaleFactor = 2; }},
        ChangeCase{"ScreenSize", [](UiFrames&) { Screen::Set(600, 1000); }},
        ChangeCase{"ReparentedWithItsWorldPosition",
                   [](UiFrames& f) { f.badge->transform()->SetParent(f.group->transform(), true); }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(UiFrames, ARaycastTargetSwitchedOnInUpdateCatchesTheNextRaycast) {
  Graphic* hit = nullptr;
  updater->action = [&] {
    fill->raycastTarget = true;
    hit = canvases.Raycast(kOverPanel);
  };
  world.Frame();
  EXPECT_EQ(hit, fill) << "the fill over the panel is hit now, not the panel";
}

}  // namespace
