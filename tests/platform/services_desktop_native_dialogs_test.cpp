// The desktop's native dialogs: drawn in the window with their buttons in
// order, answered once by a button, Escape or a press outside the panel;
// headless runs take every dialog as dismissed and only log store pages.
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
#include "platform/ui/text.h"

namespace {

class DesktopDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Set(540, 960); }
  NativeDialog Sample() {
    NativeDialog dialog{"Warning", "Disable it", {}, [this] { answers.push_back("dismissed"); }};
    for (const char* caption : {"First", "Second", "Third"})
      dialog.buttons.push_back({caption, [this, caption] { answers.push_back(caption); }});
    return dialog;
  }
  Button* ButtonAt(int index) {
    GameObject* object = GameObject::Find("Button" + std::to_string(index));
    return object ? object->GetComponent<Button>() : nullptr;
  }

  World world;
  CanvasSystem& canvases = world.AddSystem<CanvasSystem>();
  InputSystem& input = world.AddSystem<InputSystem>();
  std::vector<std::string> answers;
  LogCapture log;
};

TEST_F(DesktopDialogsTest, TheWindowShowsTheButtonsInOrderAndAnswersOnce) {
  DesktopNativeDialogs dialogs({false, UiTheme{}, "true"});
  dialogs.Show(Sample());
  world.Frame();
  std::vector<std::string> captions;
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(ButtonAt(i), nullptr);
    captions.push_back(ButtonAt(i)->transform()->Find("Caption")->gameObject()->GetComponent<Text>()->text);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"First", "Second", "Third"}));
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

  dialogs.Show(Sample());
  world.Frame();
  input.QueueKey("escape", true);
  world.RunFrames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"dismissed", "dismissed"}));
  EXPECT_EQ(GameObject::Find("NativeDialog"), nullptr);
}

TEST_F(DesktopDialogsTest, HeadlessDialogsAreLoggedAndDismissedAndStorePagesOnlyLogged) {
  DesktopNativeDialogs dialogs({true, UiTheme{}, "xdg-open"});
  dialogs.Show(Sample());
  EXPECT_TRUE(answers.empty());  // never at once
  world.Frame();
  EXPECT_EQ(answers, (std::vector<std::string>{"dismissed"}));
  EXPECT_TRUE(log.Contains("Dialog \"Warning\": Disable it"));
  EXPECT_EQ(GameObject::Find("NativeDialog"), nullptr);

  dialogs.ShowRating("Rate", "Please", "Yes", "No", "Later", "https://store.example/details?id=x", nullptr,
                     nullptr, nullptr, nullptr);
  dialogs.OpenStore("https://store.example/details?id=x");
  EXPECT_TRUE(log.Contains("Opening store page https://store.example/details?id=x"));
}

}  // namespace
