#pragma once
// UiTheme: the colours of the interface, shared by every window, panel and
// button the UiBuilder makes. The game reads them from assets/ui.json.

#include "platform/engine/color.h"

struct UiTheme {
  /// Full-screen shade behind a window.
  Color dim;
  /// Windows: a gradient from `panelTop` down to `panel`.
  Color panel;
  Color panelTop;
  /// Rows and cards inside windows.
  Color card;
  Color cardTop;
  Color accent;
  Color good;
  Color danger;
  Color gold;
  Color text;
  Color textDim;
  Color textOnGold;
  Color barBack;
  Color levelFill;
  Color bossFill;
  Color tabIdle;
  /// The round icon buttons of the top panel.
  Color iconButton;
};
