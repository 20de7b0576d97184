/*
 * Passes the share text to the copy function given at construction and confirms with a toast.
 */
#include "economy/clipboard_share_sheet.h"

#include <utility>

#include "economy/toast.h"
#include "platform/engine/log.h"

ClipboardShareSheet::ClipboardShareSheet(CopyToClipboard copy) : copy_(std::move(copy)) {}

void ClipboardShareSheet::Share(const std::string&, const std::string& text) {
  // The empty check comes first, since calling an empty std::function throws.
  if (!copy_ || !copy_(text)) {
    Log::Warning("Share: could not copy the share text to the clipboard");
    return;
  }
  if (Toast::instance) Toast::instance->ShowMessage(kCopiedMessage, kMessageSeconds);
}
