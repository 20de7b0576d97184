/*
 * Turns the text of an allow list into a set of word pairs: Load reads the whole file and passes
 * it to Parse, along with the path that names it in errors.
 */
#include "allow_list.h"

#include <fstream>
#include <sstream>
#include <vector>

AllowList AllowList::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the allow list \"" + path + "\"");
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

AllowList AllowList::Parse(const std::string& text, const std::string& sourceName) {
  AllowList list;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so an error gives the line's real place
    // in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    if (parts.empty() || parts[0][0] == '#') continue;
    if (parts.size() != 2)
      throw std::runtime_error(sourceName + ":" + std::to_string(number) +
                               ": expected \"PACKAGE ADVERTISING_ID\", found " +
                               std::to_string(parts.size()) + " words");
    // A repeated pair is kept once.
    list.pairs_.insert({parts[0], parts[1]});
  }
  return list;
}
