/*
 * Writes files under an owner-only mode and reports failures as text built from errno. Replacing a
 * file fills a temporary neighbour and renames it over the target, while appending writes straight
 * to the target. Both share the same open and write helpers.
 */
#include "platform/engine/owner_only_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr mode_t kFileMode = 0600;

// Reads errno, so call it straight after the failing call, before another one can overwrite it.
std::string Reason(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

// One write may take only part of the data: if 4 of 10 bytes go out, the loop continues with the
// other 6. An interrupted call is simply retried.
bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Opens with the owner-only mode; an existing file (ours: we can open it for
// writing) is narrowed to it too, as the mode given to open() only applies
// to a file it creates.
int OpenOwnerOnly(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, kFileMode);
  if (fd >= 0) ::fchmod(fd, kFileMode);
  return fd;
}

}  // namespace

bool OwnerOnlyFile::Replace(const std::string& path, std::string_view contents, std::string& error) {
  // Kept in the same folder, so the rename stays within one directory; truncation on opening
  // discards leftovers of an earlier attempt.
  const std::string temporary = path + ".tmp";
  const int fd = OpenOwnerOnly(temporary, O_TRUNC);
  if (fd < 0) {
    error = Reason("write", temporary);
    return false;
  }
  const bool written = WriteAll(fd, contents);
  if (!written) error = Reason("write", temporary);
  // Closing can report a write error too, but it sets the message only if writing succeeded, so
  // the first reason is kept.
  if (::close(fd) != 0 && written) {
    error = Reason("write", temporary);
    std::remove(temporary.c_str());
    return false;
  }
  if (!written) {
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = Reason("replace", path);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool OwnerOnlyFile::Append(const std::string& path, std::string_view contents, std::string& error) {
  const int fd = OpenOwnerOnly(path, O_APPEND);
  if (fd < 0) {
    error = Reason("write to", path);
    return false;
  }
  // A failure midway can leave part of the contents at the end of the file, as nothing is rolled
  // back.
  const bool written = WriteAll(fd, contents);
  if (!written) error = Reason("write to", path);
  if (::close(fd) != 0 && written) {
    error = Reason("write to", path);
    return false;
  }
  return written;
}

void OwnerOnlyFile::Narrow(const std::string& path) { ::chmod(path.c_str(), kFileMode); }

bool OwnerOnlyFile::MakeDirectories(const std::string& directory, std::string& error) {
  std::error_code ec;
  const std::filesystem::path path(directory);
  // Ends the recursion: for "a/b" with neither present, the calls go down to "a", whose parent is
  // empty, then create "a" and "a/b" on the way back.
  if (path.empty() || std::filesystem::is_directory(path, ec)) return true;
  const std::filesystem::path parent = path.parent_path();
  if (!parent.empty() && parent != path && !MakeDirectories(parent.string(), error)) return false;
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    error = std::strerror(errno);  // the caller names the directory
    return false;
  }
  return true;
}
