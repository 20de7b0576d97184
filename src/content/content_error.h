#pragma once
// ContentError: a data file under assets/ that the game cannot use. Thrown
// by the content loaders at start-up, before any scene object exists; the
// message names the file, the field and what is wrong with it, e.g.
//   blocks.json: blocks[2].font1: must be a whole number from 1 to 200

#include <stdexcept>
#include <string>

class ContentError : public std::runtime_error {
 public:
  /// `file` as the game names it (relative to the assets directory), `field`
  /// the path inside it ("quests[3].reward.amount", "grid row 2, column 5").
  ContentError(std::string file, std::string field, std::string problem);

  /// The data file, relative to the assets directory.
  const std::string& file() const { return file_; }
  /// The field inside the file; empty when the file as a whole is unusable.
  const std::string& field() const { return field_; }
  /// What is wrong, without the file and field.
  const std::string& problem() const { return problem_; }

 private:
  std::string file_;
  std::string field_;
  std::string problem_;
};
