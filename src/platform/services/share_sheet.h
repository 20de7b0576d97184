#pragma once
// ShareSheet: the platform's "share this" sheet as the level bar's share
// button uses it: a subject and a text, nothing comes back.
//
// The game asks ShareSheet::Current(). The executable installs the sheet of
// its platform (on the desktop, ClipboardShareSheet); tests install a
// recording one. With none installed, sharing only logs a warning: the gift
// of a share never depends on whether the share went through.
//
// Main thread only.

#include <string>

/// Opens the platform's share sheet. Installed sheets are owned by their installer.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  /// Offers `text` to the player's apps under `subject`.
  virtual void Share(const std::string& subject, const std::string& text) = 0;

  /// The installed sheet, or null when there is none.
  static ShareSheet* Current() { return installed_; }
  /// Installs `sheet` (kept alive by the caller until replaced); null removes it.
  static void SetCurrent(ShareSheet* sheet) { installed_ = sheet; }

 private:
  inline static ShareSheet* installed_ = nullptr;
};
