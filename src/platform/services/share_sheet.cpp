/*
 * Holds one non-owning, process-wide sheet pointer; it starts out null.
 */
#include "platform/services/share_sheet.h"

namespace {
ShareSheet* installed = nullptr;
}  // namespace

ShareSheet* ShareSheet::Current() { return installed; }

void ShareSheet::SetCurrent(ShareSheet* sheet) { installed = sheet; }
