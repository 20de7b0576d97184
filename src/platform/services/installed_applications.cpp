/*
 * Checks the form of a package identifier part by part, without asking the machine.
 */
#include "platform/services/installed_applications.h"

#include <cctype>

bool InstalledApplications::IsPackageName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  int parts = 0;
  size_t start = 0;
  while (true) {
    size_t dot = name.find('.', start);
    std::string_view part =
        name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Catches leading, doubled and trailing dots: for "a." the second pass starts at 2, the text's
    // length, where substr gives an empty part.
    if (part.empty()) return false;
    for (char c : part)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts >= 2;
}
