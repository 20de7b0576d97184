/*
 * Joins file, field and problem into the message that what() returns, and keeps the three parts
 * for the accessors.
 */
#include "content/content_error.h"

namespace {
std::string Describe(const std::string& file, const std::string& field, const std::string& problem) {
  return field.empty() ? file + ": " + problem : file + ": " + field + ": " + problem;
}
}  // namespace

// The base is initialised before the members, so Describe reads the strings before they are moved
// from.
ContentError::ContentError(std::string file, std::string field, std::string problem)
    : std::runtime_error(Describe(file, field, problem)),
      file_(std::move(file)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}
