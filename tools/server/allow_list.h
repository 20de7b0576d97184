#pragma once
// AllowList: the devices the server vouches for, as pairs of package
// identifier and advertising identifier. The file has one
// "PACKAGE ADVERTISING_ID" pair a line; blank lines and lines starting with
// '#' are skipped.

#include <set>
#include <stdexcept>
#include <string>
#include <utility>

class AllowList {
 public:
  /// Reads `path`. Throws std::runtime_error naming the file and line of a
  /// line that is not exactly two words, or a file that cannot be read.
  static AllowList Load(const std::string& path);
  /// Parses the text of a list; `sourceName` names it in errors.
  static AllowList Parse(const std::string& text, const std::string& sourceName);

  bool Contains(const std::string& package, const std::string& advertisingId) const {
    return pairs_.count({package, advertisingId}) > 0;
  }
  size_t size() const { return pairs_.size(); }

 private:
  std::set<std::pair<std::string, std::string>> pairs_;
};
