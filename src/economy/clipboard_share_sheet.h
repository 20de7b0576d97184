#pragma once
// ClipboardShareSheet: sharing on the desktop, which has no share sheet: the
// text goes to the clipboard and a short message tells the player so.
//
// The clipboard itself is the platform's (SDL_SetClipboardText in the window
// backend); the executable hands it in as `copy`, which keeps SDL out of the
// game code and lets tests pass a recorder. Main thread only.

#include <functional>
#include <string>

#include "economy/share_sheet.h"

class ClipboardShareSheet : public ShareSheet {
 public:
  /// Puts a text on the clipboard; true when it got there.
  using CopyToClipboard = std::function<bool(const std::string& text)>;

  /// The message shown once the text is on the clipboard.
  static constexpr const char* kCopiedMessage = "Link copied to the clipboard";
  /// Seconds the message stays up.
  static constexpr float kMessageSeconds = 2;

  explicit ClipboardShareSheet(CopyToClipboard copy);

  /// Copies `text` (the subject has no place on a clipboard) and queues
  /// kCopiedMessage on the short-message queue; a failed copy is logged as a
  /// warning and shows nothing.
  void Share(const std::string& subject, const std::string& text) override;

 private:
  CopyToClipboard copy_;
};
