// The pointer against the UI: over-UI answers, button clicks on release,
// presses caught by full-screen images, canvas order, tints and sliders.
// The pointer is driven through SyntheticInput and the InputSystem, as the
// game and its bot drive it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/input/synthetic_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace {

// Counts the presses that reach a collider object. A count that stays put shows that the UI kept a
// press from the object under it.
class MouseLog : public Behaviour<MouseLog> {
 public:
  int downs = 0;
  void OnMouseDown() override { ++downs; }
};

/// A 540x960 screen, a canvas of scale 1 and a 200x100 button at its centre.
class UiPointer : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Set(540, 960);
    canvas = MakeCanvas("Canvas", 0);
    button = MakeButton("Upgrade", canvas, {0, 0});
    button->onClick.Add([this] { ++clicks; });
    // A collider object that the fake picker finds anywhere on the screen.
    block = GameObject::Create("Block");
    mouse = block->AddComponent<MouseLog>();
    // The picker ignores the position it is given and answers with the block for any point, so
    // mouse->downs depends on whether UI covers the pointer and not on where the block stands.
    input.SetColliderPicker([this](Vector2) { return block; });
  }
  GameObject* MakeCanvas(const char* name, int order) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<Canvas>()->sortingOrder = order;
    return o;
  }
  Button* MakeButton(const char* name, GameObject* parent, Vector2 at) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    Image* image = o->AddComponent<Image>();
    image->rectTransform()->sizeDelta = {200, 100};
    image->rectTransform()->SetAnchoredPosition(at);
    return o->AddComponent<Button>();
  }
  // Anchors at the parent's two corners with a zero sizeDelta stretch the image over the whole
  // canvas, whatever the screen size is. The colour is partly transparent, yet the image is still
  // expected to catch presses.
  Image* FullScreenImage(GameObject* parent) {
    GameObject* o = GameObject::Create("Blocker");
    o->transform()->SetParent(parent->transform(), false);
    Image* image = o->AddComponent<Image>();
    RectTransform* rt = image->rectTransform();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    image->color = Color(0, 0, 0, 0.75f);
    return image;
  }

  // Half of 540x960. The button's 200x100 rectangle around it covers x 170 to 370 and y 430 to
  // 530, which the offsets in the tests rely on.
  static constexpr Vector2 kCentre{270, 480};
  World world;
  // Members are initialised in the order they are declared, so world has to stay above the two
  // systems that are added to it here. Both exist before SetUp hands the picker to input.
  CanvasSystem& canvases = world.AddSystem<CanvasSystem>();
  InputSystem& input = world.AddSystem<InputSystem>();
  GameObject* canvas = nullptr;
  Button* button = nullptr;
  GameObject* block = nullptr;
  MouseLog* mouse = nullptr;
  int clicks = 0;
};

TEST_F(UiPointer, AButtonUnderThePointerIsOverTheUiAndClicksOnRelease) {
  // The point is (360, 520), just inside the corner at (370, 530), so the test covers the button's
  // extent and not merely its centre.
  SyntheticInput::Press(kCentre + Vector2{90, 40});
  world.Frame();
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
  EXPECT_EQ(mouse->downs, 0) << "the press belongs to the button, not the collider under it";

  SyntheticInput::Release();
  world.Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->currentState(), Selectable::State::Normal);

  // 200 above the centre is well past the half height of 50. With no UI there the same kind of
  // press goes through to the collider.
  SyntheticInput::Move(kCentre + Vector2{0, 200});
  SyntheticInput::Press(kCentre + Vector2{0, 200});
  world.Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  EXPECT_EQ(mouse->downs, 1);
}

TEST_F(UiPointer, AReleaseAwayFromTheButtonDoesNotClick) {
  SyntheticInput::Press(kCentre);
  world.Frame();
  // The button was pressed first and the pointer then leaves it while still held down. The pressed
  // look must go at once, before the release, and the later release must not count as a click.
  SyntheticInput::Move(kCentre + Vector2{0, 300});
  world.Frame();
  EXPECT_EQ(button->currentState(), Selectable::State::Normal) << "pressed look only while over it";
  SyntheticInput::Release();
  world.Frame();
  EXPECT_EQ(clicks, 0);

  // Nor does a press that began elsewhere and ends on the button.
  SyntheticInput::Press(kCentre + Vector2{0, 300});
  world.Frame();
  SyntheticInput::Move(kCentre);
  world.Frame();
  SyntheticInput::Release();
  world.Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointer, AFullScreenImageCatchesThePressForNothingBelowIt) {
  GameObject* popup = MakeCanvas("Popup", 100);
  FullScreenImage(popup);
  SyntheticInput::Tap(kCentre);
  world.RunFrames(2);
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(mouse->downs, 0);

  // With the popup inactive the same tap reaches the button. The total of 1 also confirms that the
  // first tap added nothing late.
  popup->SetActive(false);
  SyntheticInput::Tap(kCentre);
  world.RunFrames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, HigherSortingOrderWinsWhateverTheCreationOrder) {
  // Created after the first canvas but drawn below it.
  GameObject* below = MakeCanvas("Below", -5);
  Button* hidden = MakeButton("Hidden", below, {0, 0});
  int hiddenClicks = 0;
  hidden->onClick.Add([&] { ++hiddenClicks; });
  SyntheticInput::Tap(kCentre);
  world.RunFrames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(hiddenClicks, 0);

  // Now -10 is below the other canvas at -5, so the order flips between two taps. A sorting order
  // changed at run time has to take effect without the canvas being created again.
  canvas->GetComponent<Canvas>()->sortingOrder = -10;
  SyntheticInput::Tap(kCentre);
  world.RunFrames(2);
  EXPECT_EQ(hiddenClicks, 1);
}

TEST_F(UiPointer, AButtonThatHidesItsPanelOnClickLetsTheNextPressThrough) {
  GameObject* panel = MakeCanvas("Settings", 50);
  Button* close = MakeButton("Close", panel, {0, 0});
  // The handler switches off the canvas of the very button that is being clicked. The button must
  // still finish its release, or it would come back in the Pressed state when the panel is shown
  // again.
  close->onClick.Add([panel] { panel->SetActive(false); });
  SyntheticInput::Tap(kCentre);
  world.RunFrames(2);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(clicks, 0);
  SyntheticInput::Tap(kCentre);
  world.RunFrames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(close->currentState(), Selectable::State::Normal);
}

TEST_F(UiPointer, ALabelOnTheButtonPassesThePressToIt) {
  GameObject* label = GameObject::Create("Caption");
  // The label is a child of the button and sits over its centre, so the tap lands on both. The
  // click has to end up at the parent, as the label has no click handler.
  label->transform()->SetParent(button->transform(), false);
  label->AddComponent<Text>()->text = "MAX";
  SyntheticInput::Tap(kCentre);
  world.RunFrames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointer, NonTargetsAndNonInteractableButtons) {
  // Without a raycast target the button has nothing that catches the pointer, so the press falls
  // through to the collider and downs becomes 1. The second half keeps the target but turns off
  // interactable: the press is swallowed and downs stays at 1.
  button->GetComponent<Image>()->raycastTarget = false;
  SyntheticInput::Tap(kCentre);
  world.RunFrames(2);
  EXPECT_FALSE(EventSystem::IsPointerOverUI());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(mouse->downs, 1);

  button->GetComponent<Image>()->raycastTarget = true;
  button->interactable = false;
  SyntheticInput::Tap(kCentre);
  world.RunFrames(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(mouse->downs, 1) << "a disabled button still covers what is under it";
  EXPECT_EQ(button->currentState(), Selectable::State::Disabled);
  EXPECT_EQ(button->GetComponent<Image>()->tint(), button->colors.disabledColor);
}

TEST_F(UiPointer, TheTintLeavesTheImagesOwnColourAlone) {
  Image* image = button->GetComponent<Image>();
  image->color = Color(0.5f, 0.5f, 0.5f, 1);  // greyed out as unaffordable
  SyntheticInput::Press(kCentre);
  world.Frame();
  // The state colour lives in tint(), apart from color. If a press wrote to color instead, the
  // release to white would wipe the grey set above.
  EXPECT_EQ(image->color, Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(image->tint(), button->colors.pressedColor);
  SyntheticInput::Release();
  world.Frame();
  EXPECT_EQ(image->tint(), Color::white());
}

TEST_F(UiPointer, ASliderFollowsThePointerAlongItsTrack) {
  GameObject* o = GameObject::Create("Speed");
  o->transform()->SetParent(canvas->transform(), false);
  Image* track = o->AddComponent<Image>();
  track->rectTransform()->sizeDelta = {400, 40};
  track->rectTransform()->SetAnchoredPosition({0, -300});
  Slider* slider = o->AddComponent<Slider>();
  GameObject* fill = GameObject::Create("Fill");
  fill->transform()->SetParent(o->transform(), false);
  slider->fillRect = fill->AddComponent<RectTransform>();
  std::vector<float> values;
  slider->onValueChanged.Add([&](float v) { values.push_back(v); });

  // The 400 wide track is centred on x 270, so it runs from 70 to 470, at y 480 - 300 = 180.
  // Pressing 100 along it gives 100 / 400 = 0.25, and 300 along gives 0.75. The last move, to 600,
  // is past the right end: the drag goes on outside the track and the value stops at 1.
  SyntheticInput::Press({70 + 100, 180});
  world.Frame();
  SyntheticInput::Move({70 + 300, 180});
  world.Frame();
  SyntheticInput::Move({600, 180});
  world.Frame();
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[0], 0.25f, 1e-4f);
  EXPECT_NEAR(values[1], 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(values[2], 1);
  EXPECT_EQ(slider->fillRect->anchorMax, (Vector2{1, 1}));

  // The fill has to move to 0.5 while the listener hears nothing, so the list keeps its three
  // entries. SetValue then limits 7 to the top of the range.
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(values.size(), 3u);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
  slider->SetValue(7);
  EXPECT_FLOAT_EQ(slider->value(), 1);
}

}  // namespace
