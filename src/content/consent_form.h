#pragma once
// ConsentForm: the consent form of the platform's consent plugin — a window
// over everything else asking whether the game may use analytics and show
// personalised ads, with Accept and Decline. The choice goes to the plugin,
// which remembers it, and the form removes itself. Main thread.

#include "platform/platform_services.h"
#include "platform/ui/ui_theme.h"

class ConsentForm {
 public:
  /// The colours of the form: the scene's theme, set when the scene is built.
  static void SetTheme(const UiTheme& theme);
  /// Shows the form; `answer` is called once with the choice.
  static void Show(PlatformServices::ConsentAnswer answer);
};
