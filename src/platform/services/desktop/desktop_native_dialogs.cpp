#include "platform/services/desktop/desktop_native_dialogs.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/services/process_runner.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_cover.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"

namespace {

/// Above every other canvas, the VPN gate's blocking overlay (32767) included:
/// the gate's own dialog must be answerable.
constexpr int kDialogSortingOrder = 40000;

/// One open dialog: runs at most one of its callbacks, then removes its window.
struct OpenDialog {
  NativeDialog dialog;
  Ref<GameObject> root;
  bool answered = false;

  void Answer(const std::function<void()>& callback) {
    if (answered) return;
    answered = true;
    if (root) root->SetActive(false);
    Ref<GameObject> window = root;
    World::Current().mainThreadQueue()->Post([window] {
      if (window) Destroy(window.get());
    });
    if (callback) callback();
  }
};

/// The dialogs still open, oldest first: Escape answers only the newest.
std::vector<std::weak_ptr<OpenDialog>>& OpenDialogs() {
  static std::vector<std::weak_ptr<OpenDialog>> open;
  return open;
}

/// Escape dismisses the newest open dialog, one a press: every dialog has
/// this component, and the first to see the press takes it for the newest.
class DialogEscape : public Behaviour<DialogEscape> {
 public:
  std::shared_ptr<OpenDialog> open;
  void Update() override {
    if (!open || !Input::GetKeyDown("escape")) return;
    static const World* takenIn = nullptr;
    static int takenOnFrame = -1;
    if (takenIn == &World::Current() && takenOnFrame == Time::frameCount()) return;
    auto& dialogs = OpenDialogs();
    std::erase_if(dialogs, [](const std::weak_ptr<OpenDialog>& d) {
      auto alive = d.lock();
      return !alive || alive->answered;
    });
    if (dialogs.empty()) return;
    takenIn = &World::Current();
    takenOnFrame = Time::frameCount();
    std::shared_ptr<OpenDialog> newest = dialogs.back().lock();
    newest->Answer(newest->dialog.onDismiss);
  }
};

/// Message lines at the message's size; the panel grows to hold them.
constexpr int kMessageSize = 20;
constexpr float kPanelWidth = 460;
constexpr float kMessageWidth = 410;

}  // namespace

void DesktopNativeDialogs::Show(NativeDialog dialog) {
  Log::Info("Dialog \"" + dialog.title + "\": " + dialog.message);
  if (options_.headless) {
    auto onDismiss = std::move(dialog.onDismiss);
    World::Current().mainThreadQueue()->Post([onDismiss] {
      if (onDismiss) onDismiss();
    });
    return;
  }
  Draw(std::move(dialog), options_.theme);
}

void DesktopNativeDialogs::OpenStore(const std::string& url) {
  Log::Info("Opening store page " + url);
  if (options_.headless) return;
  ProcessOptions opener;
  opener.program = options_.urlOpener;
  opener.arguments = {url};
  opener.silent = true;
  // The opener may take a while; the frame never waits for it.
  std::thread([opener] { ProcessRunner::Run(opener); }).detach();
}

void DesktopNativeDialogs::Draw(NativeDialog dialog, const UiTheme& theme) {
  GameObject* root = GameObject::Create("NativeDialog");
  DontDestroyOnLoad(root);
  root->AddComponent<Canvas>()->sortingOrder = kDialogSortingOrder;
  CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vector2(540, 960);
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  scaler->matchWidthOrHeight = 0.5f;

  auto open = std::make_shared<OpenDialog>();
  open->dialog = std::move(dialog);
  open->root = root;
  OpenDialogs().push_back(open);
  root->AddComponent<DialogEscape>()->open = open;
  // The game holds its play while a dialog stands over it.
  root->AddComponent<ScreenCover>();

  UiBuilder ui(theme);
  // The shade is a button: a press outside the panel dismisses. The panel
  // is the shade's sibling, not its child, so a press on the panel (which
  // catches it) never reaches the shade.
  Image* shade = ui.Box(root->transform(), "Shade", UiRect::Fill(), theme.dim, 0);
  shade->gameObject()->AddComponent<Button>()->onClick.Add([open] { open->Answer(open->dialog.onDismiss); });
  // A long message wraps onto lines rather than shrinking out of reach.
  const std::string message = Text::Wrapped(open->dialog.message, kMessageSize, kMessageWidth);
  const int lines = 1 + static_cast<int>(std::count(message.begin(), message.end(), '\n'));
  const float messageHeight = std::max(110.0f, static_cast<float>(lines) * kMessageSize * 1.3f + 20);
  const float panelHeight = 190 + messageHeight;
  Image* panel = ui.Gradient(root->transform(), "Window", UiRect::At({0.5f, 0.5f}, {}, {kPanelWidth, panelHeight}),
                             theme.panelTop, theme.panel, 0.08f);
  panel->raycastTarget = true;
  Transform* window = panel->transform();
  ui.Label(window, "Title", UiRect::Row(1, 20, 20, -45, 44), open->dialog.title, 30, theme.text);
  ui.Label(window, "Message", UiRect::Row(1, 25, 25, -80 - messageHeight / 2, messageHeight), message, kMessageSize,
           theme.textDim);

  const size_t count = open->dialog.buttons.size();
  const float gap = 12;
  const float width = count == 0 ? 0 : (420 - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
  for (size_t i = 0; i < count; ++i) {
    const float x = -210 + width / 2 + static_cast<float>(i) * (width + gap);
    const NativeDialogButton& choice = open->dialog.buttons[i];
    const bool suggested = !open->dialog.suggested.empty() && choice.caption == open->dialog.suggested;
    Button* button = ui.MakeButton(window, "Button" + std::to_string(i), UiRect::At({0.5f, 0}, {x, 50}, {width, 60}),
                                   suggested ? theme.good : theme.card, choice.caption, 22, theme.text);
    button->onClick.Add([open, i] { open->Answer(open->dialog.buttons[i].onChosen); });
  }
}
