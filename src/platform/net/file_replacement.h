#pragma once
// FileReplacement: writes a new version of a file beside it and puts it in
// place with one rename, so readers see the old file or the whole new one,
// never a mix, and a failed write leaves the old file untouched. Dropped
// without Commit, the temporary file is removed.

#include <cstdio>
#include <string>

class FileReplacement {
 public:
  explicit FileReplacement(std::string path);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  /// False when the temporary file could not be made (see error).
  bool ok() const { return file_ != nullptr; }
  const std::string& error() const { return error_; }
  /// Appends bytes; false on a write error.
  bool Write(const char* data, size_t size);
  /// Flushes and renames the new file over the old one; false on failure.
  bool Commit();

 private:
  std::string path_;
  std::string temporaryPath_;
  std::FILE* file_ = nullptr;
  std::string error_;
};
