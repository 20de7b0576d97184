#pragma once
// GameKeys: the keyboard of the desktop game. Escape closes the panel in
// front (pressing its own closing button, as a tap would) or, with none
// open, pauses and resumes; Space pauses and resumes; M turns the sound on
// and off; F11 switches full screen. While something covers the whole
// screen (a dialog, the consent form, an ad) the keys leave it alone: a
// dialog answers Escape itself, and no key lifts a pause that a cover holds.
// Main thread.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class Button;
class PauseButton;
class SoundManager;

class GameKeys : public Behaviour<GameKeys> {
 public:
  /// A panel Escape can close, and the button that closes it.
  struct Closable {
    Ref<GameObject> panel;
    Ref<Button> close;
  };
  /// Scene data: the closable panels, the one drawn in front first.
  std::vector<Closable> panels;
  /// Scene data: the splash, under which no key acts.
  Ref<GameObject> splash;
  Ref<PauseButton> pauseButton;
  Ref<SoundManager> sound;

  void Update() override;
  /// Remembers whether a cover stood at the end of the frame: the Escape
  /// that dismissed a dialog this frame is the dialog's, not ours.
  void LateUpdate() override;

  /// The key names as the input layer gives them.
  static constexpr const char* kEscape = "escape";
  static constexpr const char* kPause = "space";
  static constexpr const char* kMute = "m";
  static constexpr const char* kFullScreen = "f11";

 private:
  /// The shown panel in front, else none.
  const Closable* Front() const;
  bool coveredAtEnd_ = false;
};
