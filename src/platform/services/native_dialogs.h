#pragma once
// NativeDialogs: the operating system's own alert dialogs. A dialog has a
// title (may be empty), a message, buttons in the order given and a
// dismissal; at most one of its callbacks runs, later, on the main thread.
// Show returns at once; nothing is queued or remembered by the caller.
// The rating dialog is an alert whose rate button first opens the store
// address, then runs its callback.
//
// Backends: DesktopNativeDialogs (drawn in the game window; headless runs
// log the dialog and take it as dismissed) and ScriptedNativeDialogs (tests
// choose). Found with World::Current().GetSystem<NativeDialogs>().

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/frame_system.h"

struct NativeDialogButton {
  std::string caption;
  std::function<void()> onChosen;  ///< may be empty
};

struct NativeDialog {
  std::string title;
  std::string message;
  std::vector<NativeDialogButton> buttons;
  std::function<void()> onDismiss;  ///< may be empty
  /// The caption of the positive action, drawn as the suggested button;
  /// empty: no button is suggested.
  std::string suggested;
};

class NativeDialogs : public FrameSystem {
 public:
  /// Shows `dialog` at once.
  virtual void Show(NativeDialog dialog) = 0;
  /// Opens `url` in the store (or the browser); returns at once.
  virtual void OpenStore(const std::string& url) = 0;

  /// The rating dialog: buttons rate, cancel, later; rate opens `storeUrl`
  /// before running `onRate` and is the suggested one.
  void ShowRating(const std::string& title, const std::string& message, const std::string& rate,
                  const std::string& cancel, const std::string& later, const std::string& storeUrl,
                  std::function<void()> onRate, std::function<void()> onCancel, std::function<void()> onLater,
                  std::function<void()> onDismiss);
};
