#pragma once
// OwnerOnlyFile: writing the game's own files so that only their owner can
// read them (mode 0600, folders 0700). The data directory holds the
// advertising identifier, the analytics events, the consent answer and the
// save; another user of the machine has no business reading any of them,
// whatever the umask or the mode of a directory that was there before.
// A file of ours found with a wider mode (written by an older version) is
// narrowed when it is next written.

#include <string>
#include <string_view>

class OwnerOnlyFile {
 public:
  /// Replaces `path` with `contents` whole: written beside it and renamed
  /// over it, so a crash leaves the old file or the new one. False with
  /// the reason in `error` when it failed (the old file then stays).
  static bool Replace(const std::string& path, std::string_view contents, std::string& error);
  /// Appends `contents` to `path`, creating it; false with the reason in `error`.
  static bool Append(const std::string& path, std::string_view contents, std::string& error);
  /// Narrows an existing file of ours to 0600 (nothing when it is absent).
  static void Narrow(const std::string& path);
  /// Creates `directory` and the missing folders above it, each 0700; an
  /// existing folder keeps its mode. False with the system's reason
  /// ("Not a directory") in `error`.
  static bool MakeDirectories(const std::string& directory, std::string& error);
};
