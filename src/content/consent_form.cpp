/*
 * Builds a window of game objects over the running scene and turns the first click on one of its
 * two buttons into one call of the callback. SetTheme stores the colours that a later Show reads,
 * so it has to come first to have an effect on that form. Show only sets up the window and
 * returns; the choice arrives afterwards through the buttons, whose shared handler hides the form,
 * queues its removal and calls the callback last.
 */
#include "content/consent_form.h"

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/screen_cover.h"
#include "platform/ui/ui_builder.h"

namespace {

// Built on first use, so a Show without an earlier SetTheme still finds a theme, the default one.
UiTheme& Theme() {
  static UiTheme theme;
  return theme;
}

/// Above every canvas of the game.
constexpr int kSortingOrder = 1000;

}  // namespace

void ConsentForm::SetTheme(const UiTheme& theme) { Theme() = theme; }

void ConsentForm::Show(PlatformServices::ConsentAnswer answer) {
  GameObject* root = GameObject::Create("ConsentForm");
  DontDestroyOnLoad(root);
  // The game holds its play until the player has answered.
  root->AddComponent<ScreenCover>();
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vector2(540, 960);
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  scaler->matchWidthOrHeight = 0.5f;

  const UiTheme& theme = Theme();
  UiBuilder ui(theme);
  GameObject* window = ui.Window(root->transform(), "Shade", Vector2(460, 420));
  Transform* panel = window->transform();
  ui.Label(panel, "Title", UiRect::Row(1, 20, 20, -50, 50), "Your privacy", 34, theme.text);
  ui.Label(panel, "Message", UiRect::Row(1, 30, 30, -165, 160),
           "Cannonfall would like to count how\nthe game is played and to show\nads chosen for you.\n\nYou "
           "can play either way.",
           20, theme.textDim);
  Button* accept = ui.MakeButton(panel, "Accept", UiRect::At({0.5f, 0}, {105, 70}, {180, 70}), theme.good,
                                 "Accept", 26, theme.text);
  Button* decline = ui.MakeButton(panel, "Decline", UiRect::At({0.5f, 0}, {-105, 70}, {180, 70}), theme.card,
                                  "Decline", 26, theme.text);
  // Both buttons share one answer, given once.
  auto pending = std::make_shared<PlatformServices::ConsentAnswer>(std::move(answer));
  // The handlers and the queued removal hold this reference and test it before use, since the form
  // may be gone by the time they run.
  Ref<GameObject> form = root;
  auto choose = [pending, form](bool accepted) {
    // A second click finds the callback already taken and stops here. An empty `answer` stops here
    // too, before the form is hidden, so callers must pass a real one.
    if (!*pending) return;
    PlatformServices::ConsentAnswer once = std::move(*pending);
    *pending = nullptr;
    // Hidden at once; removed once the click that got here has returned.
    if (form) form->SetActive(false);
    World::Current().mainThreadQueue()->Post([form] {
      if (form) Destroy(form.get());
    });
    // Called from a local after the shared copy is cleared, so a click handled during the callback
    // cannot answer again.
    once(accepted);
  };
  accept->onClick.Add([choose] { choose(true); });
  decline->onClick.Add([choose] { choose(false); });
}
