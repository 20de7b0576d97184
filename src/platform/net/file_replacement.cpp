/*
 * Creates a temporary file beside the target, collects the writes there and renames it over the
 * target in Commit. A non-null file_ means the replacement is still open, and the destructor
 * removes the temporary file only in that state.
 */
#include "platform/net/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

FileReplacement::FileReplacement(std::string path) : path_(std::move(path)) {
  std::vector<char> pattern(path_.begin(), path_.end());
  const char* suffix = ".partXXXXXX";
  // The + 1 copies the terminating zero too. For "a.txt" the pattern is "a.txt.partXXXXXX", whose
  // X's mkstemp overwrites. Staying in the target's directory keeps the later rename within one
  // file system.
  pattern.insert(pattern.end(), suffix, suffix + std::strlen(suffix) + 1);
  int fd = mkstemp(pattern.data());
  if (fd < 0) {
    error_ = "cannot write next to \"" + path_ + "\": " + std::strerror(errno);
    return;
  }
  temporaryPath_ = pattern.data();
  // mkstemp makes the file private; the new version keeps the old one's
  // permissions, or gets the usual ones for a new file.
  struct stat old {};
  fchmod(fd, stat(path_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    error_ = "cannot write \"" + temporaryPath_ + "\": " + std::strerror(errno);
    close(fd);
    unlink(temporaryPath_.c_str());
  }
}

FileReplacement::~FileReplacement() {
  if (file_ != nullptr) {
    std::fclose(file_);
    unlink(temporaryPath_.c_str());
  }
}

bool FileReplacement::Write(const char* data, size_t size) {
  if (file_ == nullptr) return false;
  if (std::fwrite(data, 1, size, file_) == size) return true;
  error_ = "cannot write \"" + temporaryPath_ + "\": " + std::strerror(errno);
  return false;
}

bool FileReplacement::Commit() {
  if (file_ == nullptr) return false;
  // The data is forced to disk before the rename, so the target's name does not move to content
  // that is still unwritten.
  bool flushed = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
  std::fclose(file_);
  file_ = nullptr;
  if (!flushed || std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    error_ = "cannot replace \"" + path_ + "\": " + std::strerror(errno);
    unlink(temporaryPath_.c_str());
    return false;
  }
  return true;
}
