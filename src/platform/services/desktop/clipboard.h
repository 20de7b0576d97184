#pragma once
// Clipboard: the desktop's clipboard, through SDL. Needs SDL's video layer,
// which the window backend starts; headless runs have no clipboard and
// SetText answers false. Main thread only.

#include <string>

class Clipboard {
 public:
  /// Puts `text` on the clipboard; false when there is no clipboard.
  static bool SetText(const std::string& text);
  /// The clipboard's text, or empty.
  static std::string GetText();
};
