// SceneBuilder: the game-over window. TRY AGAIN goes on with the field as
// it is (the counter restarts at 5); beside it a rewarded video, watched to
// the end, clears the blocks of the field's lowest third (no money, no
// quest credit) and then goes on. A skipped or failed video leaves the
// window as it was.

#include <functional>

#include "economy/ads.h"
#include "economy/level_bar.h"
#include "content/scene_builder.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "play/game_manager.h"

namespace {

/// The height a third of the way up the field, from the bottom boundary
/// (where a block is lost) to the top panel's lower edge.
float LowestThirdLine(const Ref<GameObject>& boundary, const Ref<GameObject>& topPanel) {
  Camera* camera = Camera::main();
  if (!boundary || !topPanel || !camera) return 0;
  const float bottom = boundary->transform()->position().y;
  const auto corners = topPanel->GetComponent<RectTransform>()->GetWorldCorners();
  const float top = camera->ScreenToWorldPoint(corners[0]).y;
  return bottom + (top - bottom) / 3;
}

}  // namespace

void SceneBuilder::BuildGameOverWindow() {
  const UiTheme& theme = ui_.theme();
  const GameTexts& t = content_.texts;
  ContinueWindowLook look;
  look.name = "Game Over";
  look.size = {420, 360};
  look.title = t.gameOverTitle;
  look.titleMargin = 24;
  look.color = theme.danger;
  look.continueRect = UiRect::At({0.5f, 0}, {0, 48}, {240, 60});
  look.continueText = t.gameOverContinue;
  look.continueSize = 22;
  ContinueWindow built = BuildContinueWindow(look, [&](Transform* w, const ContinueWindow& window) {
    ui_.Label(w, "Body", UiRect::At({0.5f, 1}, {0, -112}, {360, 50}), t.gameOverBody, 18, theme.textDim);
    Button* video = ui_.MakeButton(w, kClearBottomVideo, UiRect::At({0.5f, 0}, {0, 124}, {300, 60}), theme.gold,
                                   "\u25B6 " + t.gameOverVideo, 20, theme.textOnGold);
    Ref<ADs> ads = ads_;
    Ref<GameManager> gm = gm_;
    Ref<GameObject> boundary = GameObject::Find("Bottom Boundary");
    Ref<GameObject> topPanel = hud_->gameObject();
    const std::function<void()> close = window.close;
    video->onClick.Add([ads, gm, boundary, topPanel, close] {
      if (!ads) return;
      ads->ShowRewardedClearField([gm, boundary, topPanel, close](bool watched) {
        if (!watched) return;
        if (gm) gm->ClearBlocksBelow(LowestThirdLine(boundary, topPanel));
        close();
      });
    });
  });
  levelBar_->gameOverPanel = built.panel;
  levelBar_->gameOverEffect = built.effect;
}
