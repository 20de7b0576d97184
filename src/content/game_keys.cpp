/*
 * Polls the keyboard each frame through a chain of early returns, so a key handled or blocked
 * early never reaches the later actions.
 */
#include "content/game_keys.h"

#include "content/pause_button.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "platform/ui/screen_cover.h"
#include "play/sound_manager.h"

namespace {
bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
}  // namespace

const GameKeys::Closable* GameKeys::Front() const {
  for (const Closable& closable : panels)
    if (Shown(closable.panel)) return &closable;
  return nullptr;
}

void GameKeys::Update() {
  if (Input::GetKeyDown(kFullScreen))
    if (RenderSystem* render = World::Current().GetSystem<RenderSystem>()) render->backend().ToggleFullscreen();
  // The flag catches a cover closed earlier in this frame, the live call one opened since the last
  // LateUpdate.
  if (coveredAtEnd_ || ScreenCover::AnyShown() || Shown(splash)) return;
  if (Input::GetKeyDown(kMute) && sound) sound->TurnOnOffSound();
  const Closable* front = Front();
  if (Input::GetKeyDown(kEscape)) {
    if (front) {
      // Without a close button Escape still ends here, so it never toggles the pause behind an
      // open panel.
      if (front->close) front->close->Press();
      return;
    }
    if (pauseButton) pauseButton->Toggle();
    return;
  }
  if (Input::GetKeyDown(kPause) && !front && pauseButton) pauseButton->Toggle();
}

void GameKeys::LateUpdate() { coveredAtEnd_ = ScreenCover::AnyShown(); }
