// The desktop's native dialogs: drawn in the window with their buttons in
// order, answered once by a button, Escape or a press outside the panel;
// headless runs take every dialog as dismissed and only log store pages.
// A press on the panel never dismisses, one Escape takes only the newest
// dialog, long messages wrap, and the caller's positive action is the
// suggested button.
#include "platform/services/desktop/desktop_native_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/screen.h"
#include "platform/engine/world.h"
#include "platform/input/input_system.h"
#include "platform/input/synthetic_input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_system.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_cover.h"
#include "platform/ui/text.h"

namespace {

// Gives each test its own world and one answers vector that every dialog callback writes to, so
// comparing that vector checks the order and the number of answers together.
class DesktopDialogsTest : public ::testing::Test {
 protected:
  // The tests tap at absolute points, such as (270, 900) for the shade, so those points only hold
  // for this screen size.
  void SetUp() override { Screen::Set(540, 960); }
  // Builds a dialog whose buttons record their own caption and whose dismissal records
  // "dismissed". The callbacks hold this fixture, so they must not run after it is gone. Capturing
  // the caption pointer is sound because it points at a string literal, which outlives the loop.
  // The empty last field names no suggested button.
  NativeDialog Sample() {
    NativeDialog dialog{"Warning", "Disable it", {}, [this] { answers.push_back("dismissed"); }, ""};
    for (const char* caption : {"First", "Second", "Third"})
      dialog.buttons.push_back({caption, [this, caption] { answers.push_back(caption); }});
    return dialog;
  }
  // Finds a button by its object name, "Button0" for the first, and gives null while no such
  // object exists. Buttons are looked up only after a frame has run since Show.
  Button* ButtonAt(int index) {
    GameObject* object = GameObject::Find("Button" + std::to_string(index));
    return object ? object->GetComponent<Button>() : nullptr;
  }

  /// The theme's suggested and ordinary button colours, told apart.
  static UiTheme Theme() {
    // Only these two colours matter to the tests; pure green and pure blue cannot be mistaken for
    // each other in a comparison.
    UiTheme theme;
    theme.good = Color(0, 1, 0, 1);
    theme.card = Color(0, 0, 1, 1);
    return theme;
  }
  // The button must already be drawn, since the lookup result is used directly.
  Color ButtonColor(int index) { return ButtonAt(index)->GetComponent<Image>()->color; }

  // Must stay above the two systems: members are initialised in declaration order, and both
  // references come from this world.
  World world;
  CanvasSystem& canvases = world.AddSystem<CanvasSystem>();
  InputSystem& input = world.AddSystem<InputSystem>();
  std::vector<std::string> answers;
  LogCapture log;
};

TEST_F(DesktopDialogsTest, TheWindowShowsTheButtonsInOrderAndAnswersOnce) {
  // The leading false asks for a drawn dialog; the headless test at the end passes true instead.
  DesktopNativeDialogs dialogs({false, UiTheme{}, "true"});
  dialogs.Show(Sample());
  world.Frame();
  std::vector<std::string> captions;
  for (int i = 0; i < 3; ++i) {
    // Asserts rather than expects, because the next line reads through the pointer.
    ASSERT_NE(ButtonAt(i), nullptr);
    captions.push_back(ButtonAt(i)->transform()->Find("Caption")->gameObject()->GetComponent<Text>()->text);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"First", "Second", "Third"}));
  // The pointer is kept for both presses, which happen before another frame runs. Once the frames
  // below have passed the dialog is gone, so the button must not be used after them.
  Button* second = ButtonAt(1);
  second->onClick.Invoke();
  second->onClick.Invoke();  // a second press on the closing window does nothing
  world.RunFrames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"Second"}));
  EXPECT_EQ(GameObject::Find("NativeDialog"), nullptr);
}

TEST_F(DesktopDialogsTest, EscapeOrAPressOutsideThePanelDismisses) {
  DesktopNativeDialogs dialogs({false, UiTheme{}, "true"});
  dialogs.Show(Sample());
  world.Frame();
  SyntheticInput::Tap({10, 10});  // a corner of the screen, far from the panel
  world.RunFrames(3);
  EXPECT_EQ(answers, (std::vector<std::string>{"dismissed"}));

  // The same object shows a second dialog after the first was dismissed. The answers are not
  // cleared, so the expected list grows to two entries.
  dialogs.Show(Sample());
  world.Frame();
  input.QueueKey("escape", true);
  world.RunFrames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"dismissed", "dismissed"}));
  EXPECT_EQ(GameObject::Find("NativeDialog"), nullptr);
}

TEST_F(DesktopDialogsTest, APressOnThePanelNeverDismissesOnlyOneOnTheShadeOutside) {
  DesktopNativeDialogs dialogs({false, UiTheme{}, "true"});
  dialogs.Show(Sample());
  world.Frame();
  ASSERT_TRUE(ScreenCover::AnyShown()) << "the dialog covers the game";
  // The panel stands in the middle of the 540x960 screen; its title and
  // message sit above the buttons.
  for (Vector2 onPanel : {Vector2(270, 600), Vector2(270, 480), Vector2(60, 560), Vector2(480, 620)}) {
    // Each tap gets three frames before the check, the same number that suffices for a dismissal
    // in the other tests, so a wrong answer has time to arrive.
    SyntheticInput::Tap(onPanel);
    world.RunFrames(3);
    EXPECT_TRUE(answers.empty()) << onPanel.x << "," << onPanel.y;
  }
  // Empty answers alone could also mean a dialog that closed silently, so its object must still be
  // there.
  EXPECT_NE(GameObject::Find("NativeDialog"), nullptr);
  SyntheticInput::Tap({270, 900});  // the shade above the panel
  world.RunFrames(3);
  EXPECT_EQ(answers, (std::vector<std::string>{"dismissed"}));
  // The cover has to go with the dialog, or the game would still count as covered.
  EXPECT_FALSE(ScreenCover::AnyShown());
}

TEST_F(DesktopDialogsTest, OneEscapeDismissesOnlyTheNewestDialog) {
  DesktopNativeDialogs dialogs({false, UiTheme{}, "true"});
  // Neither dialog has buttons, so dismissal is the one way to get an answer, and each records its
  // own name.
  NativeDialog older{"Older", "first", {}, [this] { answers.push_back("older"); }, ""};
  NativeDialog newer{"Newer", "second", {}, [this] { answers.push_back("newer"); }, ""};
  dialogs.Show(std::move(older));
  dialogs.Show(std::move(newer));
  world.Frame();
  input.QueueKey("escape", true);
  world.RunFrames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"newer"}));
  // The key is released for a frame so that the next Escape is a new press and not the first one
  // still held. Without the older dialog waiting underneath, that second press would add nothing.
  input.QueueKey("escape", false);
  world.Frame();
  input.QueueKey("escape", true);
  world.RunFrames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"newer", "older"}));
}

TEST_F(DesktopDialogsTest, TheSuggestedButtonIsThePositiveActionTheCallerNames) {
  struct Case {
    const char* what;
    std::vector<std::string> captions;
    std::string suggested;
    int expected;  // the button drawn as suggested, -1 for none
  };
  const Case cases[] = {
      {"the rating dialog's Yes comes first", {"Yes", "No", "Later"}, "Yes", 0},
      {"Log in listed last", {"Cancel", "Log in"}, "Log in", 1},
      {"a middle one", {"First", "Second", "Third"}, "Second", 1},
      {"none named", {"First", "Second"}, "", -1},
  };
  for (const Case& c : cases) {
    DesktopNativeDialogs dialogs({false, Theme(), "true"});
    // Dismissal and button callbacks are all null here, as this test looks only at colours;
    // closing with Escape below therefore also covers a dialog without a dismissal callback.
    NativeDialog dialog{"Title", "Message", {}, nullptr, c.suggested};
    for (const std::string& caption : c.captions) dialog.buttons.push_back({caption, nullptr});
    dialogs.Show(std::move(dialog));
    world.Frame();
    // Each button is compared, not just the suggested one. For "Log in" the expected index is 1,
    // so button 0 must be card and button 1 good; with -1 no index matches and all must be card.
    for (int i = 0; i < static_cast<int>(c.captions.size()); ++i)
      EXPECT_EQ(ButtonColor(i), i == c.expected ? Theme().good : Theme().card) << c.what << ", button " << i;
    // Closes this dialog before the next case, since buttons are found by name and "Button0" of a
    // leftover dialog could be read instead of the new one. The key is released again for the same
    // reason as the press: the next case needs a fresh one.
    input.QueueKey("escape", true);
    world.RunFrames(3);
    input.QueueKey("escape", false);
    world.RunFrames(1);
    ASSERT_EQ(GameObject::Find("NativeDialog"), nullptr) << c.what;
  }
  // The rating dialog names its rate button itself.
  DesktopNativeDialogs dialogs({false, Theme(), "true"});
  dialogs.ShowRating("Rate", "Please", "Yes", "No", "Later", "https://store.example/details?id=x", nullptr, nullptr,
                     nullptr, nullptr);
  world.Frame();
  EXPECT_EQ(ButtonColor(0), Theme().good);
  EXPECT_EQ(ButtonColor(2), Theme().card);
}

TEST_F(DesktopDialogsTest, ALongMessageWrapsOntoLinesAtItsOwnSize) {
  DesktopNativeDialogs dialogs({false, UiTheme{}, "true"});
  dialogs.Show({"Warning", "In order to play this game you must disable your VPN connection", {}, nullptr, ""});
  world.Frame();
  GameObject* message = GameObject::Find("Message");
  ASSERT_NE(message, nullptr);
  const Text* text = message->GetComponent<Text>();
  // The size is checked along with the line break, so shrinking the text to fit would not pass for
  // wrapping.
  EXPECT_EQ(text->fontSize, 20);
  EXPECT_NE(text->text.find('\n'), std::string::npos) << text->text;
  // The break replaces the space after "must": the first line has 35 characters, and "disable"
  // would bring it to 43.
  EXPECT_EQ(text->text, "In order to play this game you must\ndisable your VPN connection");
}

TEST_F(DesktopDialogsTest, HeadlessDialogsAreLoggedAndDismissedAndStorePagesOnlyLogged) {
  DesktopNativeDialogs dialogs({true, UiTheme{}, "xdg-open"});
  dialogs.Show(Sample());
  EXPECT_TRUE(answers.empty());  // never at once
  // The dismissal is delivered by this frame, so callers can rely on Show returning before their
  // callback runs, as in a drawn dialog.
  world.Frame();
  EXPECT_EQ(answers, (std::vector<std::string>{"dismissed"}));
  EXPECT_TRUE(log.Contains("Dialog \"Warning\": Disable it"));
  EXPECT_EQ(GameObject::Find("NativeDialog"), nullptr);

  // All four callbacks are null, so a headless rating dialog has to accept having nobody to tell.
  dialogs.ShowRating("Rate", "Please", "Yes", "No", "Later", "https://store.example/details?id=x", nullptr,
                     nullptr, nullptr, nullptr);
  dialogs.OpenStore("https://store.example/details?id=x");
  EXPECT_TRUE(log.Contains("Opening store page https://store.example/details?id=x"));
}

}  // namespace
