/*
 * Shares by running the copy callback, then the message callback only if the copy succeeded.
 */
#include "platform/services/desktop/clipboard_share_sheet.h"

#include <utility>

#include "platform/engine/log.h"

ClipboardShareSheet::ClipboardShareSheet(CopyToClipboard copy, TellPlayer tell)
    : copy_(std::move(copy)), tell_(std::move(tell)) {}

void ClipboardShareSheet::Share(const std::string&, const std::string& text) {
  // An empty copy_ counts as a failed copy; calling it would throw.
  if (!copy_ || !copy_(text)) {
    Log::Warning("Share: could not copy the share text to the clipboard");
    return;
  }
  if (tell_) tell_(kCopiedMessage, kMessageSeconds);
}
