#pragma once
// ClipboardShareSheet: sharing on the desktop, which has no share sheet: the
// text goes to the clipboard and a short message tells the player so.
//
// The executable hands in how to copy (Clipboard::SetText, which needs the
// window's video layer) and how to tell the player (the game's short-message
// queue); tests pass recorders. Main thread only.

#include <functional>
#include <string>

#include "platform/services/share_sheet.h"

class ClipboardShareSheet : public ShareSheet {
 public:
  /// Puts a text on the clipboard; true when it got there.
  using CopyToClipboard = std::function<bool(const std::string& text)>;
  /// Shows the player `message` for `seconds`.
  using TellPlayer = std::function<void(const std::string& message, float seconds)>;

  /// The message shown once the text is on the clipboard.
  static constexpr const char* kCopiedMessage = "Link copied to the clipboard";
  /// Seconds the message stays up.
  static constexpr float kMessageSeconds = 2;

  ClipboardShareSheet(CopyToClipboard copy, TellPlayer tell);

  /// Copies `text` (the subject has no place on a clipboard) and tells the
  /// player kCopiedMessage; a failed copy is logged as a warning and shows
  /// nothing.
  void Share(const std::string& subject, const std::string& text) override;

 private:
  CopyToClipboard copy_;
  TellPlayer tell_;
};
