#pragma once
// DesktopNativeDialogs: native dialogs drawn in the game window — a shade
// over the whole screen with a panel holding the title, the message (wrapped
// onto as many lines as it needs) and the buttons side by side in their
// order, the caller's positive action drawn as the suggested one. A press
// on the shade outside the panel dismisses that dialog; a press on the
// panel itself does nothing; one Escape dismisses only the newest dialog.
// A dialog is a ScreenCover: the game holds its play behind it. Store addresses open with
// the desktop's URL opener, started without a shell on a worker thread.
//
// Without a window nobody could answer, so each dialog is logged and taken
// as dismissed in the next frame, and store addresses are only logged.
// Main thread.

#include <string>

#include "platform/services/native_dialogs.h"
#include "platform/ui/ui_theme.h"

class DesktopNativeDialogs : public NativeDialogs {
 public:
  struct Options {
    bool headless = true;
    UiTheme theme;
    /// The program that opens an address (searched on PATH).
    std::string urlOpener = "xdg-open";
  };

  explicit DesktopNativeDialogs(Options options) : options_(std::move(options)) {}

  /// The colours of the dialogs: the scene's theme, set when the scene is built.
  void SetTheme(const UiTheme& theme) { options_.theme = theme; }

  void Show(NativeDialog dialog) override;
  void OpenStore(const std::string& url) override;

  /// Draws the dialog in the window (used by Show when windowed).
  static void Draw(NativeDialog dialog, const UiTheme& theme);

 private:
  Options options_;
};
